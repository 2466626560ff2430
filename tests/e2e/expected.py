"""What the program must print, worked out here on its own: the best cut of every prefix by trying
every bracketing, the overlay of those cuts, and the report lines, as CP866 bytes with CR LF."""

import functools

CRLF = b"\r\n"
READING = "         Читаем данные из файла mat".encode("cp866")
INTERMEDIATE = "Промежуточный результат".encode("cp866")
FINAL = "         Конечный результат".encode("cp866")


def prefix_cuts(dims):
    """For J = 1 ... 9 the record (1, K, K + 1, J) of the cheapest bracketing of M1 ... MJ, the
    largest K among equals; (0, 0, 0, 0) for J = 1."""

    @functools.lru_cache(maxsize=None)
    def costs(first, last):  # every cost of every bracketing of M(first) ... M(last)
        if first == last:
            return frozenset([0])
        return frozenset(l + r + dims[first - 1] * dims[cut] * dims[last]
                         for cut in range(first, last)
                         for l in costs(first, cut) for r in costs(cut + 1, last))

    records = [(0, 0, 0, 0)]
    for last in range(2, 10):
        best = min(costs(1, last))
        cut = max(k for k in range(1, last)
                  if any(l + r + dims[0] * dims[k] * dims[last] == best
                         for l in costs(1, k) for r in costs(k + 1, last)))
        records.append((1, cut, cut + 1, last))
    return records


def expression(records):
    slots = [""] * 11
    for record in records:
        for first, last in (record[0:2], record[2:4]):
            if first and last and first != last:
                slots[first] += "("
                slots[last + 1] = ")" + slots[last + 1]
    return "".join(slots[i] + f"M{i}" for i in range(1, 10)) + slots[10]


def report(dims):
    """The nineteen lines of a complete run over `dims`."""
    records = prefix_cuts(tuple(dims))
    lines = [READING, b"", "".join(f"{d:4d}" for d in dims).encode(), b"", INTERMEDIATE, b""]
    lines += [" ".join(map(str, r)).encode() for r in records]
    lines += [b"", FINAL, b"", expression(records).encode()]
    return b"".join(line + CRLF for line in lines)


HELP = [
    "Usage: matchain [--help | -h | --version]",
    "",
    "matchain reads the ten dimensions of a chain of nine matrices from mat.txt in the",
    "current directory, prints the best cut of every prefix of the chain and a",
    "bracketed product built from those cuts, and then waits for Enter.",
    "",
    "Exit status: 0 after a complete run; 1 after a failure, which is reported on",
    "standard error.",
    "",
    "The manual: man matchain, or README.md beside the program.",
]


def answer(lines):
    """`lines` as each platform writes them: LF on Linux, CR LF on Windows."""
    return {"posix": "".join(line + "\n" for line in lines).encode(),
            "wine": "".join(line + "\r\n" for line in lines).encode()}


def on_screen(output):
    """`output` as a console shows it: its text, a line to a line, without the empty lines at its end."""
    return "\n".join(output.decode("cp866").split("\r\n")).rstrip("\n").encode("utf-8")


def on_terminal(output):
    """`output` as a Linux terminal receives it: the three headings in UTF-8, all else the same."""
    for heading in (READING, INTERMEDIATE, FINAL):
        output = output.replace(heading, heading.decode("cp866").encode("utf-8"))
    return output


def failure(module, site, message):
    """The three lines on standard error after a failure at `site`; `module` is bytes."""
    return b"Exception EInOutError in module " + module + f" at {site}.\r\n{message}.\r\n\r\n".encode()


# The worked example, spelled out, so that the oracle above is held to known figures too.
EXAMPLE_REPORT = CRLF.join([
    READING, b"", b"  30  35  15   5  10  20  25  40  10   5", b"", INTERMEDIATE, b"",
    b"0 0 0 0", b"1 1 2 2", b"1 1 2 3", b"1 3 4 4", b"1 3 4 5", b"1 3 4 6", b"1 3 4 7", b"1 3 4 8",
    b"1 1 2 9", b"", FINAL, b"", b"(((((M1((M2M3))))))((((M4M5)M6)M7)M8)M9)", b""])
assert report([30, 35, 15, 5, 10, 20, 25, 40, 10, 5]) == EXAMPLE_REPORT, "the oracle disagrees"

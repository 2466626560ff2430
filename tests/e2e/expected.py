"""What the program must print, worked out here on its own: the best cut of every prefix by trying
every bracketing, the overlay of those cuts, and the report lines, as CP866 bytes with CR LF."""

import functools
import json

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


# The help text: its usage line and its closing lines are each program's own.
HELP_BODY = [
    "",
    "matchain reads the ten dimensions of a chain of nine matrices from mat.txt in",
    "the current directory, prints the best cut of every prefix of the chain and a",
    "bracketed product built from those cuts, and then waits for Enter.",
    "",
    "  --help, -h  this text",
    "  --version   the version and the license",
    "  --tables    for a person: every prefix's least multiplication count, its",
    "              cheapest bracketing, the left-to-right count and the costliest",
    "              count, and the cost and split tables",
    "  --json      the same facts as one JSON object (UTF-8) for programs; on a",
    "              failure an error object",
    "--tables and --json read mat.txt exactly as a run does and do not wait for",
    "Enter.",
    "",
    "  --chain     a chain of any length: every number of FILE (mat.txt without",
    "              one, - for standard input) is a dimension, N numbers for N - 1",
    "              matrices; gives the least count, the cheapest bracketing, the",
    "              left-to-right and the costliest count; with --json as one JSON",
    "              object, with --tables also the cost and split tables (up to",
    "              100 matrices). No count overflows, so the order is truly the",
    "              cheapest. Waits for nothing; -- ends the options.",
    "  --algorithm=dp | --algorithm=hu-shing",
    "              with --chain, the method: dp, the dynamic programming (up to",
    "              2000 matrices; the tables, the costliest count, the largest cut",
    "              on ties), or hu-shing, Hu and Shing's O(n log n) method (any",
    "              length; the least count and a bracketing that has it). Without",
    "              it: dp up to 2000 matrices, hu-shing for longer chains. Every",
    "              dimension is 0 or more.",
    "",
    "Exit status: 0 after a complete run and after the answer to an option; 1 after",
    "a failure, which is reported on standard error; 2 after a usage error of",
    "--chain.",
    "",
]
CHAIN_USAGE = "       matchain --chain [--json | --tables] [--algorithm=NAME] [FILE]"
HELP = {
    "posix": ["Usage: matchain [--help | -h | --version | --tables | --json]", CHAIN_USAGE, *HELP_BODY,
              "The manual: man matchain. The README: /usr/share/doc/matchain/README.md.gz",
              "from the .deb, share/doc/matchain/README.md in the tarball."],
    "wine": ["Usage: matchain [--help | -h | /? | --version | --tables | --json]", CHAIN_USAGE, *HELP_BODY,
             "The manual: README.txt, beside matchain.exe."],
    "wasi": ["Usage: matchain [--help | -h | --version | --tables | --json]", CHAIN_USAGE, *HELP_BODY,
             "The manual: README.md, beside the page (index.html)."],
}
# The same in Russian, where the user reads Russian: UTF-8 on Linux and WASI, and on Windows
# characters on a console and the bytes of the output's code page elsewhere.
HELP_RU_BODY = [
    "",
    "matchain читает из файла mat.txt в текущем каталоге десять размеров цепочки",
    "из девяти матриц, выводит лучший разрез (точку разбиения) каждого начала",
    "цепочки и расстановку скобок, собранную из этих разрезов, и ждёт нажатия",
    "Enter.",
    "",
    "  --help, -h  эта справка",
    "  --version   версия и лицензия",
    "  --tables    для людей: наименьшее число умножений для каждого начала",
    "              цепочки и самый дешёвый порядок для него, числа умножений для",
    "              порядка слева направо и для самого дорогого, таблицы",
    "              стоимостей и разрезов",
    "  --json      то же для программ: один объект JSON (UTF-8); при ошибке",
    "              выводится объект ошибки",
    "--tables и --json читают mat.txt в точности так же, как запуск, и не ждут",
    "нажатия Enter.",
    "",
    "  --chain     цепочка любой длины: каждое число файла задаёт размер, и N",
    "              чисел дают N - 1 матриц (без файла читается mat.txt, а - на",
    "              месте файла означает стандартный ввод); выводит наименьшее",
    "              число умножений, самый дешёвый порядок, числа умножений для",
    "              порядка слева направо и для самого дорогого; с --json один",
    "              объект JSON, с --tables также таблицы стоимостей и разрезов",
    "              (до 100 матриц). Ничего не ждёт; -- завершает параметры.",
    "              Числа умножений не переполняются, поэтому порядок",
    "              действительно самый дешёвый.",
    "  --algorithm=dp | --algorithm=hu-shing",
    "              с --chain метод: dp, динамическое программирование (до 2000",
    "              матриц; таблицы, наибольшее число умножений, наибольший из",
    "              равных разрезов), или hu-shing, метод Ху и Шинга за O(n log n)",
    "              (любая длина; наименьшее число умножений и один из самых",
    "              дешёвых порядков). Без него: dp для цепочек до 2000 матриц,",
    "              hu-shing для более длинных. Каждый размер от 0 и больше.",
    "",
    "Код завершения: 0 после полного запуска и после ответа на параметр; 1 после",
    "ошибки, отчёт о которой выводится в стандартный поток ошибок; 2 после ошибки",
    "в командной строке --chain.",
    "",
]
CHAIN_USAGE_RU = "               matchain --chain [--json | --tables] [--algorithm=метод] [файл]"
HELP_RU = {
    "posix": ["Использование: matchain [--help | -h | --version | --tables | --json]", CHAIN_USAGE_RU,
              *HELP_RU_BODY,
              "Руководство: man matchain. README: /usr/share/doc/matchain/README.ru.md.gz",
              "из пакета .deb, share/doc/matchain/README.ru.md в архиве tar."],
    "wine": ["Использование: matchain [--help | -h | /? | --version | --tables | --json]", CHAIN_USAGE_RU,
             *HELP_RU_BODY, "Руководство: README.ru.txt рядом с matchain.exe."],
    "wasi": ["Использование: matchain [--help | -h | --version | --tables | --json]", CHAIN_USAGE_RU,
             *HELP_RU_BODY,
             "Руководство: README.ru.md рядом со страницей (index.html)."],
}
# A line of 80 characters wraps in an 80-column Windows console before its line end moves on again.
assert all(len(line) < 80 for help in (HELP, HELP_RU) for text in help.values() for line in text), \
    "a help line is too wide"


def version_lines(version):
    """The answer to --version: the version, then the copyright and the license as GNU programs
    give them."""
    return [f"matchain {version}",
            "Copyright (C) 2026 The matchain authors",
            "License MIT: <https://opensource.org/licenses/MIT>.",
            "This is free software: you are free to change and redistribute it.",
            "There is NO WARRANTY, to the extent permitted by law."]


def answer(lines):
    """`lines` (one list, or a list for each platform) as each platform writes them: LF on Linux
    and WASI, CR LF on Windows."""
    each = lines if isinstance(lines, dict) else dict.fromkeys(("posix", "wine", "wasi"), lines)
    return {platform: "".join(line + ("\r\n" if platform == "wine" else "\n") for line in text).encode()
            for platform, text in each.items()}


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


# --json and --tables, worked out here on their own: least and costliest counts over every
# bracketing, the cheapest bracketing cut where the largest of the cheapest cuts is, every count
# exact (Python's integers).
def work(dims, numbers_read=10):
    """The object that --json writes for `dims`."""
    dims = tuple(dims)

    @functools.lru_cache(maxsize=None)
    def costs(first, last):
        if first == last:
            return frozenset([0])
        return frozenset(l + r + dims[first - 1] * dims[cut] * dims[last]
                         for cut in range(first, last)
                         for l in costs(first, cut) for r in costs(cut + 1, last))

    def cut(first, last):
        least = min(costs(first, last))
        return max(k for k in range(first, last)
                   if min(costs(first, k)) + min(costs(k + 1, last)) + dims[first - 1] * dims[k] * dims[last]
                   == least)

    def cheapest(first, last, whole=True):
        if first == last:
            return f"M{first}"
        k = cut(first, last)
        text = cheapest(first, k, False) + cheapest(k + 1, last, False)
        return text if whole else f"({text})"

    records = prefix_cuts(dims)
    return {
        "dims": list(dims),
        "numbersRead": numbers_read,
        "prefixes": [{"matrices": j, "cut": list(records[j - 1]), "count": str(min(costs(1, j))),
                      "cheapest": cheapest(1, j),
                      "leftToRight": str(sum(dims[0] * dims[k - 1] * dims[k] for k in range(2, j + 1))),
                      "worst": str(max(costs(1, j)))} for j in range(1, 10)],
        "expression": expression(records),
        "cost": [[str(min(costs(i, j))) if j >= i else None for j in range(1, 10)] for i in range(1, 10)],
        "split": [[cut(i, j) if j > i else None for j in range(1, 10)] for i in range(1, 10)],
    }


# --chain, worked out here on its own: the textbook DP over every cut of every sub-chain, the
# largest of the cheapest cuts, exact counts (Python's integers).
def chain_work(dims, tables=True):
    """The object that --chain --json writes for `dims`."""
    n = len(dims) - 1
    least, worst, cuts = {}, {}, {}
    for i in range(1, n + 1):
        least[i, i] = worst[i, i] = 0
    for span in range(1, n):
        for i in range(1, n - span + 1):
            j = i + span
            options = [(least[i, k] + least[k + 1, j] + dims[i - 1] * dims[k] * dims[j], k) for k in range(i, j)]
            best = min(c for c, _ in options)
            least[i, j] = best
            cuts[i, j] = max(k for c, k in options if c == best)
            worst[i, j] = max(worst[i, k] + worst[k + 1, j] + dims[i - 1] * dims[k] * dims[j] for k in range(i, j))

    def cheapest(i, j, whole=True):
        if i == j:
            return f"M{i}"
        text = cheapest(i, cuts[i, j], False) + cheapest(cuts[i, j] + 1, j, False)
        return text if whole else f"({text})"

    return {
        "dims": list(dims), "matrices": n, "count": str(least[1, n]), "cheapest": cheapest(1, n),
        "leftToRight": str(sum(dims[0] * dims[k - 1] * dims[k] for k in range(2, n + 1))),
        "worst": str(worst[1, n]), "algorithm": "dp",
        "cost": [[str(least[i, j]) if j >= i else None for j in range(1, n + 1)] for i in range(1, n + 1)]
        if tables and n <= 100 else None,
        "split": [[cuts[i, j] if j > i else None for j in range(1, n + 1)] for i in range(1, n + 1)]
        if tables and n <= 100 else None,
    }


def optimal_orders(dims):
    """How many bracketings of `dims` have the least count (where one only, every exact method
    writes the same one)."""
    n = len(dims) - 1
    least, ways = {}, {}
    for i in range(1, n + 1):
        least[i, i], ways[i, i] = 0, 1
    for span in range(1, n):
        for i in range(1, n - span + 1):
            j = i + span
            options = [(least[i, k] + least[k + 1, j] + dims[i - 1] * dims[k] * dims[j], ways[i, k] * ways[k + 1, j])
                       for k in range(i, j)]
            least[i, j] = min(c for c, _ in options)
            ways[i, j] = sum(w for c, w in options if c == least[i, j])
    return ways[1, n]


def hu_shing_work(dims):
    """The object that --chain --json writes for `dims` by Hu and Shing's method, where the cheapest
    order is the only one: the DP's, without the costliest count and the tables."""
    value = chain_work(dims, tables=False)
    return value | {"worst": None, "algorithm": "hu-shing"}


def increasing_chain_work(dims):
    """The same for a chain of strictly increasing dimensions, of any length, worked out without a
    DP: its only cheapest order is the fan from its first, smallest dimension, left to right."""
    n = len(dims) - 1
    order = "M1"
    for i in range(2, n + 1):
        order = (f"({order})" if i > 2 else order) + f"M{i}"
    count = str(sum(dims[0] * dims[i - 1] * dims[i] for i in range(2, n + 1)))
    return {"dims": list(dims), "matrices": n, "count": count, "cheapest": order, "leftToRight": count,
            "worst": None, "algorithm": "hu-shing", "cost": None, "split": None}


def zero_then_ones_work(n):
    """The object that --chain --json would write for n matrices whose first dimension is 0 and the
    others 1, worked out without a DP: a product with M1 costs nothing and any other 1, so left to
    right is the only order that costs nothing, and the costliest multiplies M2 ... Mn first, n - 2
    products of 1."""
    order = "M1"
    for i in range(2, n + 1):
        order = (f"({order})" if i > 2 else order) + f"M{i}"
    return {"dims": [0] + [1] * n, "matrices": n, "count": "0", "cheapest": order, "leftToRight": "0",
            "worst": str(n - 2), "algorithm": "dp", "cost": None, "split": None}


def chain_text(dims, value=None):
    """What --chain writes for a person, a line to an element; `value` is its object, when it is
    known without the DP."""
    value = value or chain_work(dims, tables=False)
    lines = [f"Число матриц: {value['matrices']}", f"Наименьшее число умножений: {value['count']}",
             f"Число умножений слева направо: {value['leftToRight']}",
             f"Наибольшее число умножений: {value['worst']}", "Лучший порядок:"]
    order = value["cheapest"]
    while len(order) > 79:  # broken where no name is cut
        end = 79
        while order[end].isdigit():
            end -= 1
        lines.append(order[:end])
        order = order[end:]
    return lines + [order]


def json_lines(value):
    """`value` laid out as --json lays it out: a key to a line, a prefix or a table row to a line,
    no blank after a colon or a comma."""
    def compact(v):
        return json.dumps(v, separators=(",", ":"))
    lines = ["{"]
    keys = list(value)
    for n, key in enumerate(keys):
        end = "," if n + 1 < len(keys) else ""
        if isinstance(value[key], list) and value[key] and isinstance(value[key][0], (dict, list)):
            lines.append(f'  "{key}":[')
            rows = value[key]
            lines += [f"    {compact(row)}" + ("," if m + 1 < len(rows) else "") for m, row in enumerate(rows)]
            lines.append("  ]" + end)
        else:
            lines.append(f'  "{key}":{compact(value[key])}' + end)
    return lines + ["}"]


def json_error(site, code, message, **token):
    """The one line that --json writes on a failure; --chain's has no site."""
    fields = {"at": site, "code": code, "message": message, **token} if site else \
        {"code": code, "message": message, **token}
    return [json.dumps({"error": fields}, separators=(",", ":"))]


# The example's --json and --tables, spelled out, so that the oracle and the layout are held to
# known figures too.
EXAMPLE_JSON = """{
  "dims":[30,35,15,5,10,20,25,40,10,5],
  "numbersRead":10,
  "prefixes":[
    {"matrices":1,"cut":[0,0,0,0],"count":"0","cheapest":"M1","leftToRight":"0","worst":"0"},
    {"matrices":2,"cut":[1,1,2,2],"count":"15750","cheapest":"M1M2","leftToRight":"15750","worst":"15750"},
    {"matrices":3,"cut":[1,1,2,3],"count":"7875","cheapest":"M1(M2M3)","leftToRight":"18000","worst":"18000"},
    {"matrices":4,"cut":[1,3,4,4],"count":"9375","cheapest":"(M1(M2M3))M4","leftToRight":"19500","worst":"21000"},
    {"matrices":5,"cut":[1,3,4,5],"count":"11875","cheapest":"(M1(M2M3))(M4M5)","leftToRight":"25500","worst":"35250"},
    {"matrices":6,"cut":[1,3,4,6],"count":"15125","cheapest":"(M1(M2M3))((M4M5)M6)","leftToRight":"40500","worst":"58000"},
    {"matrices":7,"cut":[1,3,4,7],"count":"22375","cheapest":"(M1(M2M3))(((M4M5)M6)M7)","leftToRight":"70500","worst":"108750"},
    {"matrices":8,"cut":[1,3,4,8],"count":"19875","cheapest":"(M1(M2M3))((((M4M5)M6)M7)M8)","leftToRight":"82500","worst":"120750"},
    {"matrices":9,"cut":[1,1,2,9],"count":"19000","cheapest":"M1(M2(M3(((((M4M5)M6)M7)M8)M9)))","leftToRight":"84000","worst":"122250"}
  ],
  "expression":"(((((M1((M2M3))))))((((M4M5)M6)M7)M8)M9)",
  "cost":[
    ["0","15750","7875","9375","11875","15125","22375","19875","19000"],
    [null,"0","2625","4375","7125","10500","18125","14875","13750"],
    [null,null,"0","750","2500","5375","11500","11250","11125"],
    [null,null,null,"0","1000","3500","8500","10500","10750"],
    [null,null,null,null,"0","5000","15000","17000","10500"],
    [null,null,null,null,null,"0","20000","15000","9500"],
    [null,null,null,null,null,null,"0","10000","7000"],
    [null,null,null,null,null,null,null,"0","2000"],
    [null,null,null,null,null,null,null,null,"0"]
  ],
  "split":[
    [null,1,1,3,3,3,3,3,1],
    [null,null,2,3,3,3,3,3,2],
    [null,null,null,3,3,3,3,3,3],
    [null,null,null,null,4,5,6,7,8],
    [null,null,null,null,null,5,6,5,5],
    [null,null,null,null,null,null,6,6,6],
    [null,null,null,null,null,null,null,7,7],
    [null,null,null,null,null,null,null,null,8],
    [null,null,null,null,null,null,null,null,null]
  ]
}""".split("\n")
assert json_lines(work([30, 35, 15, 5, 10, 20, 25, 40, 10, 5])) == EXAMPLE_JSON, "the JSON oracle disagrees"

# The headings of --tables: dimensions; multiplication counts for M1 ... MJ with the columns least,
# left to right, greatest (the costliest bracketing) and best order; the least count of every
# sub-chain; the best cut of every sub-chain.
EXAMPLE_TABLES = """Размеры матриц

  30  35  15   5  10  20  25  40  10   5

Число умножений для M1 ... MJ

J  наименьшее  слева направо  наибольшее  лучший порядок
1           0              0           0  M1
2       15750          15750       15750  M1M2
3        7875          18000       18000  M1(M2M3)
4        9375          19500       21000  (M1(M2M3))M4
5       11875          25500       35250  (M1(M2M3))(M4M5)
6       15125          40500       58000  (M1(M2M3))((M4M5)M6)
7       22375          70500      108750  (M1(M2M3))(((M4M5)M6)M7)
8       19875          82500      120750  (M1(M2M3))((((M4M5)M6)M7)M8)
9       19000          84000      122250  M1(M2(M3(((((M4M5)M6)M7)M8)M9)))

Наименьшее число умножений для Mi ... Mj (строка i, столбец j)

       1      2      3      4      5      6      7      8      9
1      0  15750   7875   9375  11875  15125  22375  19875  19000
2             0   2625   4375   7125  10500  18125  14875  13750
3                    0    750   2500   5375  11500  11250  11125
4                           0   1000   3500   8500  10500  10750
5                                  0   5000  15000  17000  10500
6                                         0  20000  15000   9500
7                                                0  10000   7000
8                                                       0   2000
9                                                              0

Лучший разрез k для Mi ... Mj: (Mi ... Mk)(Mk+1 ... Mj)

   2  3  4  5  6  7  8  9
1  1  1  3  3  3  3  3  1
2     2  3  3  3  3  3  2
3        3  3  3  3  3  3
4           4  5  6  7  8
5              5  6  5  5
6                 6  6  6
7                    7  7
8                       8""".split("\n")


def in_cp866(lines):
    """The lines of `answer(lines)` with their text in code page 866, as files and pipes get it."""
    return {platform: text.decode("utf-8").encode("cp866") for platform, text in answer(lines).items()}

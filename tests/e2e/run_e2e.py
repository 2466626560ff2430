#!/usr/bin/env python3
"""Runs the built program as a user would, once per case of one table: in a fresh directory with a
real "mat.txt", with real files, pipes, terminals and devices on its standard files, and compares
its whole standard output, standard error and exit code.

    run_e2e.py --program build/native/matchain --platform posix
    run_e2e.py --program build/windows/matchain.exe --platform wine
    run_e2e.py --program build/linux-arm64/matchain --platform posix --emulator qemu-aarch64-static
    run_e2e.py --program build/linux-arm/matchain --platform posix --emulator "qemu-arm-static -cpu arm1176"
"""

import argparse
import concurrent.futures
import dataclasses
import itertools
import os
import pty
import random
import re
import select
import shlex
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKOUT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
sys.path[:0] = [HERE, os.path.dirname(HERE)]
from expected import (EXAMPLE_REPORT, READING, CRLF, HELP, HELP_RU, answer, report, failure,  # noqa: E402
                      on_screen, on_terminal, version_lines, work, json_lines, json_error, in_cp866,
                      EXAMPLE_JSON, EXAMPLE_TABLES, chain_work, chain_text, optimal_orders, hu_shing_work,
                      increasing_chain_work, zero_then_ones_work)
import wine_session  # noqa: E402

EXAMPLE = b"30 35 15 5 10 20 25 40 10 5\r\n"
FIRST_LINE = READING + CRLF
DIRECTORY = object()   # "mat.txt" is a directory
UNREADABLE = object()  # "mat.txt" holds the example but its reader may not read it
LARGE = object()       # "mat.txt" is a sparse file of 5 GB: the example, "7" past 2^31, "1q" past 2^32
LARGE_SIZE, LARGE_SEVEN, LARGE_TOKEN = 5 * 10**9, 2**31 + 3, 2**32 + 5
LARGE_OUT = 2**32 + 100  # where a large standard output ends before the run appends to it
TIMEOUT = 60
VERSION = re.search(r"project\(matchain VERSION ([0-9.]+)",
                    open(os.path.join(os.path.dirname(os.path.dirname(HERE)), "CMakeLists.txt")).read())[1]
# Every start of a program holds this lock until the program runs (Popen returns after the exec),
# so at any time outside it no child of this process is between fork and exec with a copy of
# another case's descriptors. A case that needs the reader of a pipe gone closes it under the lock.
SPAWN_LOCK = threading.Lock()
TMUX_SERVERS = itertools.count()  # numbers the screen cases' tmux servers


@dataclasses.dataclass
class Case:
    name: str
    mat: object = EXAMPLE                # bytes, None (no file), DIRECTORY, UNREADABLE or LARGE
    stdin: object = b"\n"                # bytes through a pipe, "file:" + bytes, "closed", "directory"
    stdout: str = "pipe"                 # pipe, file, large (a sparse file past 4 GiB, appended
                                         # to), devnull, devfull, closed, pty
    scenario: str = "plain"              # plain, or how the run is driven step by step (screen: in a
                                         # terminal under tmux, compared as the text it shows)
    limits: tuple = ()                   # prlimit options the program runs under
    hold: tuple = ()                     # descriptors the program starts with open (on /dev/null)
    program: str = None                  # runs a copy of the program by this path, in the case's folder
    locale: str = None                   # LC_ALL (wine takes its code pages from it; a screen case
                                         # runs in a fresh prefix of its locale)
    messages: dict = None                # LC_ALL, LC_MESSAGES and LANG (and LANGUAGE), a value or
                                         # None for unset, in place of `locale`
    module: dict = None                  # {platform: bytes}: the name the report gives
    out: object = b""                    # bytes, or {platform: bytes}
    err: object = None                   # None: nothing; (check site, {platform: message}) for the
                                         # run's report; else {platform: bytes} as they are
    code: int = 0
    skip: dict = dataclasses.field(default_factory=dict)  # platform or "qemu": reason
    launch: str = None                   # under wine: the launcher's mode that sets up the handles
    args: tuple = ()                     # the program's arguments


def json_chains():
    """Chains for --json: too few numbers, ties everywhere, crossing prefix cuts, 29-digit counts of
    both signs, and random ones rich in zeros, negatives and extremes (a fixed seed)."""
    chains = [("three numbers", b"1 2 3", [1, 2, 3, 0, 0, 0, 0, 0, 0, 0], 3),
              ("ten equal dimensions", b"7 7 7 7 7 7 7 7 7 7", [7] * 10, 10),
              ("prefix cuts that cross", b"5 5 5 5 0 5 5 5 5 5", [5, 5, 5, 5, 0, 5, 5, 5, 5, 5], 10),
              ("the largest dimensions", b"$7FFFFFFF " * 10, [2147483647] * 10, 10),
              ("the least dimensions", b"-2147483648 " * 10, [-2147483648] * 10, 10)]
    rng = random.Random(20261231)
    edges = [-2147483648, -1, 0, 1, 2, 3, 65535, 65537, 2147483647]
    for n in range(6):
        dims = [rng.choice(edges) if rng.random() < 0.6 else rng.randint(-2 ** 31, 2 ** 31 - 1)
                for _ in range(10)]
        chains.append((f"random chain {n}", " ".join(map(str, dims)).encode(), dims, 10))
    return chains


JSON_CHAINS = json_chains()


def same(message):
    return {"posix": message, "wine": message}


EXAMPLE_DIMS = [30, 35, 15, 5, 10, 20, 25, 40, 10, 5]


def chain_chains():
    """Chains for --chain: two numbers, the textbook's six matrices, ties everywhere, and random
    ones of 2 to 40 matrices rich in zeros, negatives and extremes (a fixed seed): those with a
    negative dimension are refused."""
    chains = [[5, 7], [30, 35, 15, 5, 10, 20, 25], [3] * 12, [1, 2, 3, 2, 1, 2, 3, 2, 1], EXAMPLE_DIMS,
              *[dims for _, _, dims, held in JSON_CHAINS if held == 10]]
    rng = random.Random(20270101)
    edges = [-2147483648, -1, 0, 1, 2, 3, 65535, 65537, 2147483647]
    for _ in range(8):
        size = rng.randint(3, 41)
        chains.append([rng.choice(edges) if rng.random() < 0.3 else rng.randint(1, 1000) for _ in range(size)])
    for _ in range(6):  # the same without negatives: zeros and extremes that --chain orders
        size = rng.randint(3, 41)
        chains.append([rng.choice(edges[2:]) if rng.random() < 0.3 else rng.randint(1, 1000) for _ in range(size)])
    return chains


# For ten numbers --chain --json has the figures of --json's last prefix and its tables: the two
# oracles agree, so that a program held to both is held to the same figures.
for _, _, dims, held in JSON_CHAINS:
    if held == 10:
        nine, chain = work(dims), chain_work(dims)
        assert all(nine["prefixes"][8][key] == chain[key] for key in ("count", "cheapest", "leftToRight", "worst"))
        assert nine["cost"] == chain["cost"] and nine["split"] == chain["split"], "the oracles disagree"


def negative_words(dims):
    """--chain's words for the first negative dimension of `dims`."""
    first = next(i for i, d in enumerate(dims) if d < 0)
    return f"dimension {first + 1} is {dims[first]}, a negative dimension"


def unique_chains():
    """Random chains of 10 to 40 matrices whose cheapest order is the only one (a fixed seed)."""
    rng, chains = random.Random(20270102), []
    while len(chains) < 4:
        dims = [rng.randint(1, 10 ** 6) for _ in range(rng.randint(11, 41))]
        if optimal_orders(dims) == 1:
            chains.append(dims)
    return chains


INCREASING = list(range(2, 2 + 3002))  # 3,001 matrices: past the DP's reach
HUNDRED = random.Random(20270103).choices(range(1, 1001), k=101)  # 100 matrices: the most with tables


def chain_err(message):
    """One line on standard error, with each system's line end."""
    return {"posix": f"matchain: {message}\n".encode(), "wine": f"matchain: {message}\r\n".encode()}



# Locales whose consoles have other code pages than 866: 437, 850, 866 itself and 932.
SCREEN_LOCALES = ("en_US.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8", "ja_JP.UTF-8")
CYRILLIC_NAME = "матрица.exe"
WORLD_NAME = "µअＡ.exe"  # U+00B5, U+0905, U+FF21
ON_A_LINUX_TERMINAL = {"posix": "a Linux terminal gets bytes: the terminal cases hold them",
                       "wasi": "a console that takes characters is Windows's own"}
# WASI gives no path of the running program: the report gives its built-in name.
NO_PATH = {"wasi": "WASI tells no program its own path"}
NODE_REOPENS = {"wasi": "node opens /dev/null in place of a closed standard descriptor"}


CASES = [
    Case("example", out=EXAMPLE_REPORT),
    Case("example on a file", stdout="file", out=EXAMPLE_REPORT),
    Case("numbers over several lines with control bytes between them",
         mat=b"\t30\n\n 35\r\n15\x005\x0110 20\n25 40 10\n5 trailing words\nmore lines",
         out=EXAMPLE_REPORT),
    Case("a DOS file with a blank first line, ended by byte 26",
         mat=b"\r\n30 35 15 5 10 20 25 40 10 5\r\n\x1a", out=EXAMPLE_REPORT),
    Case("three numbers and seven zeros", mat=b"1 2 3", out=report([1, 2, 3, 0, 0, 0, 0, 0, 0, 0])),
    Case("an empty file", mat=b"", out=report([0] * 10)),
    Case("byte 26 ends the data", mat=b"1 2\x1a3 4", out=report([1, 2, 0, 0, 0, 0, 0, 0, 0, 0])),
    Case("wide values touch their neighbours", mat=b"5 1234 -100 7 7 7 7 7 7 -5",
         out=report([5, 1234, -100, 7, 7, 7, 7, 7, 7, -5])),
    Case("hexadecimal and extreme values", mat=b"$FFFFFFFF 0x7FFFFFFF -2147483648 +9 007 x1F -0 1 1 1",
         out=report([-1, 2147483647, -2147483648, 9, 7, 31, 0, 1, 1, 1])),
    Case("dimensions whose 32-bit products would wrap",
         mat=b"65537 65535 1 65537 1 1 1 1 1 1", out=report([65537, 65535, 1, 65537, 1, 1, 1, 1, 1, 1])),
    Case("a missing file", mat=None, out=FIRST_LINE, err=("00000201", same("File not found")), code=1),
    Case("a directory in place of the file", mat=DIRECTORY, out=FIRST_LINE,
         err=("00000201", same("File access denied")), code=1),
    Case("a word among the numbers", mat=b"1 2 abc 4", out=FIRST_LINE,
         err=("00000202", same("Invalid numeric input")), code=1),
    Case("a run of 33 token bytes", mat=b"0" * 32 + b"5 1 1 1 1 1 1 1 1 1", out=FIRST_LINE,
         err=("00000202", same("Invalid numeric input")), code=1),
    Case("a run of 32 token bytes is one number", mat=b"0" * 31 + b"5 5 5 5 5 5 5 5 5 5",
         out=report([5] * 10)),
    Case("letters glued to the tenth number", mat=b"1 1 1 1 1 1 1 1 1 1x", out=FIRST_LINE,
         err=("00000202", same("Invalid numeric input")), code=1),
    # An answer reads no mat.txt and waits for nothing (standard input is closed).
    *[Case(f"{option} answers at once", mat=None, stdin="closed", args=(option,), locale="C",
           out=answer(HELP)) for option in ("--help", "-h")],
    Case("--version answers at once", mat=None, stdin="closed", args=("--version",),
         out=answer(version_lines(VERSION))),
    Case("/? is help on Windows only", args=("/?",), locale="C",
         out={"posix": EXAMPLE_REPORT, "wine": answer(HELP)["wine"]}),
    # The help speaks Russian where the locale of messages is Russian in UTF-8 (Linux, WASI) or the
    # interface language is Russian (wine takes it from the locale's language, whatever its
    # character set); redirected on Windows, in the console's output code page, 866 under ru_RU.
    *[Case(f"--help under {locale}", mat=None, stdin="closed", args=("--help",), locale=locale,
           out={**answer(help_text), "wine": in_cp866(HELP_RU)["wine"]})
      for locale, help_text in (("ru_RU.UTF-8", HELP_RU), ("ru_RU.KOI8-R", HELP))],
    Case("--help under de_DE.UTF-8", mat=None, stdin="closed", args=("--help",), locale="de_DE.UTF-8",
         out=answer(HELP)),
    # The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty names the language;
    # Windows takes the code page from the character type, and one without the Russian letters
    # (850, of de_DE) leaves the help in English.
    *[Case(f"--help under {', '.join(f'{k}={v}' for k, v in variables.items() if v is not None)}",
           mat=None, stdin="closed", args=("--help",), out={**answer(HELP_RU), "wine": wine},
           messages={"LC_ALL": None, "LC_MESSAGES": None, "LANG": None, **variables})
      for variables, wine in (({"LANG": "ru_RU.UTF-8"}, in_cp866(HELP_RU)["wine"]),
                              ({"LC_ALL": "", "LC_MESSAGES": "", "LANG": "ru_RU.UTF-8"},
                               in_cp866(HELP_RU)["wine"]),
                              ({"LC_MESSAGES": "ru_RU.UTF-8", "LANG": "de_DE.UTF-8"},
                               answer(HELP)["wine"]))],
    Case("--help under LC_ALL=C, LANG=ru_RU.UTF-8", mat=None, stdin="closed", args=("--help",),
         messages={"LC_ALL": "C", "LC_MESSAGES": None, "LANG": "ru_RU.UTF-8"}, out=answer(HELP)),
    # Past a locale that is not C, LANGUAGE names the languages in order of preference, its first
    # one that the program speaks winning; Russian is written in a UTF-8 locale only. Windows
    # follows its display language instead.
    *[Case(f"--help under LANGUAGE={language}, LANG={lang}", mat=None, stdin="closed",
           args=("--help",), messages={"LC_ALL": None, "LC_MESSAGES": None, "LANG": lang,
                                       "LANGUAGE": language},
           out=answer(help_text), skip={"wine": "Windows reads its display language, not LANGUAGE"})
      for language, lang, help_text in (("de:ru", "en_US.UTF-8", HELP_RU),
                                        ("en:ru", "ru_RU.UTF-8", HELP),
                                        ("ru", "ru_RU.KOI8-R", HELP),
                                        ("ru", "C", HELP))],
    Case("--help on a console with a Russian interface language is Russian, in characters",
         scenario="screen", locale="ru_RU.UTF-8", args=("--help",),
         out={"wine": on_screen(in_cp866(HELP_RU)["wine"])}, skip=ON_A_LINUX_TERMINAL),
    Case("--version on a full device is a failure", mat=None, args=("--version",), stdout="devfull",
         err=("00000001", {"posix": "I/O error 28", "wine": "I/O error 112", "wasi": "I/O error 51"}),
         code=1),
    # --tables and --json read mat.txt as a run does, write only once the tables are filled, and
    # wait for nothing (standard input is closed).
    Case("--tables lays out the work", stdin="closed", args=("--tables",), out=in_cp866(EXAMPLE_TABLES)),
    Case("--json gives the work as one object", stdin="closed", args=("--json",), out=answer(EXAMPLE_JSON)),
    *[Case(f"--json holds the figures of {what}", mat=mat, stdin="closed", args=("--json",),
           out=answer(json_lines(work(dims, held)))) for what, mat, dims, held in JSON_CHAINS],
    Case("--tables writes nothing on a failure", mat=b"30 35 1q5 5", args=("--tables",),
         err=("00000202", same("Invalid numeric input")), code=1),
    Case("--json writes its error object on a failure, with the token's place", mat=b"30 35 1q5 5",
         args=("--json",), out=answer(json_error("00000202", 106, "Invalid numeric input", offset=6,
                                                 length=3, line=1, column=7)),
         err=("00000202", same("Invalid numeric input")), code=1),
    Case("--json on a missing file", mat=None, args=("--json",),
         out=answer(json_error("00000201", 2, "File not found")),
         err=("00000201", same("File not found")), code=1),
    *[Case(f"{option} on a full device is a failure of its own output", args=(option,), stdout="devfull",
           err=("00000D01", {"posix": "I/O error 28", "wine": "I/O error 112", "wasi": "I/O error 51"}),
           code=1) for option in ("--tables", "--json")],
    # --chain: every number of the file, any length; waits for nothing (standard input is closed).
    Case("--chain on the example", stdin="closed", args=("--chain",), out=in_cp866(chain_text(EXAMPLE_DIMS))),
    *[Case(f"--chain --json on chain {n}, of {len(dims) - 1} matrices", mat=" ".join(map(str, dims)).encode(),
           stdin="closed", args=("--chain", "--json"), out=answer(json_lines(chain_work(dims))))
      for n, dims in enumerate(chain_chains()) if min(dims) >= 0],
    # A negative dimension is no matrix's: refused at the first, by either method.
    *[Case(f"--chain --json {' '.join(algorithm) or 'by the default method'} refuses chain {n}, of "
           f"{len(dims) - 1} matrices, for its negative dimension",
           mat=" ".join(map(str, dims)).encode(), stdin="closed", args=("--chain", "--json", *algorithm),
           out=answer(json_error(None, 110, negative_words(dims))),
           err=chain_err(f"mat.txt: {negative_words(dims)}"), code=1)
      for n, dims in enumerate(chain_chains()) if min(dims) < 0
      for algorithm in ((), ("--algorithm=hu-shing",))[:1 + n % 2]],
    Case("--chain on a terminal: its words in UTF-8", stdout="pty", scenario="console", args=("--chain",),
         out={"posix": answer(chain_text(EXAMPLE_DIMS))["posix"]},
         skip={"wine": "wine wraps a terminal in its own console: the screen case below"}),
    Case("--chain on a console: its words in Cyrillic", scenario="screen", locale="de_DE.UTF-8",
         args=("--chain",), out={"wine": on_screen(in_cp866(chain_text(EXAMPLE_DIMS))["wine"])},
         skip=ON_A_LINUX_TERMINAL),
    # The same layout of the dimensions and the tables as --tables gives them.
    Case("--chain --tables adds the dimensions and the tables", stdin="closed", args=("--chain", "--tables"),
         out=in_cp866(chain_text(EXAMPLE_DIMS) + [""] + EXAMPLE_TABLES[:3] + [""] +
                      EXAMPLE_TABLES[EXAMPLE_TABLES.index("Наименьшее число умножений для Mi ... Mj (строка i, "
                                                          "столбец j)"):])),
    Case("--chain --tables past 100 matrices", mat=b"2 " * 102, args=("--chain", "--tables"),
         err=chain_err("mat.txt: the tables are shown for at most 100 matrices, not 101"), code=1),
    Case("--chain reads standard input for -", mat=None, stdin=b"30 35 15 5 10 20 25",
         args=("--chain", "--json", "-"), out=answer(json_lines(chain_work([30, 35, 15, 5, 10, 20, 25])))),
    Case("--chain: -- ends the options", mat=None, stdin=b"1 2 3", args=("--chain", "--", "-"),
         out=in_cp866(chain_text([1, 2, 3]))),
    # The system's own words: the C library's on Linux and WASI, FormatMessage's under wine (which
    # words them otherwise than Windows: "The system cannot find the file specified", "There is not
    # enough space on the disk").
    Case("--chain on a missing file", mat=None, args=("--chain", "--json"),
         out=answer(json_error(None, 2, "No such file or directory")) | {
             "wine": answer(json_error(None, 2, "File not found"))["wine"]},
         err=chain_err("mat.txt: No such file or directory") | {"wine": b"matchain: mat.txt: File not found\r\n"},
         code=1),
    Case("--chain places a rejected token by its line and column", mat=b"30 35\n 1q5 5", args=("--chain", "--json"),
         out=answer(json_error(None, 106, "invalid number '1q5'", offset=7, length=3, line=2, column=2)),
         err=chain_err("mat.txt:2:2: invalid number '1q5'"), code=1),
    # Files past 2 GiB and 4 GiB, on the 32-bit programs as on the others.
    Case("a file of 5 GB", mat=LARGE, out=EXAMPLE_REPORT, skip={"wasi": "node's file system"}),
    Case("--chain on a file of 5 GB: a number past 2^31 read, a token past 2^32 placed", mat=LARGE,
         stdin="closed", args=("--chain", "--json"),
         out=answer(json_error(None, 106, "invalid number '1q'", offset=LARGE_TOKEN, length=2, line=2,
                               column=LARGE_TOKEN - len(EXAMPLE) + 1)),
         err=chain_err(f"mat.txt:2:{LARGE_TOKEN - len(EXAMPLE) + 1}: invalid number '1q'"), code=1,
         skip={"wasi": "node's file system"}),
    Case("the report appended to a file past 4 GiB", stdout="large", out=EXAMPLE_REPORT,
         skip={"wasi": "node's file system"}),
    Case("--chain appended to a file past 4 GiB", stdout="large", stdin="closed", args=("--chain",),
         out=in_cp866(chain_text(EXAMPLE_DIMS)), skip={"wasi": "node's file system"}),
    Case("--chain needs two numbers", mat=b"5", args=("--chain",),
         err=chain_err("mat.txt: a chain needs at least two dimensions"), code=1),
    Case("--chain on a full device", args=("--chain",), stdout="devfull",
         err={"posix": b"matchain: standard output: No space left on device\n",
              "wine": b"matchain: standard output: Disk full\r\n"}, code=1),
    Case("--chain: a usage error is exit code 2", args=("--chain", "--json", "--tables"),
         err=chain_err("'--tables': --json and --tables are one or the other (see matchain --help)"), code=2),
    # Hu and Shing's method, named or past the DP's reach.
    *[Case(f"--chain --algorithm=hu-shing on chain {n}, of {len(dims) - 1} matrices",
           mat=" ".join(map(str, dims)).encode(), stdin="closed", args=("--chain", "--json", "--algorithm=hu-shing"),
           out=answer(json_lines(hu_shing_work(dims)))) for n, dims in enumerate(unique_chains())],
    Case("--chain past the DP's reach: Hu and Shing's method", mat=" ".join(map(str, INCREASING)).encode(),
         stdin="closed", args=("--chain", "--json"), out=answer(json_lines(increasing_chain_work(INCREASING)))),
    # A zero dimension: the order across it costs nothing, past the DP's reach and by Hu and Shing's
    # method named, at the chain's end or inside it.
    Case("--chain past the DP's reach with a zero dimension", mat=b"0 " + b"1 " * 3001, stdin="closed",
         args=("--chain", "--json"),
         out=answer(json_lines(zero_then_ones_work(3001) | {"worst": None, "algorithm": "hu-shing"}))),
    Case("--chain --algorithm=hu-shing across a zero dimension", mat=b"2 3 4 0 5 6 7", stdin="closed",
         args=("--chain", "--json", "--algorithm=hu-shing"),
         out=answer(json_lines({"dims": [2, 3, 4, 0, 5, 6, 7], "matrices": 6, "count": "0",
                                "cheapest": "(M1(M2M3))((M4M5)M6)", "leftToRight": "168", "worst": None,
                                "algorithm": "hu-shing", "cost": None, "split": None}))),
    Case("--chain --algorithm dp past its reach", mat=b"1 " * 2002, args=("--chain", "--algorithm", "dp"),
         err=chain_err("mat.txt: a chain of 2001 matrices is past the 2000 that the dynamic programming orders"),
         code=1),
    # Exactly 2,000 matrices are the DP's, a zero dimension and all; 100 still have their tables.
    Case("--chain orders 2,000 matrices by the DP", mat=b"0 " + b"1 " * 2000, stdin="closed", args=("--chain",),
         out=in_cp866(chain_text(None, zero_then_ones_work(2000)))),
    Case("--chain --json on 100 matrices has the tables", mat=" ".join(map(str, HUNDRED)).encode(), stdin="closed",
         args=("--chain", "--json"), out=answer(json_lines(chain_work(HUNDRED)))),
    # Counts past 64 bits by Hu and Shing's method, which then works in 128 bits.
    Case("--chain --algorithm=hu-shing on the largest dimensions",
         mat=b"2147483647 2147483646 2147483647 2147483647", stdin="closed",
         args=("--chain", "--json", "--algorithm=hu-shing"),
         out=answer(json_lines(hu_shing_work([2147483647, 2147483646, 2147483647, 2147483647])))),
    # Found by search: the orders of increasing chains whose last line takes exactly 79 columns (34
    # matrices) and whose rest is once exactly 80 (50 matrices), compared whole.
    *[Case(f"--chain breaks the order of {n} increasing matrices", mat=" ".join(map(str, range(2, n + 3))).encode(),
           stdin="closed", args=("--chain",), out=in_cp866(chain_text(list(range(2, n + 3)))))
      for n in (34, 50)],
    Case("--chain names standard input as such", mat=None, stdin=b"3 1q", args=("--chain", "-"),
         err=chain_err("(standard input):1:3: invalid number '1q'"), code=1),
    # Under wine the launcher hands the program a NULL standard input, as Windows does to a process
    # started without one; a read of it is refused in the system's words.
    Case("--chain --json without standard input", stdin="closed", launch="null-stdin", args=("--chain", "--json", "-"),
         out=answer(json_error(None, 104, "standard input cannot be read")) | {
             "wine": answer(json_error(None, 6, "Invalid handle"))["wine"]},
         err=chain_err("(standard input): standard input cannot be read") | {
             "wine": b"matchain: (standard input): Invalid handle\r\n"}, code=1, skip=NODE_REOPENS),
    Case("--chain without standard output", stdout="closed", launch="null-stdout", args=("--chain",),
         err=chain_err("standard output cannot be written"), code=1, skip=NODE_REOPENS),
    Case("--chain: an unknown method is a usage error", args=("--chain", "--algorithm=fast"),
         err=chain_err("'fast': an unknown method; the methods are dp and hu-shing (see matchain --help)"), code=2),
    Case("an unknown argument runs the program", args=("--verbose",), out=EXAMPLE_REPORT),
    Case("two arguments run the program", args=("--help", "--version"), out=EXAMPLE_REPORT),
    Case("standard input from an empty file", stdin=b"file:", out=EXAMPLE_REPORT),
    Case("standard input from a closed pipe", stdin=b"", out=EXAMPLE_REPORT),
    Case("a pipe receives 256 bytes before the wait and 10 after Enter", scenario="blocks",
         out=EXAMPLE_REPORT),
    Case("a terminal receives every line before the wait, the headings in UTF-8", stdout="pty",
         scenario="console", out={"posix": on_terminal(EXAMPLE_REPORT)},
         skip={"wine": "wine wraps a terminal in its own console: the screen cases below"}),
    # A console shows the headings in Cyrillic whatever its code page, every line before the wait.
    *[Case(f"a console under {locale} shows every line before the wait, the headings in Cyrillic",
           scenario="screen", locale=locale, out={"wine": on_screen(EXAMPLE_REPORT)},
           skip=ON_A_LINUX_TERMINAL) for locale in SCREEN_LOCALES],
    Case("a failure on a console names the program as the system holds it", scenario="screen",
         mat=None, program=CYRILLIC_NAME, locale="en_US.UTF-8", code=1,
         out={"wine": on_screen(FIRST_LINE + failure(CYRILLIC_NAME.encode("cp866"), "00000201",
                                                     "File not found"))},
         skip=ON_A_LINUX_TERMINAL),
    # Beside the Cyrillic name: characters of two, three and three bytes whose leads are the first
    # of their lengths (C2, E0) and the last before the four-byte ones (EF).
    Case("a failure on a console names a program outside Cyrillic", scenario="screen", mat=None,
         program=WORLD_NAME, locale="en_US.UTF-8", code=1,
         out={"wine": on_screen(FIRST_LINE) + b"\n" + failure(WORLD_NAME.encode(), "00000201",
                                                              "File not found").replace(CRLF, b"\n")
              .rstrip(b"\n")},
         skip=ON_A_LINUX_TERMINAL),
    # The console's input buffer is a console that refuses characters: the first line fails.
    Case("standard output is the console's input buffer", scenario="screen",
         launch="console-input-stdout", program="matchain.exe", locale="en_US.UTF-8", code=1,
         out={"wine": on_screen(failure(b"matchain.exe", "00000101", "I/O error 6"))},
         skip=ON_A_LINUX_TERMINAL),
    # --tables takes the spelling of its output as the run's headings do.
    Case("--tables on a terminal: the headings in UTF-8", stdout="pty", scenario="console",
         args=("--tables",), out={"posix": answer(EXAMPLE_TABLES)["posix"]},
         skip={"wine": "wine wraps a terminal in its own console: the screen case below"}),
    Case("--tables on a console: the headings in Cyrillic", scenario="screen", locale="de_DE.UTF-8",
         args=("--tables",), out={"wine": on_screen(in_cp866(EXAMPLE_TABLES)["wine"])},
         skip=ON_A_LINUX_TERMINAL),
    Case("the reader of standard output goes away before the last write", scenario="reader-gone",
         launch="reader-leaves", out=EXAMPLE_REPORT[:256],
         err=("00000C01", {"posix": "I/O error 32", "wine": "I/O error 232", "wasi": "I/O error 64"}),
         code=1),
    Case("standard output is a pipe whose reader has gone", stdout="broken-pipe", launch="reader-gone",
         err=("00000801", {"posix": "I/O error 32", "wine": "I/O error 232", "wasi": "I/O error 64"}),
         code=1),
    Case("too many open files", limits=("--nofile=3",), out=FIRST_LINE,
         err=("00000201", same("Too many open files")), code=1,
         skip={"wine": "wine needs more descriptors than the limit for itself",
               "qemu": "qemu needs a descriptor above the standard ones to load the program",
               "dynamic": "the dynamic loader needs a descriptor above the standard ones",
               "wasi": "node needs more descriptors than the limit for itself"}),
    Case("too many open files when the file must move above the standard descriptors",
         stdin="closed", hold=(3,), limits=("--nofile=4",), out=FIRST_LINE,
         err=("00000201", same("Too many open files")), code=1,
         skip={"wine": "wine needs more descriptors than the limit for itself",
               "qemu": "qemu needs a descriptor above the standard ones to load the program",
               "dynamic": "the dynamic loader needs a descriptor above the standard ones",
               "wasi": "node needs more descriptors than the limit for itself"}),
    Case("a file that its reader may not read", mat=UNREADABLE, out=FIRST_LINE,
         err=("00000201", same("File access denied")), code=1,
         skip={"wine": "the prefix belongs to the user who made it, so wine cannot run as another"}),
    Case("standard input is a folder", stdin="directory", out=EXAMPLE_REPORT,
         err=("00000B01", {"posix": "I/O error 21", "wine": "I/O error 1", "wasi": "I/O error 8"}),
         code=1),
    Case("a file-size limit stops the output part-way; the first refusal is reported",
         stdout="file", limits=("--fsize=200",), out=EXAMPLE_REPORT[:200],
         err=("00000A01", {"posix": "I/O error 27", "wasi": "I/O error 22"}), code=1,
         skip={"wine": "the limit would hold for wine's own files too"}),
    Case("a double-byte program name is not cut at a second byte like a backslash", mat=None,
         program="表.exe", locale="ja_JP.UTF-8", out=FIRST_LINE,
         err=("00000201", same("File not found")), code=1,
         module={"posix": "表.exe".encode(), "wine": "表.exe".encode("cp932")},  # 95 5C
         skip=NO_PATH),
    Case("the report goes to the OEM code page", mat=None, program="matché.exe",
         locale="en_US.UTF-8", out=FIRST_LINE, err=("00000201", same("File not found")), code=1,
         module={"posix": "matché.exe".encode(), "wine": "matché.exe".encode("cp437")}, skip=NO_PATH),
    Case("a Cyrillic name on redirected standard error goes from code page 1251 to 866",
         mat=None, program=CYRILLIC_NAME, locale="ru_RU.UTF-8", out=FIRST_LINE,
         err=("00000201", same("File not found")), code=1,
         module={"posix": CYRILLIC_NAME.encode(), "wine": CYRILLIC_NAME.encode("cp866")}, skip=NO_PATH),
    Case("a renamed copy in a folder whose path is close to the longest a path may be", mat=None,
         program="/".join(["d" * 200] * 19 + ["renamed"]), out=FIRST_LINE,
         err=("00000201", same("File not found")), code=1, module={"posix": b"renamed"},
         skip={"wine": "Windows starts no program from a path this long", **NO_PATH}),
    Case("standard output on /dev/null", stdout="devnull"),
    Case("standard output on a full device", stdout="devfull",
         err=("00000101", {"posix": "I/O error 28", "wine": "I/O error 112", "wasi": "I/O error 51"}),
         code=1),
    # Under wine the launcher gives the program NULL handles, as Windows does for a process started
    # without them; a read of the NULL handle is refused as an invalid handle.
    Case("no standard output", stdout="closed", launch="null-stdout",
         err=("00000101", same("I/O error 105")), code=1, skip=NODE_REOPENS),
    Case("no standard input", stdin="closed", launch="null-stdin", out=EXAMPLE_REPORT,
         err=("00000B01", {"posix": "I/O error 104", "wine": "I/O error 6"}), code=1,
         skip=NODE_REOPENS),
    # A Windows pipe whose writer has gone answers ERROR_BROKEN_PIPE (109), the end of its data;
    # wine's own pipes from Linux never do.
    Case("standard input is a Windows pipe whose writer has gone before the start",
         launch="writer-gone-stdin", out=EXAMPLE_REPORT,
         skip={p: "on Linux this is \"standard input from a closed pipe\""
               for p in ("posix", "wasi")}),
    # Once the 64-byte buffer is full, WriteFile succeeds and takes nothing: ERROR_WRITE_FAULT (29)
    # in the first block.
    Case("standard output is a pipe that takes nothing and says it succeeded",
         launch="unread-nowait-stdout", err=("00000801", {"wine": "I/O error 29"}), code=1,
         skip={p: "a write that takes nothing is the fault test's (run_faults.py)"
               for p in ("posix", "wasi")}),
]


class Runner:
    def __init__(self, program, platform, emulator=None, dynamic=False, launcher=None):
        self.program = os.path.abspath(program)
        self.launcher = launcher and os.path.abspath(launcher)
        self.platform = platform
        self.emulator = shlex.split(emulator) if emulator else []
        self.dynamic = dynamic
        # WASI gives no path of the running program: it reports its built-in name.
        self.module = "matchain" if platform == "wasi" else os.path.basename(self.program)
        self.env = wine_session.environment(self.program) if platform == "wine" else dict(os.environ)
        # LANGUAGE would choose the help's language over the cases' locales.
        self.env.pop("LANGUAGE", None)
        self.sessions = {}      # locale: the lock of its prefix's making
        self.session_envs = {}  # locale: the environment of its prefix

    def command(self, program, case=None):
        if self.platform == "wine" and case and case.launch:
            return ["wine", self.launcher, case.launch, "Z:" + program.replace("/", "\\")]
        return ["wine", program] if self.platform == "wine" else self.emulator + [program]

    def run(self, case, workdir):
        if case.mat is DIRECTORY:
            os.mkdir(os.path.join(workdir, "mat.txt"))
        elif case.mat is UNREADABLE:
            with open(os.path.join(workdir, "mat.txt"), "wb") as f:
                f.write(EXAMPLE)
            os.chmod(os.path.join(workdir, "mat.txt"), 0)
        elif case.mat is LARGE:
            with open(os.path.join(workdir, "mat.txt"), "wb") as f:
                f.write(EXAMPLE)
                f.seek(LARGE_SEVEN)
                f.write(b"7 ")
                f.seek(LARGE_TOKEN)
                f.write(b"1q ")
                f.truncate(LARGE_SIZE)
        elif case.mat is not None:
            with open(os.path.join(workdir, "mat.txt"), "wb") as f:
                f.write(case.mat)
        launched = self.platform == "wine" and case.launch and case.scenario != "screen"
        scenario = "launched" if launched else case.scenario
        drive = {"plain": self.run_plain, "blocks": self.run_blocks, "console": self.run_console,
                 "reader-gone": self.run_reader_gone, "launched": self.run_launched,
                 "screen": self.run_screen}[scenario]
        return drive(case, workdir)

    def popen(self, workdir, stdin, stdout, close=(), case=None, hold=()):
        env = self.env
        # root reads every file: the program runs as nobody, from a copy that nobody may run
        as_nobody = case and case.mat is UNREADABLE and os.geteuid() == 0
        program = self.program
        if case and (case.program or as_nobody):
            program = os.path.join(workdir, case.program or self.module)
            os.makedirs(os.path.dirname(program), exist_ok=True)
            shutil.copy(self.program, program)
        command = self.command(program, case) + list(case.args if case else ())
        if as_nobody:
            # nobody may not enter a checkout in a private folder: what it runs from the checkout
            # (node's WASI runner) is copied beside the program, as the program is
            os.chmod(workdir, 0o755)
            for at, part in enumerate(command):
                if os.path.isfile(part) and os.path.realpath(part).startswith(CHECKOUT + os.sep):
                    command[at] = shutil.copy(part, workdir)
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command
        if case and case.locale:
            env = dict(env, LC_ALL=case.locale, LOCPATH=locales())
        if case and case.messages:
            env = {k: v for k, v in {**env, **case.messages, "LOCPATH": locales()}.items() if v is not None}
        if case and case.limits:
            command = ["prlimit", *case.limits, "--"] + command
        redirections = [f"{fd}<&-" for fd in close] + [f"{fd}</dev/null" for fd in hold]
        if redirections:  # the shell sets them up just before it becomes the program
            command = ["sh", "-c", 'exec "$@" ' + " ".join(redirections), "sh"] + command
        with SPAWN_LOCK:
            return subprocess.Popen(command, cwd=workdir, env=env, stdin=stdin, stdout=stdout,
                                    stderr=subprocess.PIPE)

    def run_plain(self, case, workdir):
        close = []
        stdin = subprocess.PIPE
        feed = case.stdin
        if case.stdin == "closed":
            stdin, feed, close = None, None, [0]
        elif case.stdin == "directory":
            stdin, feed = os.open(workdir, os.O_RDONLY), None
        elif case.stdin.startswith(b"file:"):
            path = os.path.join(workdir, "stdin.txt")
            with open(path, "wb") as f:
                f.write(case.stdin[5:])
            stdin, feed = open(path, "rb"), None

        out_path = None
        if case.stdout == "pipe":
            stdout = subprocess.PIPE
        elif case.stdout == "file":
            out_path = os.path.join(workdir, "stdout.txt")
            stdout = open(out_path, "wb")
        elif case.stdout == "large":
            out_path = os.path.join(workdir, "stdout.txt")
            with open(out_path, "wb") as f:
                f.truncate(LARGE_OUT)
            stdout = open(out_path, "ab")
        elif case.stdout == "devnull":
            stdout = open("/dev/null", "wb")
        elif case.stdout == "devfull":
            stdout = open("/dev/full", "wb")
        elif case.stdout == "broken-pipe":
            with SPAWN_LOCK:  # no start in between holds a copy of the read end
                reader, stdout = os.pipe()
                os.close(reader)
        else:
            stdout, close = None, close + [1]

        process = self.popen(workdir, stdin, stdout, close, case, case.hold)
        out, err = process.communicate(feed, timeout=TIMEOUT)
        for f in (stdin, stdout):
            if hasattr(f, "close"):
                f.close()
            elif isinstance(f, int) and f >= 0:  # a descriptor, not PIPE
                os.close(f)
        if out_path:
            with open(out_path, "rb") as f:
                if case.stdout == "large":
                    f.seek(LARGE_OUT)
                out = f.read()
        return out or b"", err, process.returncode, []

    def run_blocks(self, case, workdir):
        process = self.popen(workdir, subprocess.PIPE, subprocess.PIPE)
        problems = []
        before = read_until(process.stdout.fileno(), 256, TIMEOUT)
        extra = read_until(process.stdout.fileno(), 1, 0.5)
        if len(before) != 256 or extra:
            problems.append(f"{len(before) + len(extra)} bytes before Enter, expected 256")
        if process.poll() is not None:
            problems.append("ended before Enter")
        out, err = process.communicate(b"\n", timeout=TIMEOUT)
        return before + extra + out, err, process.returncode, problems

    def run_console(self, case, workdir):
        master, slave = pty.openpty()
        tty.setraw(slave)  # the terminal must not turn LF into CR LF
        process = self.popen(workdir, subprocess.PIPE, slave, case=case)
        os.close(slave)
        problems = []
        expected = self.expected_out(case)
        before = read_until(master, len(expected), TIMEOUT)
        if len(before) != len(expected):
            problems.append(f"{len(before)} bytes before Enter, expected {len(expected)}")
        try:
            process.stdin.write(b"\n")
            process.stdin.close()
        except BrokenPipeError:  # a program that waits for nothing may have ended already
            pass
        process.wait(timeout=TIMEOUT)
        rest = read_until(master, 1 << 16, 0.2)
        os.close(master)
        return before + rest, process.stderr.read(), process.returncode, problems

    def run_launched(self, case, workdir):
        """Under wine, through the launcher, which sets up the program's handles itself."""
        process = self.popen(workdir, subprocess.PIPE, subprocess.PIPE, case=case)
        out, err = process.communicate(b"\n", timeout=TIMEOUT)
        return out, err, process.returncode, []

    def run_screen(self, case, workdir):
        """Under wine in a real terminal (tmux), where wine gives the program a console: what the
        screen shows before Enter (or at the end, when the program does not wait), as text."""
        env = self.locale_session(case.locale)
        program = self.program
        if case.program:
            program = os.path.join(workdir, case.program)
            shutil.copy(self.program, program)
        code_file = os.path.join(workdir, "exit-code")
        command = self.command(program, case) + list(case.args)
        shell = (f"cd {shlex.quote(workdir)} && {shlex.join(command)}; "
                 f"echo $? >{shlex.quote(code_file)}.part && mv {shlex.quote(code_file)}.part "
                 f"{shlex.quote(code_file)}; sleep {TIMEOUT}")
        # A server of its own for each run: a name used again just after kill-server may reach the
        # server on its way out ("server exited unexpectedly").
        tmux = ["tmux", "-u", "-L", f"matchain-e2e-{os.getpid()}-{next(TMUX_SERVERS)}"]
        subprocess.run(tmux + ["new-session", "-d", "-x", "200", "-y", "50", shell], env=env, check=True)
        try:
            expected = self.expected_out(case)
            deadline = time.monotonic() + TIMEOUT
            while time.monotonic() < deadline:  # until it all shows, or the program has ended
                screen = self.screen(tmux, env)
                if screen == expected or os.path.exists(code_file):
                    break
                time.sleep(0.2)
            problems = []
            if not os.path.exists(code_file):
                subprocess.run(tmux + ["send-keys", "Enter"], env=env, check=True)
                deadline = time.monotonic() + TIMEOUT  # a program that waited in vain ends now
            while not os.path.exists(code_file) and time.monotonic() < deadline:
                time.sleep(0.1)
            if not os.path.exists(code_file):
                raise subprocess.TimeoutExpired("wine", TIMEOUT)
            code = int(open(code_file).read())
            if case.code:  # a failure does not wait: what it showed is all there is
                screen = self.screen(tmux, env)
            return screen, b"", code, problems
        finally:
            subprocess.run(tmux + ["kill-server"], env=env, stderr=subprocess.DEVNULL)

    @staticmethod
    def screen(tmux, env):
        shown = subprocess.run(tmux + ["capture-pane", "-p"], env=env, capture_output=True,
                               check=True).stdout.decode("utf-8", "replace")
        return "\n".join(line.rstrip() for line in shown.split("\n")).rstrip("\n").encode("utf-8")

    def locale_session(self, locale):
        """The environment of a wine prefix of `locale`'s own, made afresh for this run."""
        with LOCALE_LOCK:
            lock = self.sessions.setdefault(locale, threading.Lock())
        with lock:
            if locale not in self.session_envs:
                prefix = tempfile.mkdtemp(prefix=f"matchain-wine-{locale}-")
                env = dict(self.env, WINEPREFIX=prefix, LC_ALL=locale, LOCPATH=locales())
                wine_session.start(self.program, env)
                self.session_envs[locale] = env
            return self.session_envs[locale]

    def close(self):
        for env in self.session_envs.values():
            wine_session.stop(env)
            shutil.rmtree(env["WINEPREFIX"], ignore_errors=True)

    def run_reader_gone(self, case, workdir):
        process = self.popen(workdir, subprocess.PIPE, subprocess.PIPE)
        before = read_until(process.stdout.fileno(), 256, TIMEOUT)
        with SPAWN_LOCK:  # no other start holds a copy of the read end: the reader is gone now
            process.stdout.close()
        _, err = process.communicate(b"\n", timeout=TIMEOUT)
        return before, err, process.returncode, []

    def skip(self, case):
        """Why `case` does not run here, or None. Beside the platforms, "qemu" names the Linux
        program under qemu and "dynamic" a dynamically linked Linux program."""
        qemu = self.platform == "posix" and bool(self.emulator)
        kinds = [self.platform] + ["qemu"] * qemu + ["dynamic"] * self.dynamic
        if self.platform == "wine" and case.launch and not self.launcher:
            return "needs the launcher (--launcher)"
        return next((case.skip[k] for k in kinds if k in case.skip), None)

    def expected_out(self, case):
        return self.pick(case.out) if isinstance(case.out, dict) else case.out

    def pick(self, values):
        """This platform's entry of `values`; the WebAssembly program has the Linux one's unless
        it has its own."""
        if self.platform == "wasi" and "wasi" not in values:
            return values["posix"]
        return values[self.platform]

    def check(self, case):
        problems, wine_trouble = self.check_once(case)
        if problems and wine_trouble:  # wine itself failed to start the program: once more, no more
            print(f"note: wine failed to start \"{case.name}\"; starting it once more")
            problems, _ = self.check_once(case)
        return problems

    def check_once(self, case):
        """The problems of one run of `case`, and whether wine itself failed to start it."""
        with tempfile.TemporaryDirectory() as workdir:
            try:
                out, err, code, problems = self.run(case, workdir)
            except subprocess.TimeoutExpired:
                return ["timed out"], self.platform == "wine"
        expected_err = b""
        if isinstance(case.err, dict):
            expected_err = self.pick(case.err)
        elif case.err:
            site, messages = case.err
            module = self.pick(case.module) if case.module else self.module.encode()
            expected_err = failure(module, site, self.pick(messages))
        if out != self.expected_out(case):
            problems.append(f"standard output {out!r}\n      expected {self.expected_out(case)!r}")
        if err != expected_err:
            problems.append(f"standard error {err!r}\n      expected {expected_err!r}")
        if code != case.code:
            problems.append(f"exit code {code}, expected {case.code}")
        return problems, self.platform == "wine" and wine_session.failed_to_start(out + err)


LOCALES = {}
LOCALE_LOCK = threading.Lock()


def locales():
    """A folder with the locales that the cases name, compiled once (Debian's `locales` package)."""
    with LOCALE_LOCK:
        if not LOCALES:
            folder = tempfile.mkdtemp(prefix="matchain-locales-")
            for name in ("ja_JP.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "ru_RU.UTF-8"):
                language = name.split(".")[0]
                subprocess.run(["localedef", "-i", language, "-f", "UTF-8", os.path.join(folder, name)],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            LOCALES["folder"] = folder
        return LOCALES["folder"]


def read_until(fd, count, seconds):
    """Reads from fd until `count` bytes have come, the end of the data, or `seconds` have passed."""
    data = b""
    deadline = time.monotonic() + seconds
    while len(data) < count:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        try:
            chunk = os.read(fd, count - len(data))
        except OSError:  # a terminal whose other side has closed
            break
        if not chunk:
            break
        data += chunk
    return data


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--platform", choices=["posix", "wine", "wasi"], default="posix")
    parser.add_argument("--emulator", help="runs the program under this command, options and all "
                        "(a cross build)")
    parser.add_argument("--dynamic", action="store_true", help="the program is dynamically linked")
    parser.add_argument("--launcher", help="wine: the launcher that gives the program other handles")
    parser.add_argument("--only", help="run the cases whose name holds this text")
    parser.add_argument("--in-wine-session", action="store_true",
                        help="a wine session is already running (see tests/wine_session.py)")
    args = parser.parse_args()

    runner = Runner(args.program, args.platform, args.emulator, args.dynamic, args.launcher)
    cases = [c for c in CASES if not args.only or args.only in c.name]
    own_session = args.platform == "wine" and not args.in_wine_session
    if args.platform == "wine" and not shutil.which("wine"):
        print("wine is not installed")
        return 1
    if own_session:
        wine_session.start(runner.program)
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            results = {c.name: pool.submit(runner.check, c) for c in cases if not runner.skip(c)}
            failed = 0
            for case in cases:
                if runner.skip(case):
                    print(f"skip {case.name}: {runner.skip(case)}")
                    continue
                problems = results[case.name].result()
                print(("FAIL " if problems else "ok   ") + case.name)
                for problem in problems:
                    print("      " + problem)
                failed += bool(problems)
    finally:
        runner.close()
        if own_session:
            wine_session.stop(runner.env)
        if LOCALES:
            shutil.rmtree(LOCALES["folder"])
    print(f"{len(cases) - failed} of {len(cases)} cases passed or skipped on {args.platform}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

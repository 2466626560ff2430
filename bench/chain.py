#!/usr/bin/env python3
"""Times `matchain --chain --json FILE` as a whole process against plain DPs of the same job
(bench/chain_reference.cpp: the textbook layout and the i-k-j order, both with 128-bit counts,
both filling the costliest count and the split table and writing the bracketing), and against the
order that numpy's multi_dot works out (its own DP in Python), where numpy is installed; then
Hu and Shing's method against the DP on the same chains, and on 10^6 matrices against
`sort -n --parallel=1 -S 1G` of the same numbers one to a line (an O(n log n) job on the same
bytes). Checks that every program gives the same least count, prints the median (the sort's and
the long chain's: the best) wall time of a few runs and the peak resident memory. It asserts
nothing.

    bench/chain.py           1000 and 2000 matrices (dimensions 1 ... 1000), 1000 wide ones
                             (1 ... 2^31 - 1), numpy at 300, Hu and Shing at 1000 ... 3000 and
                             10^6 (a few minutes)
    bench/chain.py --quick   100 and 200 matrices, 10^5 against sort, one run each
"""

import argparse
import json
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
NUMPY_ORDER = """
import sys, numpy
from numpy.linalg import linalg
dims = [int(t) for t in open(sys.argv[1]).read().split()]
shapes = [numpy.broadcast_to(numpy.empty(1), (dims[i], dims[i + 1])) for i in range(len(dims) - 1)]
order = linalg._multi_dot_matrix_chain_order(shapes, return_costs=True)
print(int(order[1][0][-1]))
"""


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def build():
    run(["cmake", "--preset", "native"], cwd=ROOT, stdout=subprocess.DEVNULL)
    run(["cmake", "--build", "--preset", "native", "--target", "matchain"], cwd=ROOT, stdout=subprocess.DEVNULL)
    os.makedirs(BUILD, exist_ok=True)
    reference = os.path.join(BUILD, "chain_reference")
    run(["g++", "-O2", "-std=c++20", "-o", reference, os.path.join(ROOT, "bench", "chain_reference.cpp")])
    return os.path.join(ROOT, "build", "native", "matchain"), reference


def timed(command, runs, best=False):
    """Median (or best) wall time (s), peak resident memory (KiB) and standard output of
    `command`."""
    times, peak, out = [], 0, b""
    for _ in range(runs):
        start = time.perf_counter()
        result = run(["/usr/bin/time", "-f", "%M"] + command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        times.append(time.perf_counter() - start)
        peak = max(peak, int(result.stderr.decode().split()[-1]))
        out = result.stdout
    return (min(times) if best else statistics.median(times)), peak, out


def least_count(name, out):
    if name.startswith("matchain"):
        return json.loads(out)["count"]
    if name.startswith("sort"):
        return None
    return out.split()[0].decode()


def chain_file(folder, matrices, largest, separator=" "):
    rng = random.Random(matrices * 7 + largest)
    path = os.path.join(folder, f"chain-{matrices}-{largest}-{ord(separator)}.txt")
    with open(path, "w") as file:
        file.write(separator.join(str(rng.randint(1, largest)) for _ in range(matrices + 1)))
    return path


def compare(folder, matrices, largest, programs, runs, best=False):
    path = chain_file(folder, matrices, largest)
    print(f"\n{matrices} matrices, dimensions 1 ... {largest}")
    rows = []
    for name, command in programs:
        seconds, peak, out = timed(command + [path], runs, best)
        rows.append((name, seconds, peak, least_count(name, out)))
    counts = {count for *_, count in rows if count is not None}
    for name, seconds, peak, count in rows:
        ratio = seconds / rows[0][1]
        print(f"  {name:<28} {seconds * 1000:10.1f} ms  {ratio:6.2f}x  peak {peak / 1024:7.1f} MiB")
    print("  least count: " + (rows[0][3] if len(counts) == 1 else f"DISAGREE {counts}"))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--quick", action="store_true", help="short chains, one run each")
    quick = parser.parse_args().quick
    matchain, reference = build()
    programs = [("matchain --chain --json", [matchain, "--chain", "--json"]),
                ("i-k-j DP, 128-bit", [reference, "ikj"]),
                ("textbook DP, 128-bit", [reference, "textbook"])]
    runs = 1 if quick else 3
    with tempfile.TemporaryDirectory() as folder:
        for matrices, largest in ([(100, 1000), (200, 2 ** 31 - 1)] if quick else
                                  [(1000, 1000), (2000, 1000), (1000, 2 ** 31 - 1)]):
            compare(folder, matrices, largest, programs, runs)
        numpy = subprocess.run(["/usr/bin/python3", "-c", "import numpy"], stderr=subprocess.DEVNULL).returncode == 0
        if numpy:
            script = os.path.join(folder, "numpy_order.py")
            with open(script, "w") as file:
                file.write(NUMPY_ORDER)
            compare(folder, 30 if quick else 300, 1000,
                    programs[:1] + [("numpy multi_dot's order", ["/usr/bin/python3", script])], runs)
        else:
            print("\nnumpy is not installed for /usr/bin/python3 (python3-numpy): its order is not timed")

        print("\nHu and Shing's method against the DP (the DP takes at most 2000 matrices; past that the")
        print("plain i-k-j DP stands in for it)")
        for matrices in ([200] if quick else [1000, 2000, 3000]):
            dp = (("matchain --algorithm=dp", [matchain, "--chain", "--json", "--algorithm=dp"]) if matrices <= 2000
                  else ("i-k-j DP, 128-bit", [reference, "ikj"]))
            compare(folder, matrices, 1000,
                    [("matchain --algorithm=hu-shing", [matchain, "--chain", "--json", "--algorithm=hu-shing"]), dp],
                    runs)
        long_chain = 10 ** 5 if quick else 10 ** 6
        lines = chain_file(folder, long_chain, 1000, "\n")
        print(f"\n{long_chain} matrices, dimensions 1 ... 1000, read, ordered and written, against a sort of the "
              "same numbers (best of three)")
        for name, command in (("matchain --chain --json", [matchain, "--chain", "--json", lines]),
                              ("sort -n --parallel=1 -S 1G", ["sort", "-n", "--parallel=1", "-S", "1G", lines])):
            seconds, peak, out = timed(command, 1 if quick else 3, best=True)
            per = peak * 1024 / long_chain
            print(f"  {name:<28} {seconds * 1000:10.1f} ms  peak {peak / 1024:7.1f} MiB ({per:.0f} bytes a matrix)")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Measures a complete run of the example against its floor: a minimal static C program that makes
the same system calls and nothing else (bench/floor.c; bench/floor_win32.c for Windows). Prints,
for both: user-space instructions (callgrind), wall time (hyperfine, medians over alternating
rounds), peak resident memory (/usr/bin/time), and the ratios; the wall time of --json and --tables
beside the run's, against the same floor; then the same for a "mat.txt" with
64 MiB of separators before the numbers, against the floor reading that file in 128-byte blocks;
then the Windows programs (x86-64 and x86) under wine, writing to a file; then the page in
headless chromium (bench/page.mjs), once scripts/build-web.sh has built it. It asserts nothing.

    bench/run.py            the full measurement (a few minutes)
    bench/run.py --quick    a short run that shows the benchmark works
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")
EXAMPLE = b"30 35 15 5 10 20 25 40 10 5\r\n"
sys.path.insert(0, os.path.join(ROOT, "tests"))
import wine_session  # noqa: E402


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def build():
    run(["cmake", "--preset", "native"], cwd=ROOT, stdout=subprocess.DEVNULL)
    run(["cmake", "--build", "--preset", "native", "--target", "matchain"], cwd=ROOT, stdout=subprocess.DEVNULL)
    os.makedirs(BUILD, exist_ok=True)
    floor = os.path.join(BUILD, "floor")
    run(["gcc", "-O2", "-static", "-o", floor, os.path.join(ROOT, "bench", "floor.c")])
    return os.path.join(ROOT, "build", "native", "matchain"), floor


def instructions(command, cwd, environment):
    """User-space instructions of one run, stdout to a file and stdin from /dev/null."""
    with open(os.devnull, "rb") as stdin, tempfile.TemporaryFile() as stdout:
        result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + command,
                                cwd=cwd, env=environment, stdin=stdin, stdout=stdout,
                                stderr=subprocess.PIPE, check=True)
    return int(re.search(rb"Collected : (\d+)", result.stderr).group(1))


def wall_times(commands, cwd, runs, rounds, prefix=(), environment=None, output="pipe"):
    """Median wall time (s) of each command over `rounds` rounds of hyperfine, their order
    alternating from round to round; standard output goes to `output` (pipe, or a file's path)."""
    times = {c: [] for c in commands}
    for round_number in range(rounds):
        order = commands if round_number % 2 == 0 else commands[::-1]
        with tempfile.NamedTemporaryFile(suffix=".json") as export:
            run(["hyperfine", "-N", "--style", "none", "--warmup", str(max(3, runs // 10)),
                 "--runs", str(runs), "--output", output, "--export-json", export.name]
                + [" ".join(list(prefix) + [c]) for c in order],
                cwd=cwd, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for command, result in zip(order, json.load(open(export.name))["results"]):
                times[command] += result["times"]
    return {c: statistics.median(t) for c, t in times.items()}


def peak_rss_kib(command, cwd):
    with open(os.devnull, "rb") as stdin, tempfile.TemporaryFile() as stdout:
        result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, cwd=cwd, stdin=stdin,
                                stdout=stdout, stderr=subprocess.PIPE, check=True)
    return int(result.stderr.split()[-1])


def row(name, program, floor, unit="", digits=0):
    ratio = program / floor if floor else float("nan")
    print(f"  {name:<34} {program:>14,.{digits}f}{unit} {floor:>14,.{digits}f}{unit} {ratio:>8.3f}x")


def header(title):
    print(f"\n{title}\n  {'':<34} {'matchain':>14}   {'floor':>14}   {'ratio':>8}")


def measure_linux(matchain, floor, quick):
    work = tempfile.mkdtemp(prefix="matchain-bench-")
    with open(os.path.join(work, "mat.txt"), "wb") as f:
        f.write(EXAMPLE)
    runs, rounds = (20, 2) if quick else (300, 6)

    header("Linux, the example (stdout a file or pipe, stdin at its end)")
    bare = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    row("instructions, environment PATH only", instructions([matchain], work, bare), instructions([floor], work, bare))
    row("instructions, this environment", instructions([matchain], work, None), instructions([floor], work, None))
    medians = wall_times([matchain, floor], work, runs, rounds)
    row("wall time, median", medians[matchain] * 1e6, medians[floor] * 1e6, " us", 1)
    rss = peak_rss_kib([matchain], work), peak_rss_kib([floor], work)
    row("peak RSS", rss[0], rss[1], " KiB")
    print(f"  peak RSS difference: {rss[0] - rss[1]} KiB")

    header("Linux, the example: the work shown (--json, --tables) beside the run, the same floor")
    shown = [f"{matchain} --json", f"{matchain} --tables"]
    medians = wall_times([matchain, *shown, floor], work, runs, rounds)
    for name, command in zip(("the run", "--json", "--tables"), [matchain, *shown]):
        row(f"wall time, median, {name}", medians[command] * 1e6, medians[floor] * 1e6, " us", 1)
    for option in ("--json", "--tables"):
        row(f"instructions, PATH only, {option}", instructions([matchain, option], work, bare),
            instructions([floor], work, bare))

    size = (4 if quick else 64) << 20
    with open(os.path.join(work, "mat.txt"), "wb") as f:
        f.write(b" " * size + EXAMPLE)
    header(f"Linux, {size >> 20} MiB of separators before the numbers (floor: reads of 128 bytes)")
    medians = wall_times([matchain, floor + " scan"], work, 3 if quick else 20, 2)
    row("wall time, median", medians[matchain] * 1e3, medians[floor + " scan"] * 1e3, " ms", 2)
    row("peak RSS", peak_rss_kib([matchain], work), rss[0], " KiB")
    print("  (the second column here is matchain's own peak RSS on the example: flat memory is 1.0x)")
    shutil.rmtree(work)


# The Windows builds under wine: preset, compiler of the floor, entry symbol of the floor.
WINDOWS_BUILDS = [("windows", "x86_64-w64-mingw32-gcc", "start"),
                  ("windows-x86", "i686-w64-mingw32-gcc", "_start")]


def measure_wine(quick):
    for preset, compiler, entry in WINDOWS_BUILDS:
        if not (shutil.which("wine") and shutil.which(compiler)):
            print(f"\nWindows ({preset}) under wine: skipped (wine or {compiler} missing)")
            continue
        run(["cmake", "--preset", preset], cwd=ROOT, stdout=subprocess.DEVNULL)
        run(["cmake", "--build", "--preset", preset, "--target", "matchain"], cwd=ROOT, stdout=subprocess.DEVNULL)
        program = os.path.join(ROOT, "build", preset, "matchain.exe")
        floor = os.path.join(BUILD, f"floor_{preset}.exe")
        run([compiler, "-O2", "-nostdlib", "-nostartfiles", "-e", entry, "-o", floor,
             os.path.join(ROOT, "bench", "floor_win32.c"), "-lkernel32"])
        environment = wine_session.start(program)
        work = tempfile.mkdtemp(prefix="matchain-bench-")
        try:
            with open(os.path.join(work, "mat.txt"), "wb") as f:
                f.write(EXAMPLE)
            header(f"Windows ({preset}) under wine, the example, standard output on a file")
            medians = wall_times([program, floor], work, 10 if quick else 60, 2 if quick else 4,
                                 prefix=["wine"], environment=environment,
                                 output=os.path.join(work, "out.txt"))
            row("wall time, median", medians[program] * 1e3, medians[floor] * 1e3, " ms", 2)
        finally:
            wine_session.stop(environment)
            shutil.rmtree(work)


def measure_page():
    page = os.path.join(ROOT, "build", "web", "index.html")
    if not (os.path.exists(page) and os.path.exists(os.path.join(ROOT, "web", "node_modules"))):
        print("\nThe page in chromium: skipped (scripts/build-web.sh builds it)")
        return
    print("\nThe page in headless chromium, the example (no floor)")
    run(["node", os.path.join(ROOT, "bench", "page.mjs"), page])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--quick", action="store_true", help="few runs and a 4 MiB long file")
    args = parser.parse_args()
    for tool in ("valgrind", "hyperfine", "gcc"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing (scripts/ensure-packages.sh valgrind hyperfine gcc)")
    matchain, floor = build()
    measure_linux(matchain, floor, args.quick)
    measure_wine(args.quick)
    measure_page()


if __name__ == "__main__":
    main()

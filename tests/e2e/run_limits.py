#!/usr/bin/env python3
"""Runs --chain under limits of address space (prlimit --as): a long chain just below the least
limit at which it runs, and at limits spread below that, leaves standard output either the whole
answer or, with --json, the error object alone (without --json, nothing); and a chain of a million
matrices of dimensions 1 ... 1000 runs within 100 MiB.

    run_limits.py --program build/native/matchain
"""

import argparse
import json
import os
import random
import subprocess
import sys
import tempfile

PAGE = 4096
MIB = 1 << 20


def run(program, args, limit=None, cwd=None):
    command = [program, "--chain", *args]
    if limit is not None:
        command = ["prlimit", f"--as={limit}", "--"] + command
    done = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, timeout=120, cwd=cwd)
    return done.returncode, done.stdout, done.stderr


def least_limit(program, args, cwd):
    """The least address-space limit, in pages, at which the run succeeds."""
    low, high = 1 * MIB // PAGE, 2048 * MIB // PAGE  # fails at low, runs at high
    if run(program, args, high * PAGE, cwd)[0] != 0:
        raise SystemExit(f"FAIL: --chain {' '.join(args)} does not run within {high * PAGE} bytes")
    while high - low > 1:
        middle = (low + high) // 2
        if run(program, args, middle * PAGE, cwd)[0] == 0:
            high = middle
        else:
            low = middle
    return high * PAGE


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    program = os.path.abspath(parser.parse_args().program)
    failures = []
    with tempfile.TemporaryDirectory(prefix="matchain-limits-") as folder:
        rng = random.Random(37)
        with open(os.path.join(folder, "c.txt"), "w") as chain:
            chain.write(" ".join(str(rng.randint(1, 1000)) for _ in range(300001)))
        for args in (("--json", "c.txt"), ("c.txt",)):
            code, whole, err = run(program, args, cwd=folder)
            if code != 0 or err:
                failures.append(f"--chain {' '.join(args)} without a limit: exit {code}, {err!r}")
                continue
            if args[0] == "--json":
                json.loads(whole)
            least = least_limit(program, args, folder)
            print(f"--chain {' '.join(args)} on 300,000 matrices runs within {least} bytes, not {least - PAGE}")
            # Just below the need, and at limits spread below it: every failure is whole too.
            for limit in [least - PAGE] + [least - k * 61 * PAGE for k in range(1, 40)]:
                code, out, err = run(program, args, limit, folder)
                words = err.decode(errors="replace")
                if code == 0:
                    if out != whole:
                        failures.append(f"--chain {' '.join(args)} within {limit}: exit 0, a changed answer")
                    continue
                prefix = "matchain: c.txt: out of memory: "
                message = words[len("matchain: c.txt: "):].rstrip("\n")
                expected = (b'{"error":{"code":203,"message":"' + message.encode() + b'"}}\n'
                            if args[0] == "--json" else b"")
                if code != 1 or not words.startswith(prefix) or words.count("\n") != 1 or out != expected:
                    failures.append(f"--chain {' '.join(args)} within {limit}: exit {code}, {words!r}, "
                                    f"{len(out)} bytes out: {out[:80]!r}")
        with open(os.path.join(folder, "m.txt"), "w") as chain:
            chain.write(" ".join(str(rng.randint(1, 1000)) for _ in range(1000001)))
        code, out, err = run(program, ("--json", "m.txt"), 100 * MIB, folder)
        if code != 0 or json.loads(out)["matrices"] != 1000000:
            failures.append(f"a million matrices within 100 MiB: exit {code}, {err!r}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{'no' if not failures else len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

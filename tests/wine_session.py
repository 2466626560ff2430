#!/usr/bin/env python3
"""One wine session for a test run: `start` makes the prefix with one serial run of a program and
then keeps one wineserver going for all the runs that follow; `stop` ends it.

    wine_session.py start PROGRAM.exe    wine_session.py stop

WINEPREFIX names the prefix (by default a folder "wineprefix" beside the program)."""

import os
import subprocess
import sys
import tempfile

QUIET = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def environment(program=None):
    env = dict(os.environ, WINEDEBUG="-all")
    if "WINEPREFIX" not in env and program:
        env["WINEPREFIX"] = os.path.join(os.path.dirname(os.path.abspath(program)), "wineprefix")
    return env


def start(program):
    env = environment(program)
    with tempfile.TemporaryDirectory() as scratch:  # the first run creates the prefix (seconds)
        subprocess.run(["wine", os.path.abspath(program)], cwd=scratch, env=env, timeout=300, **QUIET)
    # A server whose standard files were a test's pipes would keep them open after the test.
    subprocess.Popen(["wineserver", "-p"], env=env, **QUIET)
    return env


def stop(env=None):
    subprocess.run(["wineserver", "-k"], env=env or environment(), timeout=60, **QUIET)


if __name__ == "__main__":
    if sys.argv[1:2] == ["start"] and len(sys.argv) == 3:
        start(sys.argv[2])
    elif sys.argv[1:] == ["stop"]:
        stop()
    else:
        sys.exit(__doc__)

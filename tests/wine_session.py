#!/usr/bin/env python3
"""One wine session for a test run: `start` makes the prefix with one serial run of a program and
then keeps one wineserver going for all the runs that follow; `stop` ends it.

    wine_session.py start PROGRAM.exe    wine_session.py stop
    wine_session.py run PROGRAM.exe [ARGS]   (one more start when wine fails to start it)

WINEPREFIX names the prefix (by default a folder "wineprefix" beside the program)."""

import os
import shutil
import subprocess
import sys
import tempfile

QUIET = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def failed_to_start(output):
    """Whether wine's own output says that it could not start the program. Under load wine now and
    then fails so (about 1 start in 600), which a test may meet with one more start, never more."""
    return b"ShellExecuteEx failed" in output


def environment(program=None):
    env = dict(os.environ, WINEDEBUG="-all")
    if "WINEPREFIX" not in env and program:
        env["WINEPREFIX"] = os.path.join(os.path.dirname(os.path.abspath(program)), "wineprefix")
    return env


def start(program, env=None):
    """Makes the prefix with a first run of `program --version`, and starts the server. Under load
    wine now and then leaves a new prefix that cannot load kernel32 (c0000135): one that does not
    answer is made afresh, once."""
    env = env or environment(program)
    for attempt in (1, 2):
        # The first run creates the prefix (seconds). Its answer goes to a file: wine's own
        # processes, which outlive the run, would hold a pipe open.
        with tempfile.TemporaryDirectory() as scratch, tempfile.TemporaryFile() as out:
            subprocess.run(["wine", os.path.abspath(program), "--version"], cwd=scratch, env=env,
                           timeout=300, stdin=subprocess.DEVNULL, stdout=out,
                           stderr=subprocess.DEVNULL)
            out.seek(0)
            answer = out.read()
        if answer.startswith(b"matchain ") or attempt == 2:
            break
        print(f"note: the new wine prefix {env['WINEPREFIX']} does not work; making it afresh",
              flush=True)
        stop(env)
        shutil.rmtree(env["WINEPREFIX"], ignore_errors=True)
    # A server whose standard files were a test's pipes would keep them open after the test.
    subprocess.Popen(["wineserver", "-p"], env=env, **QUIET)
    return env


def stop(env=None):
    subprocess.run(["wineserver", "-k"], env=env or environment(), timeout=60, **QUIET)


def run(command):
    """Runs `command` under wine and returns its exit code, starting it once more when wine itself
    failed to start it (its message, or a hang of 300 s)."""
    for attempt in (1, 2):
        try:
            result = subprocess.run(["wine"] + command, stdin=subprocess.DEVNULL, capture_output=True,
                                    timeout=300)
        except subprocess.TimeoutExpired:
            result = None
        if result is not None and (attempt == 2 or not failed_to_start(result.stdout + result.stderr)):
            sys.stdout.buffer.write(result.stdout)
            sys.stderr.buffer.write(result.stderr)
            return result.returncode
        print(f"note: wine failed to start {command[0]} (start {attempt})", flush=True)
    return 1


if __name__ == "__main__":
    if sys.argv[1:2] == ["start"] and len(sys.argv) == 3:
        start(sys.argv[2])
    elif sys.argv[1:] == ["stop"]:
        stop()
    elif sys.argv[1:2] == ["run"] and len(sys.argv) > 2:
        sys.exit(run(sys.argv[2:]))
    else:
        sys.exit(__doc__)

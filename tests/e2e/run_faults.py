#!/usr/bin/env python3
"""Fails each system call of a complete run of the example in turn, with each error that call can
really give (strace -e inject=CALL:error=E:when=N), and holds every run to the report, the output
and the exit code that the program's rules give for a failure there. It runs with standard output
on a file (the output goes out in 128-byte blocks) and on a terminal (a write per statement, so that
every statement's check is reached). Writes are also taken in part (retval=N). Beside the example,
files whose first 128-byte block ends inside a token or a line have their second read refused, and
the bytes written to /dev/null are read off the trace.

    run_faults.py --program build/native/matchain
"""

import argparse
import concurrent.futures
import dataclasses
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import tty

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE]
from expected import EXAMPLE_REPORT, CRLF, failure, on_terminal  # noqa: E402
from run_e2e import EXAMPLE, SPAWN_LOCK, TIMEOUT, read_until  # noqa: E402

# The errors each call of the program can really give. EINTR is retried where the program retries.
ERRORS = {
    "fcntl": ["EBADF"],
    "newfstatat": ["EBADF", "EIO", "ENOMEM", "EOVERFLOW"],
    "ioctl": ["ENOTTY", "EIO"],
    "openat": ["ENOENT", "ENOTDIR", "EMFILE", "ENFILE", "EACCES", "EPERM", "EINTR", "EIO", "ELOOP",
               "ENOMEM", "EOVERFLOW"],
    # 524 is above every number that fits a byte.
    "read": ["EINTR", "EIO", "EISDIR", "EAGAIN", "EBADF", "ECONNRESET", "524"],
    # A write taken in part: none of it (an error of its own), or the first 64 bytes.
    "write": ["EINTR", "EIO", "ENOSPC", "EPIPE", "EFBIG", "EDQUOT", "EAGAIN", "EBADF", "retval=0",
              "retval=64"],
    "rt_sigaction": ["EINVAL", "EFAULT"],
}
ERRNO = {"EBADF": 9, "EIO": 5, "ENOMEM": 12, "EOVERFLOW": 75, "ENOTTY": 25, "ENOENT": 2,
         "ENOTDIR": 20, "EMFILE": 24, "ENFILE": 23, "EACCES": 13, "EPERM": 1, "EINTR": 4,
         "ELOOP": 40, "EISDIR": 21, "EAGAIN": 11, "ECONNRESET": 104, "ENOSPC": 28, "EPIPE": 32,
         "EFBIG": 27, "EDQUOT": 122, "EINVAL": 22, "EFAULT": 14, "524": 524,
         "retval=0": 5}  # a write that takes nothing is a device error; one that takes part, none
# The words of the open's own conditions; every other refusal is "I/O error N".
OPEN_WORDS = {"ENOENT": "File not found", "ENOTDIR": "Invalid filename",
              "EMFILE": "Too many open files", "ENFILE": "Too many open files",
              "EACCES": "File access denied", "EPERM": "File access denied"}


def statements(report):
    """The write statements of a complete run, in order: (check site, bytes)."""
    lines = report.split(CRLF)[:-1]
    echo = lines[2]
    result = [("00000101", lines[0] + CRLF), ("00000301", CRLF)]
    result += [("00000401", echo[i:i + 4]) for i in range(0, 40, 4)]
    result += [("00000402", CRLF), ("00000501", CRLF), ("00000701", lines[4] + CRLF),
               ("00000702", CRLF)]
    result += [("00000801", line + CRLF) for line in lines[6:15]]
    result += [("00000901", CRLF), ("00000902", lines[16] + CRLF), ("00000903", CRLF),
               ("00000A01", lines[18] + CRLF)]
    assert b"".join(text for _, text in result) == report
    return result


@dataclasses.dataclass
class Outcome:
    out: bytes
    err: bytes
    code: int


class Run:
    """One output setting: standard output on a file, or on a terminal."""

    def __init__(self, program, terminal, mat=EXAMPLE):
        self.program = os.path.abspath(program)
        self.module = os.path.basename(self.program).encode()
        self.terminal = terminal
        self.report = on_terminal(EXAMPLE_REPORT) if terminal else EXAMPLE_REPORT
        self.workdir = tempfile.mkdtemp(prefix="matchain-faults-")
        with open(os.path.join(self.workdir, "mat.txt"), "wb") as f:
            f.write(mat)
        with open(os.path.join(self.workdir, "stdin.txt"), "wb") as f:
            f.write(b"\n")

    def start(self, strace_options, trace=None):
        """Runs the program under strace; returns its outcome."""
        command = ["strace", "-qq", "-o", trace or os.devnull] + strace_options + [self.program]
        with open(os.path.join(self.workdir, "stdin.txt"), "rb") as stdin, \
                tempfile.TemporaryFile() as out_file:
            if self.terminal:
                master, slave = pty.openpty()
                tty.setraw(slave)
            with SPAWN_LOCK:
                process = subprocess.Popen(command, cwd=self.workdir, stdin=stdin,
                                           stdout=slave if self.terminal else out_file,
                                           stderr=subprocess.PIPE)
            if self.terminal:
                os.close(slave)
                out = read_until(master, 1 << 16, TIMEOUT)  # until the program's side has closed
                os.close(master)
            err = process.communicate(timeout=TIMEOUT)[1]
            if not self.terminal:
                out_file.seek(0)
                out = out_file.read()
            return Outcome(out, err, process.returncode)

    def program_calls(self):
        """The system calls of a complete run that the program makes itself (those from its first
        look at standard output on), each with its occurrence among the calls of its name."""
        trace = os.path.join(self.workdir, "trace")
        outcome = self.start([], trace)
        assert outcome == Outcome(self.report, b"", 0), f"the complete run went wrong: {outcome}"
        calls, seen, started = [], {}, False
        for line in open(trace):
            match = re.match(r"(\w+)\((.*?)[,)]", line)
            if not match:
                continue
            name, first = match.groups()
            seen[name] = seen.get(name, 0) + 1
            started = started or (name, first) == ("fcntl", "1")
            if started and name != "exit_group":
                calls.append((name, first, seen[name]))
        return calls

    def writes(self):
        """For every write to standard output in a complete run: its bytes in the output (start,
        end), the site of the statement during which it happens, and where that statement ends."""
        result, offset, held = [], 0, 0
        for site, text in statements(self.report):
            end = offset + len(text)
            if self.terminal:  # every statement is handed over at its end
                result.append((offset, end, site, end))
            else:
                while held + 128 <= end:  # the buffer fills during this statement
                    result.append((held, held + 128, site, end))
                    held += 128
            offset = end
        if not self.terminal and held < offset:
            result.append((held, offset, "00000C01", offset))  # the last bytes, after the wait
        return result

    def expected(self, call, error):
        """The outcome of a run whose `call` fails with `error`."""
        name, first, _ = call
        complete = Outcome(self.report, b"", 0)
        number = f"I/O error {ERRNO[error]}" if error in ERRNO else None
        first_line = statements(self.report)[0][1]
        if error == "EINTR":  # retried
            return complete
        if name == "rt_sigaction":  # a refusal leaves the signals as they were: no harm on a file
            return complete
        if name == "ioctl":  # cannot tell a terminal: the bytes of a file
            return Outcome(EXAMPLE_REPORT, b"", 0)
        if name in ("fcntl", "newfstatat") and first == "1":
            return Outcome(b"", failure(self.module, "00000101", "I/O error 105"), 1)
        if name == "openat":
            return Outcome(first_line, failure(self.module, "00000201", OPEN_WORDS.get(error, number)), 1)
        if first == "3":  # the status or a read of "mat.txt"
            site = "00000201" if name == "newfstatat" else "00000202"
            return Outcome(first_line, failure(self.module, site, number), 1)
        if name == "fcntl" and first == "0":
            return Outcome(self.report, failure(self.module, "00000B01", "I/O error 104"), 1)
        if name == "read" and first == "0":
            return Outcome(self.report, failure(self.module, "00000B01", number), 1)
        if name == "write" and first == "1":
            start, end, site, statement_end = self.blocks[self.write_calls.index(call)]
            if error == "retval=64":  # the 64 bytes claimed never arrive; the rest follows them
                return Outcome(self.report[:start] + self.report[start + 64:], b"", 0)
            # The refused block is dropped; the rest of its statement goes out before the report.
            return Outcome(self.report[:start] + self.report[end:statement_end],
                           failure(self.module, site, number), 1)
        raise AssertionError(f"no rule for {call}")

    def cases(self):
        """Every (call, error) to try; holds the complete run's writes to the expected blocks."""
        calls = self.program_calls()
        self.write_calls = [c for c in calls if c[0] == "write"]
        self.blocks = self.writes()
        assert len(self.write_calls) == len(self.blocks), \
            f"{len(self.write_calls)} writes, expected {len(self.blocks)}"
        return [(call, error) for call in calls for error in ERRORS[call[0]]
                if error != "retval=64" or self.claims_part(call)]

    def claims_part(self, call):
        """Whether `call` writes more than 64 bytes to standard output."""
        if call[:2] != ("write", "1"):
            return False
        start, end, _, _ = self.blocks[self.write_calls.index(call)]
        return end - start > 64

    def check(self, call, error):
        name, _, when = call
        fault = error if error.startswith("retval=") else f"error={error}"
        outcome = self.start(["-e", f"inject={name}:{fault}:when={when}"])
        expected = self.expected(call, error)
        return [] if outcome == expected else [f"got {outcome}\n      expected {expected}"]


# Files whose first 128-byte block ends inside a token, or inside the tenth number's line; their
# second read is refused. The read's code is reported, whatever the token read so far would be.
CUT_FILES = [(b" " * (128 - len(cut)) + cut + rest, "00000202")
             for cut, rest in [(b"-", b"5"), (b"+", b"5"), (b"$", b"5"), (b"x", b"5"), (b"0x", b"5"),
                               (b"a", b"bc"), (b"12", b"3")]]
CUT_FILES.append((b"1 1 1 1 1 1 1 1 1 1" + b" tail" * 30 + b"\n", "00000203"))


def check_cut_files(program):
    problems = []
    for mat, site in CUT_FILES:
        run = Run(program, False, mat + b" 1 1 1 1 1 1 1 1 1\n")
        outcome = run.start(["-e", "inject=read:error=EIO:when=2"])
        expected = Outcome(statements(run.report)[0][1], failure(run.module, site, "I/O error 5"), 1)
        if outcome != expected:
            problems.append(f"a file cut after {mat[:128].strip()!r}: got {outcome}\n      expected {expected}")
        shutil.rmtree(run.workdir)
    return problems


def check_device_bytes(program):
    """The bytes that reach /dev/null, a character device that is no terminal: code page 866."""
    run = Run(program, False)
    trace = os.path.join(run.workdir, "trace")
    with open(os.path.join(run.workdir, "stdin.txt"), "rb") as stdin, open(os.devnull, "wb") as null:
        subprocess.run(["strace", "-qq", "-o", trace, "-e", "trace=write", "-xx", "-s", "256",
                        run.program], cwd=run.workdir, stdin=stdin, stdout=null, timeout=TIMEOUT)
    written = b"".join(bytes.fromhex(m.replace("\\x", "")) for m in
                       re.findall(r'^write\(1, "((?:\\x[0-9a-f]{2})*)"', open(trace).read(), re.M))
    shutil.rmtree(run.workdir)
    return [] if written == EXAMPLE_REPORT else [f"/dev/null received {written!r}"]


def check_latest_failure(program):
    """--help hands over several blocks before its one check. With the reader of standard output
    gone and the first write refused as EIO, each later write gets EPIPE: the latest is reported."""
    run = Run(program, False)
    with SPAWN_LOCK:  # no start in between holds a copy of the read end
        reader, writer = os.pipe()
        os.close(reader)
        process = subprocess.Popen(["strace", "-qq", "-o", os.devnull, "-e",
                                    "inject=write:error=EIO:when=1", run.program, "--help"],
                                   cwd=run.workdir, stdin=subprocess.DEVNULL, stdout=writer,
                                   stderr=subprocess.PIPE)
    os.close(writer)
    err = process.communicate(timeout=TIMEOUT)[1]
    expected = failure(run.module, "00000001", "I/O error 32")
    shutil.rmtree(run.workdir)
    if (err, process.returncode) == (expected, 1):
        return []
    return [f"got {err!r}, exit code {process.returncode}\n"
            f"      expected {expected!r}, exit code 1"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    args = parser.parse_args()
    total = failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        for terminal in (False, True):
            run = Run(args.program, terminal)
            where = "a terminal" if terminal else "a file"
            jobs = [(c, e, pool.submit(run.check, c, e)) for c, e in run.cases()]
            for (name, first, when), error, job in jobs:
                problems = job.result()
                total += 1
                failed += bool(problems)
                if problems:
                    print(f"FAIL {name}({first}) call {when} fails with {error}, output on {where}")
                    for problem in problems:
                        print("      " + problem)
            print(f"{len(jobs)} fault cases with standard output on {where}")
            shutil.rmtree(run.workdir)
    for check, what in ((check_cut_files, f"{len(CUT_FILES)} cut files"),
                        (check_device_bytes, "the bytes on /dev/null"),
                        (check_latest_failure, "the latest of several refused writes")):
        problems = check(args.program)
        total += 1
        failed += bool(problems)
        print(("FAIL " if problems else "ok   ") + what)
        for problem in problems:
            print("      " + problem)
    print(f"{total - failed} of {total} system-call fault cases passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs the README as a reader would, block by block, and holds it to what it shows.

- A `console` block is commands and what they write: each line that begins with "$ " is a command
  (run by bash in a scratch folder), and the lines after it, up to the next command, are its output
  (standard output and standard error together, as a terminal shows them: code page 866 read as
  the characters it stands for, CR LF as LF). A command shown without output must write nothing.
- An `sh` block is commands whose output the README does not show; they must succeed.
- A block marked `<!-- doc-test: file NAME -->` on the line before it is written to NAME in the
  scratch folder, for the commands after it.
- A `pycon` block is a Python session, run by doctest against the module just built.
- A block marked `<!-- doc-test: not run: REASON -->` is listed with its reason and not run.
  Any other block is a fault: every block of the README is run, written or marked.

The scratch folder holds a copy of example/, and build/native names the build folder given, so
that the README's paths hold; the program just built is first on PATH as `matchain`, standard
input is empty and the locale is C.UTF-8. The README is also held to at most 600 lines and to no
sentence of more than 80 words. Every problem is listed.

    tests/docs/run_readme.py BUILD-FOLDER [PYTHON-PACKAGE-FOLDER]
"""

import doctest
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
README = os.path.join(ROOT, "README.md")
MOST_LINES = 600
MOST_WORDS = 80  # in a sentence; about 60 is the aim
FENCE = re.compile(r"^(\s*)```(\w*)\s*$")
MARK = re.compile(r"^\s*<!-- doc-test: (file (\S+)|not run: (.+?)) -->\s*$")


def blocks(lines):
    """The fenced blocks: (line number, language, mark, text lines without the fence's indent)."""
    found, at = [], 0
    while at < len(lines):
        fence = FENCE.match(lines[at])
        if not fence:
            at += 1
            continue
        indent, language = fence.group(1), fence.group(2)
        mark = MARK.match(lines[at - 1]) if at > 0 else None
        end = at + 1
        while end < len(lines) and lines[end].strip() != "```":
            end += 1
        text = [line[len(indent):] if line.startswith(indent) else line.lstrip() for line in lines[at + 1:end]]
        found.append((at + 1, language, mark, text))
        at = end + 1
    return found


def commands(text):
    """A console block's commands, each with the output shown after it."""
    shown = []
    for line in text:
        if line.startswith("$ "):
            shown.append((line[2:], []))
        elif shown:
            shown[-1][1].append(line)
    return shown


def as_shown(data):
    """What a terminal shows of `data`: UTF-8 as it is, else the bytes of code page 866."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp866")
    return [line.rstrip() for line in text.replace("\r\n", "\n").rstrip("\n").split("\n")] if text else []


def prose_sentences(lines):
    """The README's sentences outside code: code spans count as one word, table cells end one."""
    text, in_code = [], False
    for line in lines:
        if FENCE.match(line) or line.strip() == "```":
            in_code = not in_code
            continue
        if in_code or line.startswith("    ") or line.lstrip().startswith(("<!--", "![", "|---")):
            continue
        text.append(line.replace("|", "\n\n"))
    joined = re.sub(r"`[^`]*`", "CODE", "\n".join(text))
    joined = re.sub(r"\]\([^)]*\)", "]", joined)
    sentences = []
    for paragraph in re.split(r"\n\s*\n|\n\s*[-*] ", joined):
        sentences += re.split(r"(?<=[.!?])\s+(?=[A-Z(*\[«\"])", " ".join(paragraph.split()))
    return [s for s in sentences if s]


def main():
    build = os.path.abspath(sys.argv[1])
    python_package = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    with open(README, encoding="utf-8") as f:
        lines = f.read().split("\n")
    problems, ran = [], 0

    def fail(what):
        print(f"FAIL {what}")
        problems.append(what)

    if len(lines) - 1 > MOST_LINES:
        fail(f"the README has {len(lines) - 1} lines, more than {MOST_LINES}")
    for sentence in prose_sentences(lines):
        if len(sentence.split()) > MOST_WORDS:
            fail(f"a sentence of {len(sentence.split())} words: {sentence[:100]}…")

    scratch = tempfile.mkdtemp(prefix="matchain-readme-")
    try:
        shutil.copytree(os.path.join(ROOT, "example"), os.path.join(scratch, "example"))
        os.makedirs(os.path.join(scratch, "build"))
        os.symlink(build, os.path.join(scratch, "build", "native"))
        bin_folder = os.path.join(scratch, ".bin")
        os.makedirs(bin_folder)
        os.symlink(os.path.join(build, "matchain"), os.path.join(bin_folder, "matchain"))
        env = {"PATH": bin_folder + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
               "HOME": scratch, "LANG": "C.UTF-8", "TMPDIR": scratch}
        for number, language, mark, text in blocks(lines):
            where = f"README.md:{number}"
            if mark and mark.group(3):
                print(f"not run  {where}: {text[0] if text else ''} ({mark.group(3)})")
                continue
            if mark and mark.group(2):
                path = os.path.join(scratch, mark.group(2))
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write("\n".join(text) + "\n")
                print(f"written  {where}: {mark.group(2)}")
                continue
            if language == "pycon":
                if python_package is None:
                    fail(f"{where}: a Python session, and no module was built to run it")
                    continue
                sys.path.insert(0, python_package)
                test = doctest.DocTestParser().get_doctest("\n".join(text), {}, where, README, number)
                runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
                result = runner.run(test)
                ran += 1
                if result.failed:
                    fail(f"{where}: {result.failed} of {result.attempted} lines of the Python session differ")
                else:
                    print(f"ok       {where}: the Python session, {result.attempted} lines")
                continue
            if language not in ("console", "sh"):
                fail(f"{where}: a {language or 'plain'} block that is neither run, written nor marked")
                continue
            shown = commands(text) if language == "console" else [(line, None) for line in text if line.strip()]
            for command, expected in shown:
                done = subprocess.run(["bash", "-c", command], cwd=scratch, env=env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=900)
                ran += 1
                got = as_shown(done.stdout)
                if expected is None:
                    if done.returncode != 0:
                        fail(f"{where}: `{command}` ended with {done.returncode}:\n" + "\n".join(got))
                    else:
                        print(f"ok       {where}: {command}")
                elif got != [line.rstrip() for line in expected]:
                    fail(f"{where}: `{command}` writes what the README does not show:\n"
                         + "\n".join(f"      {line}" for line in got))
                else:
                    print(f"ok       {where}: {command}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if ran == 0:
        fail("no command of the README ran")
    print(f"{len(problems)} README checks failed" if problems else f"README checks passed: {ran} commands run")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

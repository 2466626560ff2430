#!/usr/bin/env python3
"""Holds the typography of the manual pages where a reader sees it: each page rendered as man
renders it (`MANWIDTH=N man -l PAGE`) at every width from 60 to 110 columns. No line may begin
with an em dash, and no literal may be broken across lines, neither hyphenated by groff nor split
at a hyphen of its own: an option (--tables), a key or name (Enter, Windows, TrueType, matchain,
README, THIRD-PARTY-NOTICES, leftToRight), a file name or path, or a program's text in quotes.
The sources are held too: no line of them starts with a dash. So are the page's Russian texts
(web/src/texts/ru.js), where the browser sets the lines: every dash is tied to the word before it
by a no-break space, and numbers of five digits and more are grouped by no-break spaces; the page's
suite measures the result in chromium. Every problem is listed, once for the first width that
shows it.

    tests/docs/check_typography.py PAGE...
"""

import concurrent.futures
import os
import re
import subprocess
import sys

WIDTHS = range(60, 111)
# Names that are literals wherever they stand.
NAMES = ("Enter", "Windows", "TrueType", "matchain", "README", "THIRD-PARTY-NOTICES")
HYPHENS = "\u2010-\u2212"  # groff's hyphen, the hyphen-minus, the minus sign
EM_DASH = "\u2014"
QUOTES = {"\u201c": "\u201d", "\u00ab": "\u00bb"}  # English and Russian quotes, opening: closing


def render(page, width):
    env = {"PATH": os.environ["PATH"], "LC_ALL": "C.UTF-8", "MANPAGER": "cat", "MANWIDTH": str(width)}
    shown = subprocess.run(["man", "-l", page], env=env, capture_output=True, text=True)
    if shown.returncode != 0:
        raise SystemExit(f"man -l {page} at {width} columns failed: {shown.stderr}")
    return shown.stdout.split("\n")


def is_literal(word):
    """Whether `word`, a broken word put together again, is one that may not be broken."""
    word = word.strip(".,;:()[]\u00ab\u00bb\u201c\u201d'\"")
    return (word[:1] in HYPHENS
            or any(name in word for name in NAMES)
            or re.search(r"[=/_$]|\.[a-z]", word) is not None     # a path, file name or assignment
            or re.search(r"[a-z][A-Z]", word) is not None          # a key written in camel case
            or (word.isascii() and re.search(r"[A-Z]{2}", word) is not None))  # UTF-8, LC_ALL


def open_quote(line):
    """Whether `line` ends inside quotes."""
    depth = 0
    for c in line:
        if c in QUOTES:
            depth += 1
        elif c in QUOTES.values():
            depth = max(depth - 1, 0)
    return depth > 0


def problems(lines):
    """What is wrong in one rendering, each as (problem, line) with the line it starts on."""
    found = []
    for at, line in enumerate(lines):
        text = line.strip()
        if text.startswith(EM_DASH):
            found.append(("a line begins with an em dash", text))
        if len(text) < 2 or text[-1] not in HYPHENS or not text[-2].isalnum():
            continue
        following = lines[at + 1].split() if at + 1 < len(lines) else []
        broken = text.split()[-1]
        # groff's own hyphen is not part of the word; a hyphen of the text is
        whole = (broken[:-1] if broken[-1] == "\u2010" else broken) + (following[0] if following else "")
        if is_literal(whole):
            found.append((f"a literal is broken: {whole}", text))
        elif open_quote(line):
            found.append((f"a quoted text is broken at {broken}", text))
    return found


def source_problems(page):
    with open(page, encoding="utf-8") as f:
        return [(f"{page}:{n}: a line of the source starts with a dash", line)
                for n, line in enumerate(f.read().split("\n"), 1)
                if line.startswith(("\\(em", "\\(en", EM_DASH, "\u2013"))]


ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE_TEXTS = os.path.join(ROOT, "web", "src", "texts", "ru.js")
NO_BREAK = ("\u00a0", "\\u00a0")  # the character, or its escape in a script


def page_text_problems(path=PAGE_TEXTS):
    """Dashes that a line may start with, and numbers grouped by plain spaces, in the page's texts."""
    found = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f.read().split("\n"), 1):
            if line.lstrip().startswith("//"):
                continue  # a comment of the source, which the page never shows
            for at in (m.start() for m in re.finditer(EM_DASH + "|\\\\u2014", line)):
                if not line[:at].endswith(NO_BREAK):
                    found.append((f"{path}:{n}: a dash without a no-break space before it", line.strip()))
            for number in re.findall(r"(?<![\d.])\d{1,3}(?: \d{3})+(?!\d)", line):
                found.append((f"{path}:{n}: {number} is grouped by plain spaces", line.strip()))
    return found


def main():
    pages = sys.argv[1:]
    jobs = [(page, width) for page in pages for width in WIDTHS]
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        renderings = list(pool.map(lambda job: render(*job), jobs))
    seen, failed = set(), 0
    for what, line in page_text_problems():
        print(f"FAIL {what}\n      {line}")
        failed += 1
    for page in pages:
        for what, line in source_problems(page):
            print(f"FAIL {what}\n      {line}")
            failed += 1
    for (page, width), lines in zip(jobs, renderings):
        for what, line in problems(lines):
            if (page, what, line) in seen:
                continue
            seen.add((page, what, line))
            print(f"FAIL {page} at {width} columns: {what}\n      {line}")
            failed += 1
    print(f"{failed} typography problems" if failed else
          f"typography checks passed: {len(pages)} pages at {len(WIDTHS)} widths")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Holds the Russian documents to the English ones they translate: the user's README and the
manual page. Each pair has the same headings (sections) and the same code blocks, line for line;
the READMEs link each other at the top; the Russian README is Russian outside its code, links and
names, and keeps the glossary's typography (« » quotes, no straight ones; a no-break space before
every dash and no line that starts with one; numbers of five digits and more grouped by
thousands with no-break spaces). Every Russian text (the README, the manual page, the help, the
failures of --chain and the page) keeps to the glossary's terms: none uses a word that the glossary
in doc/DEVELOPING.md rules out. Every problem is listed.

    tests/docs/check_translations.py
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The Latin words that a Russian text keeps: names of systems, programs, fonts, keys, formats and
# files, and the letters that stand for numbers (Mi, MJ, MK).
NAMES = {"matchain", "Windows", "Linux", "Debian", "Ubuntu", "Raspberry", "Pi", "OS", "SmartScreen",
         "PowerShell", "TrueType", "Consolas", "Lucida", "Console", "OEM", "WebAssembly", "Mac",
         "Ctrl", "Cmd", "Enter", "JSON", "UTF", "DOS", "MIT", "README", "errno", "gettext", "deb", "tar",
         "zip", "mat", "Mi", "MJ", "MK", "MK+1", "CMake", "CSV", "Python", "numpy", "npm",
         "JavaScript", "node"}


# The Russian texts, each with the lines of it that are Russian.
RUSSIAN_TEXTS = ("doc/README.ru.md", "doc/matchain.ru.1.in", "report/help.cpp", "program/chain_words.cpp",
                 "web/src/texts/ru.js")


def ruled_out():
    """The words that the glossary rules out, from its line that names them."""
    with open(os.path.join(ROOT, "doc", "DEVELOPING.md"), encoding="utf-8") as f:
        text = f.read()
    line = re.search(r"Words that no Russian text uses[^:]*:(.*?)\.\n", text, re.S)
    return re.findall(r"«([^»]+)»", line.group(1)) if line else []


def read(name):
    with open(os.path.join(ROOT, "doc", name), encoding="utf-8") as f:
        return f.read().split("\n")


def markdown_headings(lines):
    return [len(line) - len(line.lstrip("#")) for line in lines if line.startswith("#")]


def markdown_code(lines):
    """The indented code blocks, each a list of its lines (a blank line inside one belongs to it)."""
    blocks, block = [], None
    for line in lines + ["end"]:
        if line.startswith("    ") or (line == "" and block is not None):
            block = (block or []) + [line]
        elif block is not None:
            while block[-1] == "":
                block.pop()
            blocks.append(block)
            block = None
    return blocks


def prose(lines):
    """The text outside code: no code blocks, no `code`, no [links](targets)."""
    text = "\n".join(line for line in lines if not line.startswith("    "))
    text = re.sub(r"`[^`]*`", " ", text)
    return re.sub(r"\[[^\]]*\]\([^)]*\)", " ", text)


def english_words(text):
    words = re.findall(r"(?<![\w.$/-])[A-Za-z][A-Za-z]+(?:\+1)?(?![\w/])", text)
    return sorted({w for w in words if w not in NAMES})


def manual_sections(lines):
    return [line for line in lines if line.startswith(".SH")]


def manual_code(lines):
    """The examples (.EX ... .EE), each a list of its lines; a note in brackets is prose."""
    blocks, block = [], None
    for line in lines:
        if line == ".EX":
            block = []
        elif line == ".EE":
            blocks.append(block)
            block = None
        elif block is not None and not (line.startswith("(") and line.endswith(")")):
            block.append(line)
    return blocks


def manual_options(lines):
    return sorted(set(re.findall(r"\\-\\-[a-z]+|\\-h\b|/\?", "\n".join(lines))))


def check(problems, condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        problems.append(what)


def differences(english, russian):
    return [f"      {n}: {e!r} / {r!r}" for n, (e, r) in enumerate(zip(english, russian)) if e != r]


def main():
    problems = []
    en, ru = read("README.md"), read("README.ru.md")
    check(problems, markdown_headings(en) == markdown_headings(ru),
          "the READMEs have the same headings, level by level")
    code_en, code_ru = markdown_code(en), markdown_code(ru)
    check(problems, len(code_en) > 0 and code_en == code_ru,
          f"the READMEs have the same {len(code_en)} code blocks, line for line")
    if code_en != code_ru:
        print("\n".join(differences(code_en, code_ru)))
    check(problems, any("](README.ru.md)" in line for line in en[:4])
          and any("](README.md)" in line for line in ru[:4]), "each README links the other at the top")
    words = english_words(prose(ru))
    check(problems, not words, "the Russian README is Russian outside code, links and names"
          + (f" (English: {', '.join(words)})" if words else ""))
    dashed = [line for line in ru if line.lstrip().startswith(("—", "–"))]
    check(problems, not dashed, "no line of the Russian README starts with a dash" +
          "".join(f"\n      {line}" for line in dashed))
    # A plain space before a dash lets a rendered line start with it.
    loose = [line for line in prose(ru).split("\n") if re.search(r"(^|[^\u00a0])[—–] ", line)
             and not line.lstrip().startswith(("—", "–"))]
    check(problems, not loose, "every dash of the Russian README follows a no-break space" +
          "".join(f"\n      {line}" for line in loose))
    ungrouped = [line for line in prose(ru).split("\n")
                 if re.search(r"(?<!\d)\d{5,}|\d \d{3}\b", line)]
    check(problems, not ungrouped, "the Russian README groups long numbers with no-break spaces" +
          "".join(f"\n      {line}" for line in ungrouped))
    straight = [line for line in prose(ru).split("\n") if '"' in line]
    check(problems, not straight, "the Russian README quotes with « »" +
          "".join(f"\n      {line}" for line in straight))

    en, ru = read("matchain.1.in"), read("matchain.ru.1.in")
    check(problems, len(manual_sections(en)) == len(manual_sections(ru)),
          f"the manual pages have the same number of sections ({len(manual_sections(en))})")
    check(problems, len(manual_code(en)) > 0 and manual_code(en) == manual_code(ru),
          f"the manual pages have the same {len(manual_code(en))} examples, line for line")
    if manual_code(en) != manual_code(ru):
        print("\n".join(differences(manual_code(en), manual_code(ru))))
    check(problems, manual_options(en) == manual_options(ru),
          f"the manual pages name the same options ({', '.join(manual_options(en))})")
    words = ruled_out()
    check(problems, len(words) > 0, f"the glossary rules out {len(words)} words")
    found = []
    for name in RUSSIAN_TEXTS:
        with open(os.path.join(ROOT, name), encoding="utf-8") as f:
            for n, line in enumerate(f.read().split("\n"), 1):
                found += [f"\n      {name}:{n}: «{word}»: {line.strip()}" for word in words
                          if re.search(r"\s+".join(map(re.escape, word.split())), line, re.I)]
    check(problems, not found, "every Russian text keeps to the glossary's terms" + "".join(found))
    print(f"{len(problems)} translation checks failed" if problems else "translation checks passed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

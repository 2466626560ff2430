#!/usr/bin/env python3
"""Writes the Debian files that are made from the project's own: the changelog in Debian's format
from CHANGELOG.md, and the machine-readable copyright file (DEP-5) from LICENSE.

    debian_files.py changelog VERSION   (DEBFULLNAME, DEBEMAIL, SOURCE_DATE_EPOCH from the environment)
    debian_files.py copyright

The newest entry is dated at the commit's time (SOURCE_DATE_EPOCH), older ones at their day."""

import calendar
import os
import re
import sys
import textwrap
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read(name):
    with open(os.path.join(ROOT, name), encoding="utf-8") as f:
        return f.read()


def sections(markdown):
    """(version, day, [paragraphs and items]) for every released version, newest first."""
    found = []
    for match in re.finditer(r"^## (\d+\.\d+\.\d+) \((\d{4}-\d{2}-\d{2})\)\n(.*?)(?=^## |\Z)", markdown,
                             re.M | re.S):
        version, day, body = match.groups()
        items, paragraph = [], []
        for line in body.splitlines() + [""]:
            line = line.strip()
            if line.startswith("- ") or not line or line.endswith(":"):
                if paragraph:
                    items.append(" ".join(paragraph))
                    paragraph = []
                if line.startswith("- "):
                    items.append(line[2:])
            else:
                paragraph.append(line)
        found.append((version, day, [item.replace("`", "") for item in items]))
    return found


def changelog(version):
    name, email = os.environ["DEBFULLNAME"], os.environ["DEBEMAIL"]
    entries = sections(read("CHANGELOG.md"))
    if not entries or entries[0][0] != version:
        sys.exit(f"CHANGELOG.md has no section for version {version} at its top")
    text = []
    for number, (entry_version, day, items) in enumerate(entries):
        stamp = int(os.environ["SOURCE_DATE_EPOCH"]) if number == 0 else \
            calendar.timegm(time.strptime(day, "%Y-%m-%d"))
        text.append(f"matchain ({entry_version}) unstable; urgency=medium\n")
        for item in items:
            text.append(textwrap.fill(item, 78, initial_indent="  * ", subsequent_indent="    "))
        date = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime(stamp))
        text.append(f"\n -- {name} <{email}>  {date}\n")
    return "\n".join(text)


def copyright_file():
    license_text = read("LICENSE")
    holder = re.search(r"^Copyright \(c\) (.+)$", license_text, re.M)[1]
    body = license_text.split(holder, 1)[1].strip()
    indented = "\n".join(" " + line if line else " ." for line in body.splitlines())
    return (f"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
            f"Upstream-Name: matchain\n\n"
            f"Files: *\nCopyright: {holder}\nLicense: MIT\n\n"
            f"License: MIT\n{indented}\n")


if __name__ == "__main__":
    if sys.argv[1:2] == ["changelog"] and len(sys.argv) == 3:
        sys.stdout.write(changelog(sys.argv[2]))
    elif sys.argv[1:] == ["copyright"]:
        sys.stdout.write(copyright_file())
    else:
        sys.exit(__doc__)

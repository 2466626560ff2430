#!/usr/bin/env python3
"""Writes the Debian files and fields that are made from the project's own: the changelog in
Debian's format from CHANGELOG.md; the machine-readable copyright file (DEP-5) from LICENSE and the
runtimes' licenses; the Installed-Size of a package tree as dpkg counts it; and the Built-Using
field for the static libraries that a compiler links into the program.

    debian_files.py changelog VERSION   (DEBFULLNAME, DEBEMAIL, SOURCE_DATE_EPOCH from the environment)
    debian_files.py copyright
    debian_files.py copyright-library   (libmatchain-dev's: matchain's own code alone)
    debian_files.py installed-size TREE
    debian_files.py built-using COMPILER

The newest changelog entry is dated at the commit's time (SOURCE_DATE_EPOCH), older ones at their
day."""

import calendar
import math
import os
import re
import subprocess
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


def as_field_text(text):
    """`text` as the lines of a control-file field: each indented, a blank line as " ."."""
    return "\n".join(" " + line if line.strip() else " ." for line in text.strip("\n").splitlines())


def wrapped(text):
    """`text`, paragraph by paragraph, filled to 76 columns."""
    return "\n\n".join(textwrap.fill(" ".join(p.split()), 76) for p in text.split("\n\n"))


# The statically linked runtimes: in DEP-5 the last Files stanza that matches a file is its own, so
# the program's stanza comes after "Files: *".
LGPL_NOTICE = """This library is free software; you can redistribute it and/or modify it under
the terms of the GNU Lesser General Public License as published by the Free Software Foundation;
either version 2.1 of the License, or (at your option) any later version.

This library is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without
even the implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU
Lesser General Public License for more details.

On Debian systems, the complete text of the GNU Lesser General Public License version 2.1 can be
found in "/usr/share/common-licenses/LGPL-2.1"."""
GPL_NOTICE = """GCC is free software; you can redistribute it and/or modify it under the terms of
the GNU General Public License as published by the Free Software Foundation; either version 3, or
(at your option) any later version.

GCC is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY; without even the
implied warranty of MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public
License for more details.

Under Section 7 of GPL version 3, you are granted additional permissions described in the GCC
Runtime Library Exception, version 3.1, as published by the Free Software Foundation; its full
text follows.

On Debian systems, the complete text of the GNU General Public License version 3 can be found in
"/usr/share/common-licenses/GPL-3"."""
PROGRAM_COMMENT = """The program is linked statically. Besides matchain's own code it holds parts
of the GNU C Library (glibc, LGPL-2.1+) and of GCC's libstdc++, libgcc and libgcc_eh (GPL-3+ with
the GCC Runtime Library Exception 3.1). The package's Built-Using field names their source
packages and versions.

The LGPL's right to relink the program with a changed library is met by the source: the complete
source of every matchain release is published with it, with the script that builds it
(scripts/release.sh). Building it against a changed glibc gives the same program linked with that
library."""


def copyright_file():
    license_text = read("LICENSE")
    holder = re.search(r"^Copyright \(c\) (.+)$", license_text, re.M)[1]
    body = license_text.split(holder, 1)[1].strip()
    exception = read("packaging/licenses/GCC-exception-3.1.txt")
    return (f"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
            f"Upstream-Name: matchain\n\n"
            f"Files: *\nCopyright: {holder}\nLicense: MIT\n\n"
            f"Files: usr/bin/matchain\n"
            f"Copyright: {holder}\n Free Software Foundation, Inc. and others\n"
            f"License: MIT and LGPL-2.1+ and GPL-3+ with GCC-exception-3.1 exception\n"
            f"Comment:\n{as_field_text(wrapped(PROGRAM_COMMENT))}\n\n"
            f"License: MIT\n{as_field_text(body)}\n\n"
            f"License: LGPL-2.1+\n{as_field_text(wrapped(LGPL_NOTICE))}\n\n"
            f"License: GPL-3+ with GCC-exception-3.1 exception\n{as_field_text(wrapped(GPL_NOTICE))}\n .\n"
            f"{as_field_text(exception)}\n")


def library_copyright_file():
    license_text = read("LICENSE")
    holder = re.search(r"^Copyright \(c\) (.+)$", license_text, re.M)[1]
    body = license_text.split(holder, 1)[1].strip()
    return (f"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
            f"Upstream-Name: matchain\n\n"
            f"Files: *\nCopyright: {holder}\nLicense: MIT\n\n"
            f"License: MIT\n{as_field_text(body)}\n")


def installed_size(tree):
    """The size in KiB that dpkg-gencontrol gives a package tree (deb-substvars(5)): every regular
    file and symbolic link rounded up to whole KiB, a hard link counted once, 1 KiB for every other
    object (a directory, the tree's own included); DEBIAN is not installed and not counted. Unlike
    du --apparent-size it does not depend on the filesystem's directory sizes."""
    total, seen = 0, set()
    for folder, folders, files in os.walk(tree):
        if folder == tree:
            folders[:] = [f for f in folders if f != "DEBIAN"]
        total += 1
        for name in files + [f for f in folders if os.path.islink(os.path.join(folder, f))]:
            info = os.lstat(os.path.join(folder, name))
            if (info.st_dev, info.st_ino) in seen:
                continue
            if info.st_nlink > 1:
                seen.add((info.st_dev, info.st_ino))
            total += math.ceil(info.st_size / 1024)
    return total


def built_using(compiler):
    """The Built-Using field for what `compiler` links statically into a C++ program: the source
    package and exact version, as dpkg-query reports them, of each library's package."""
    sources = set()
    for library in ("libc.a", "libstdc++.a", "libgcc.a", "libgcc_eh.a"):
        path = subprocess.run([compiler, f"-print-file-name={library}"], capture_output=True, text=True,
                              check=True).stdout.strip()
        for candidate in dict.fromkeys((os.path.normpath(path), os.path.realpath(path))):
            owner = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
            if owner.returncode == 0:
                break
        else:
            sys.exit(f"no package holds {library} ({path}), which {compiler} links")
        package = owner.stdout.split(":", 1)[0]
        sources.add(subprocess.run(["dpkg-query", "-W", "-f", "${source:Package} (= ${source:Version})",
                                    package], capture_output=True, text=True, check=True).stdout)
    return ", ".join(sorted(sources))


if __name__ == "__main__":
    if sys.argv[1:2] == ["changelog"] and len(sys.argv) == 3:
        sys.stdout.write(changelog(sys.argv[2]))
    elif sys.argv[1:] == ["copyright"]:
        sys.stdout.write(copyright_file())
    elif sys.argv[1:] == ["copyright-library"]:
        sys.stdout.write(library_copyright_file())
    elif sys.argv[1:2] == ["installed-size"] and len(sys.argv) == 3:
        print(installed_size(sys.argv[2]))
    elif sys.argv[1:2] == ["built-using"] and len(sys.argv) == 3:
        print(built_using(sys.argv[2]))
    else:
        sys.exit(__doc__)

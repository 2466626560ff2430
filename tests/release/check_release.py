#!/usr/bin/env python3
"""Checks what ships, as scripts/release.sh left it in dist/: the files are there and match
SHA256SUMS; every archive unpacks, holds the license, and its program runs the example (the Windows
ones under wine, the ARM ones under qemu) to the expected 266 bytes and answers --version and
--help; the manual page renders; every .deb unpacks, has the right control fields, passes lintian,
has a changelog that dpkg-parsechangelog reads, and runs; every matchain.exe carries the project's
version and its manifest; and a second release built from a copy of the tree in another folder
gives the same SHA256SUMS.

    tests/release/check_release.py
"""

import gzip
import hashlib
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DIST = os.path.join(ROOT, "dist")
sys.path[:0] = [os.path.join(ROOT, "tests"), os.path.join(ROOT, "tests", "e2e")]
from expected import EXAMPLE_REPORT  # noqa: E402
import wine_session  # noqa: E402

VERSION = re.search(r"project\(matchain VERSION (\d+)\.(\d+)\.(\d+)",
                    open(os.path.join(ROOT, "CMakeLists.txt")).read()).groups()
VERSION_TEXT = ".".join(VERSION)
# Archive platform: how its program runs here.
# The 32-bit ARM program runs as the Pi Zero's core, the oldest it is built for.
PI_ZERO = "qemu-arm-static -cpu arm1176"
ARCHIVES = {"windows-x86_64": "wine", "windows-x86": "wine", "linux-x86_64": None,
            "linux-aarch64": "qemu-aarch64-static", "linux-arm": PI_ZERO}
DEBS = {"amd64": None, "arm64": "qemu-aarch64-static", "armhf": PI_ZERO, "armel": PI_ZERO}
MAINTAINER = f"{os.environ.get('DEBFULLNAME')} <{os.environ.get('DEBEMAIL')}>"
LICENSE = open(os.path.join(ROOT, "LICENSE"), "rb").read()
# Windows 7, 8, 8.1, 10 and 11.
SUPPORTED_OS = ["35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
                "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"]


class Checks:
    def __init__(self):
        self.problems = []
        self.wine_env = None

    def expect(self, condition, what):
        print(("ok   " if condition else "FAIL ") + what)
        if not condition:
            self.problems.append(what)

    def run(self, program, folder, emulator, args=()):
        """Runs `program` in `folder` with `args` and Enter on standard input."""
        command = (shlex.split(emulator) if emulator else []) + [program, *args]
        env = self.wine() if emulator == "wine" else None
        for attempt in (1, 2):  # one more start when wine itself failed to start it, no more
            result = subprocess.run(command, cwd=folder, env=env, input=b"\n", capture_output=True,
                                    timeout=120)
            if emulator != "wine" or not wine_session.failed_to_start(result.stdout + result.stderr):
                return result
            print("note: wine failed to start the program; starting it once more")
        return result

    def check_program(self, program, folder, emulator, what):
        """Runs the example in `folder` (which holds the shipped mat.txt) and asks the options."""
        result = self.run(program, folder, emulator)
        self.expect(result.stdout == EXAMPLE_REPORT and result.stderr == b"" and result.returncode == 0,
                    f"{what} runs the shipped example to the expected bytes")
        end = "\r\n" if emulator == "wine" else "\n"
        version = self.run(program, folder, emulator, ["--version"])
        self.expect(version.stdout == f"matchain {VERSION_TEXT}{end}".encode() and version.returncode == 0,
                    f"{what} answers --version with {VERSION_TEXT}")
        help_text = self.run(program, folder, emulator, ["--help"])
        self.expect(help_text.stdout.startswith(b"Usage: matchain") and help_text.returncode == 0,
                    f"{what} answers --help with exit code 0")

    def wine(self):
        if self.wine_env is None:
            os.environ["WINEPREFIX"] = os.path.join(ROOT, "build", "release", "wineprefix")
            exe = os.path.join(ROOT, "build", "release", "windows", "matchain.exe")
            self.wine_env = wine_session.start(exe)
        return self.wine_env


def file_names():
    names = [f"matchain-{VERSION_TEXT}-{p}.{'zip' if p.startswith('windows') else 'tar.gz'}"
             for p in ARCHIVES] + [f"matchain-{VERSION_TEXT}-web.zip"]
    return names + [f"matchain_{VERSION_TEXT}_{a}.deb" for a in DEBS]


def check_sums(checks):
    names = file_names()
    checks.expect(sorted(os.listdir(DIST)) == sorted(names + ["SHA256SUMS"]),
                  f"dist/ holds exactly the {len(names)} release files and SHA256SUMS")
    listed = {}
    for line in open(os.path.join(DIST, "SHA256SUMS")):
        digest, name = line.split()
        listed[name] = digest
    actual = {n: hashlib.sha256(open(os.path.join(DIST, n), "rb").read()).hexdigest() for n in names}
    checks.expect(listed == actual, "SHA256SUMS lists every file with its digest")


def version_resource(exe):
    """(file version, product version, FileVersion string, ProductVersion string) of a PE file."""
    data = open(exe, "rb").read()
    at = data.index(struct.pack("<I", 0xFEEF04BD))  # VS_FIXEDFILEINFO
    _, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", data, at)
    unpack = lambda ms, ls: (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)  # noqa: E731

    def string(key):
        match = re.search(re.escape(key.encode("utf-16-le")) + rb"\x00\x00(?:\x00\x00)*((?:[^\x00]\x00)+)",
                          data)
        return match.group(1).decode("utf-16-le") if match else None

    return (unpack(file_ms, file_ls), unpack(product_ms, product_ls), string("FileVersion"),
            string("ProductVersion"))


def check_windows_metadata(checks, exe, platform):
    file_version, product_version, file_text, product_text = version_resource(exe)
    numbers = tuple(int(v) for v in VERSION) + (0,)
    checks.expect(file_version == numbers and product_version == numbers
                  and file_text == VERSION_TEXT and product_text == VERSION_TEXT,
                  f"{platform}: the version resource holds {VERSION_TEXT}")
    data = open(exe, "rb").read()
    manifest = data[data.index(b"<assembly"):data.index(b"</assembly>")]
    checks.expect(b'level="asInvoker"' in manifest and b"activeCodePage" not in manifest
                  and all(i.encode() in manifest for i in SUPPORTED_OS),
                  f"{platform}: the manifest runs it as the invoking user on Windows 7 to 11 and "
                  "leaves the code page alone")


def check_manual(checks, page, what):
    result = subprocess.run(["man", "-l", page], capture_output=True, text=True,
                            env=dict(os.environ, MANPAGER="cat", MANWIDTH="80", LC_ALL="C.UTF-8"))
    checks.expect(result.returncode == 0 and
                  "matchain - order in which to multiply a chain of nine matrices" in result.stdout,
                  f"{what}: man -l shows the manual page's NAME line")


def check_archives(checks, scratch):
    for platform, emulator in ARCHIVES.items():
        windows = platform.startswith("windows")
        name = f"matchain-{VERSION_TEXT}-{platform}"
        archive = os.path.join(DIST, name + (".zip" if windows else ".tar.gz"))
        target = os.path.join(scratch, platform)
        if windows:
            with zipfile.ZipFile(archive) as z:
                z.extractall(target)
            folder = os.path.join(target, name)
            checks.expect(sorted(os.listdir(folder)) == ["LICENSE.txt", "README.md", "mat.txt",
                                                         "matchain.exe"],
                          f"{platform}: the archive holds matchain.exe, README.md, mat.txt and the "
                          "license side by side")
            license_file = os.path.join(folder, "LICENSE.txt")
            program = os.path.join(folder, "matchain.exe")
            check_windows_metadata(checks, program, platform)
        else:
            with tarfile.open(archive) as t:
                t.extractall(target)
            folder = os.path.join(target, name, "share", "doc", "matchain")
            checks.expect(sorted(os.listdir(folder)) == ["LICENSE", "README.md", "mat.txt"],
                          f"{platform}: share/doc/matchain holds the license, README.md and mat.txt")
            license_file = os.path.join(folder, "LICENSE")
            program = os.path.join(target, name, "bin", "matchain")
            check_manual(checks, os.path.join(target, name, "share", "man", "man1", "matchain.1"),
                         platform)
        checks.expect(open(license_file, "rb").read() == LICENSE, f"{platform}: the license is LICENSE")
        checks.check_program(program, folder, emulator, f"{platform}: the unpacked program")


def check_debs(checks, scratch):
    for architecture, emulator in DEBS.items():
        deb = os.path.join(DIST, f"matchain_{VERSION_TEXT}_{architecture}.deb")
        fields = {}
        for field in ("Package", "Version", "Architecture", "Maintainer", "Description", "Depends",
                      "Pre-Depends", "Installed-Size"):
            fields[field] = subprocess.run(["dpkg-deb", "-f", deb, field], capture_output=True,
                                           text=True).stdout.strip()
        checks.expect(fields["Package"] == "matchain" and fields["Version"] == VERSION_TEXT
                      and fields["Architecture"] == architecture
                      and fields["Maintainer"] == MAINTAINER and fields["Description"]
                      and fields["Installed-Size"].isdigit()
                      and not fields["Depends"] and not fields["Pre-Depends"],
                      f"{architecture}.deb: its package, version, architecture, maintainer (the one "
                      "who built it), installed size and description, and no dependencies")
        if checks.problems and checks.problems[-1].startswith(f"{architecture}.deb: its"):
            print(f"      the fields: {fields}")
        lintian = subprocess.run(["lintian", "-I", "--pedantic", deb], capture_output=True, text=True)
        tags = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
        for tag in tags:
            print("      lintian: " + tag)
        checks.expect(not any(tag[:2] in ("E:", "W:") for tag in tags),
                      f"{architecture}.deb: lintian reports no error and no warning")
        target = os.path.join(scratch, "deb-" + architecture)
        subprocess.run(["dpkg-deb", "-x", deb, target], check=True)
        doc = os.path.join(target, "usr", "share", "doc", "matchain")
        checks.expect(sorted(os.listdir(doc)) == ["README.md", "changelog.gz", "copyright", "examples"]
                      and os.listdir(os.path.join(doc, "examples")) == ["mat.txt"],
                      f"{architecture}.deb: installs the documentation in /usr/share/doc/matchain")
        copyright_text = open(os.path.join(doc, "copyright"), "rb").read()
        checks.expect(copyright_text.startswith(b"Format: https://www.debian.org/doc/packaging-manuals/"
                                                b"copyright-format/1.0/") and b"License: MIT" in copyright_text,
                      f"{architecture}.deb: the copyright file gives the MIT license")
        changelog = os.path.join(scratch, f"changelog-{architecture}")
        with gzip.open(os.path.join(doc, "changelog.gz")) as packed, open(changelog, "wb") as plain:
            plain.write(packed.read())
        parsed = subprocess.run(["dpkg-parsechangelog", "-l", changelog, "-S", "Version"],
                                capture_output=True, text=True)
        checks.expect(parsed.returncode == 0 and parsed.stdout.strip() == VERSION_TEXT,
                      f"{architecture}.deb: dpkg-parsechangelog reads the changelog at version {VERSION_TEXT}")
        page = os.path.join(target, "usr", "share", "man", "man1", "matchain.1.gz")
        check_manual(checks, page, f"{architecture}.deb")
        checks.check_program(os.path.join(target, "usr", "bin", "matchain"),
                             os.path.join(doc, "examples"), emulator, f"{architecture}.deb: /usr/bin/matchain")


def check_web(checks, scratch):
    """Unpacks the page and runs it in chromium, against the unpacked Linux program."""
    name = f"matchain-{VERSION_TEXT}-web"
    target = os.path.join(scratch, "web")
    with zipfile.ZipFile(os.path.join(DIST, name + ".zip")) as z:
        z.extractall(target)
    folder = os.path.join(target, name)
    checks.expect(sorted(os.listdir(folder)) == ["LICENSE.txt", "README.md", "index.html", "matchain.js"],
                  "web: the archive holds index.html, its script, README.md and the license")
    checks.expect(open(os.path.join(folder, "LICENSE.txt"), "rb").read() == LICENSE,
                  "web: the license is LICENSE")
    native = os.path.join(scratch, "linux-x86_64", f"matchain-{VERSION_TEXT}-linux-x86_64", "bin", "matchain")
    result = subprocess.run(["node", os.path.join(ROOT, "web", "test", "page.test.mjs"),
                             os.path.join(folder, "index.html"), native], capture_output=True, text=True)
    print("      " + result.stdout.strip().replace("\n", "\n      "))
    checks.expect(result.returncode == 0, "web: the unpacked page runs in chromium, opened from the file")


def check_reproducible(checks, scratch):
    """Builds the release again from a copy of the tree in another folder."""
    copy = os.path.join(scratch, "another-folder")
    os.mkdir(copy)
    files = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT,
                           capture_output=True, check=True).stdout.split(b"\0")
    for name in filter(None, files):
        name = os.fsdecode(name)
        if os.path.isfile(os.path.join(ROOT, name)):
            os.makedirs(os.path.dirname(os.path.join(copy, name)), exist_ok=True)
            shutil.copy2(os.path.join(ROOT, name), os.path.join(copy, name))
    epoch = subprocess.run(["git", "log", "-1", "--format=%ct"], cwd=ROOT, capture_output=True,
                           text=True, check=True).stdout.strip()
    subprocess.run([os.path.join(copy, "scripts", "release.sh")], cwd=copy, check=True,
                   env=dict(os.environ, SOURCE_DATE_EPOCH=os.environ.get("SOURCE_DATE_EPOCH", epoch)),
                   stdout=subprocess.DEVNULL)
    same = open(os.path.join(DIST, "SHA256SUMS")).read() == \
        open(os.path.join(copy, "dist", "SHA256SUMS")).read()
    checks.expect(same, "a second release, built in another folder, has the same SHA256SUMS")


def main():
    checks = Checks()
    scratch = tempfile.mkdtemp(prefix="matchain-release-")
    try:
        check_sums(checks)
        check_archives(checks, scratch)
        check_debs(checks, scratch)
        check_web(checks, scratch)
        check_reproducible(checks, scratch)
    finally:
        if checks.wine_env:
            wine_session.stop(checks.wine_env)
        shutil.rmtree(scratch)
    print(f"{len(checks.problems)} release checks failed" if checks.problems else "release checks passed")
    return 1 if checks.problems else 0


if __name__ == "__main__":
    sys.exit(main())

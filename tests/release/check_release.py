#!/usr/bin/env python3
"""Checks what ships, as scripts/release.sh left it in dist/: the files are there and match
SHA256SUMS; every archive unpacks, holds the license, the user's README in English and in Russian
and the notices of what its program holds, and its program runs the example (the Windows ones
under wine, the ARM ones under qemu) to the expected 266 bytes and answers --version and --help,
the help in English and, under a Russian locale, in Russian, in lines that fit an 80-column
console; the Windows documents have CR LF line ends; the manual page renders in English and in
Russian, and man finds the Russian one by the language; every
.deb unpacks, has the right control fields (Installed-Size as dpkg counts it, Built-Using with the
installed libraries' sources), passes lintian with no tag, has a copyright file whose program
stanza names every runtime's license, a changelog that dpkg-parsechangelog reads, and runs; each
libmatchain-dev .deb passes lintian, holds the library's files where Debian puts them, and a program
builds against it; the sdist holds every source the wheel compiles and installs offline; each
wheel (x86-64 and ARM64) carries the lowest manylinux tag that its native module's symbol
versions and libraries allow, no higher than manylinux_2_28, and its metadata; the x86-64 one
installs into a fresh venv and orders a chain, the ARM64 one does so under qemu; every
matchain.exe carries the project's version and its manifest; and a second release built from a
copy of the tree on another filesystem (tmpfs, where /dev/shm is one) is the same to the byte.

    tests/release/check_release.py
"""

import fnmatch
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
from expected import EXAMPLE_REPORT, version_lines  # noqa: E402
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
# The C++ library's .debs, with the multiarch folder of each.
DEV_DEBS = {"amd64": "x86_64-linux-gnu", "arm64": "aarch64-linux-gnu"}
# The Python module, for Debian's Python.
PYTHON = "/usr/bin/python3"
SDIST = f"matchain-{VERSION_TEXT}.tar.gz"
CPYTHON = subprocess.run([PYTHON, "-c", "import sys; print(f'cp{sys.version_info[0]}{sys.version_info[1]}')"],
                         capture_output=True, text=True, check=True).stdout.strip()
# The wheels, one a machine, named by their tags: a manylinux tag no higher than manylinux_2_28,
# and its older alias where it has one.
WHEEL_MACHINES = ("x86_64", "aarch64")
WHEEL_NAME = re.compile(rf"matchain-{re.escape(VERSION_TEXT)}-{CPYTHON}-{CPYTHON}-(manylinux_(\d+)_(\d+)_"
                        r"(x86_64|aarch64))((?:\.manylinux\w+)?)\.whl")
WHEEL_HIGHEST = (2, 28)
WHEEL_SUFFIX = subprocess.run([PYTHON, "-c", "import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX'))"],
                              capture_output=True, text=True, check=True).stdout.strip()
MAINTAINER = f"{os.environ.get('DEBFULLNAME')} <{os.environ.get('DEBEMAIL')}>"
LICENSE = open(os.path.join(ROOT, "LICENSE"), "rb").read()
README = open(os.path.join(ROOT, "doc", "README.md"), "rb").read()  # the user's, not the repository's
README_RU = open(os.path.join(ROOT, "doc", "README.ru.md"), "rb").read()
# The NAME line of each manual page.
MANUAL_NAME = {"en": "matchain - order in which to multiply a chain of matrices of any length",
               "ru": "matchain - порядок умножения цепочки матриц любой длины"}
# The locales under which the programs answer: one whose messages are English, one Russian.
ENGLISH_LOCALE = "C"
RUSSIAN_LOCALE = "ru_RU.UTF-8"
# What each program holds besides its own code, as its notices must name it.
NOTICED = {"linux": [b"glibc", b"LGPL", b"libstdc++", b"libgcc", b"GCC RUNTIME LIBRARY EXCEPTION",
                     b"GNU LESSER GENERAL PUBLIC LICENSE"],
           "windows": [b"mingw-w64", b"winpthreads", b"libstdc++", b"libgcc", b"ZPL",
                       b"GCC RUNTIME LIBRARY EXCEPTION"],
           "web": [b"wasi-libc", b"musl", b"libc++", b"browser_wasi_shim", b"LLVM Exceptions"]}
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

    def run(self, program, folder, emulator, args=(), locale=ENGLISH_LOCALE):
        """Runs `program` in `folder` with `args`, LC_ALL=`locale` and Enter on standard input."""
        command = (shlex.split(emulator) if emulator else []) + [program, *args]
        env = dict(self.wine() if emulator == "wine" else os.environ, LC_ALL=locale)
        env.pop("LANGUAGE", None)  # it would choose the help's language over the locale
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
        self.expect(version.stdout == "".join(line + end for line in version_lines(VERSION_TEXT)).encode()
                    and version.returncode == 0,
                    f"{what} answers --version with {VERSION_TEXT}, its copyright and its license")
        # Redirected, a Russian help is UTF-8 on Linux and code page 866 under a Russian wine.
        for locale, usage, encoding in ((ENGLISH_LOCALE, "Usage: matchain", "ascii"),
                                        (RUSSIAN_LOCALE, "Использование: matchain",
                                         "cp866" if emulator == "wine" else "utf-8")):
            help_text = self.run(program, folder, emulator, ["--help"], locale)
            text = help_text.stdout.decode(encoding, "replace")
            lines = text.split(end)
            self.expect(text.startswith(usage) and help_text.returncode == 0 and "\ufffd" not in text
                        and text.endswith(end) and all(len(line) < 80 for line in lines),
                        f"{what} answers --help under {locale} with \"{usage}\" and exit code 0, "
                        "every line within an 80-column console")

    def wine(self):
        if self.wine_env is None:
            os.environ["WINEPREFIX"] = os.path.join(ROOT, "build", "release", "wineprefix")
            exe = os.path.join(ROOT, "build", "release", "windows", "matchain.exe")
            self.wine_env = wine_session.start(exe)
        return self.wine_env


def wheels():
    """The release's wheel for each machine, by the name it has in dist/ (or the name it lacks)."""
    found = {m: f"matchain-{VERSION_TEXT}-{CPYTHON}-{CPYTHON}-manylinux_..._{m}.whl" for m in WHEEL_MACHINES}
    for name in os.listdir(DIST):
        match = WHEEL_NAME.fullmatch(name)
        if match:
            found[match.group(4)] = name
    return found


def file_names():
    names = [f"matchain-{VERSION_TEXT}-{p}.{'zip' if p.startswith('windows') else 'tar.gz'}"
             for p in ARCHIVES] + [f"matchain-{VERSION_TEXT}-web.zip", SDIST] + list(wheels().values())
    return (names + [f"matchain_{VERSION_TEXT}_{a}.deb" for a in DEBS]
            + [f"libmatchain-dev_{VERSION_TEXT}_{a}.deb" for a in DEV_DEBS])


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
    # The COFF header follows "PE\0\0": its machine (0x14C i386, 0x8664 x86-64), and 18 bytes on
    # its characteristics, of which 0x20 gives a 32-bit program the 4 GiB of 64-bit Windows.
    header = int.from_bytes(data[0x3C:0x40], "little")
    machine = int.from_bytes(data[header + 4:header + 6], "little")
    characteristics = int.from_bytes(data[header + 22:header + 24], "little")
    checks.expect(data[header:header + 4] == b"PE\0\0" and characteristics & 0x20,
                  f"{platform}: the program is large-address-aware (machine {machine:#x})")
    manifest = data[data.index(b"<assembly"):data.index(b"</assembly>")]
    checks.expect(b'level="asInvoker"' in manifest and b"activeCodePage" not in manifest
                  and all(i.encode() in manifest for i in SUPPORTED_OS),
                  f"{platform}: the manifest runs it as the invoking user on Windows 7 to 11 and "
                  "leaves the code page alone")


def check_manual(checks, pages, what):
    """The manual pages in the tree `pages` (share/man): each renders with its NAME line, and
    `man -L ru` finds the Russian one there."""
    env = dict(os.environ, MANPAGER="cat", MANWIDTH="80", LC_ALL="C.UTF-8", MANPATH=pages)
    for language, page in (("en", "man1/matchain.1"), ("ru", "ru/man1/matchain.1")):
        found = [name for name in (page, page + ".gz") if os.path.isfile(os.path.join(pages, name))]
        result = subprocess.run(["man", "-l", os.path.join(pages, (found or [page])[0])],
                                capture_output=True, text=True, env=env)
        checks.expect(result.returncode == 0 and MANUAL_NAME[language] in result.stdout,
                      f"{what}: man -l shows the NAME line of {page}")
    result = subprocess.run(["man", "-L", "ru", "matchain"], capture_output=True, text=True, env=env)
    checks.expect(result.returncode == 0 and MANUAL_NAME["ru"] in result.stdout,
                  f"{what}: man -L ru shows the Russian manual page")


def check_notices(checks, text, kind, what):
    missing = [name.decode() for name in NOTICED[kind] if name not in text]
    checks.expect(not missing, f"{what}: THIRD-PARTY-NOTICES.txt names what the program holds and "
                  f"its licenses{' (missing: ' + ', '.join(missing) + ')' if missing else ''}")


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
            checks.expect(sorted(os.listdir(folder)) == ["LICENSE.txt", "README.ru.txt", "README.txt",
                                                         "THIRD-PARTY-NOTICES.txt", "mat.txt",
                                                         "matchain.exe"],
                          f"{platform}: the archive holds matchain.exe, README.txt, README.ru.txt, "
                          "mat.txt, the license and the notices side by side")
            documents = {n: open(os.path.join(folder, n), "rb").read()
                         for n in ("LICENSE.txt", "README.txt", "README.ru.txt", "THIRD-PARTY-NOTICES.txt")}
            checks.expect(all(b"\n" not in text.replace(b"\r\n", b"") and b"\r\n" in text
                              for text in documents.values())
                          and documents["README.txt"] == b"\xEF\xBB\xBF" + README.replace(b"\n", b"\r\n")
                          and documents["README.ru.txt"] == b"\xEF\xBB\xBF" + README_RU.replace(b"\n", b"\r\n")
                          and documents["LICENSE.txt"] == LICENSE.replace(b"\n", b"\r\n"),
                          f"{platform}: README.txt and README.ru.txt are the user's README in English "
                          "and in Russian (marked as UTF-8), and they, the license and the notices have "
                          "CR LF line ends")
            check_notices(checks, documents["THIRD-PARTY-NOTICES.txt"], "windows", platform)
            license_text = documents["LICENSE.txt"].replace(b"\r\n", b"\n")
            program = os.path.join(folder, "matchain.exe")
            check_windows_metadata(checks, program, platform)
        else:
            with tarfile.open(archive) as t:
                t.extractall(target)
            folder = os.path.join(target, name, "share", "doc", "matchain")
            checks.expect(sorted(os.listdir(folder)) == ["LICENSE", "README.md", "README.ru.md",
                                                         "THIRD-PARTY-NOTICES.txt", "mat.txt"],
                          f"{platform}: share/doc/matchain holds the license, the notices, README.md, "
                          "README.ru.md and mat.txt")
            checks.expect(open(os.path.join(folder, "README.md"), "rb").read() == README
                          and open(os.path.join(folder, "README.ru.md"), "rb").read() == README_RU,
                          f"{platform}: README.md and README.ru.md are the user's README in English and "
                          "in Russian")
            check_notices(checks, open(os.path.join(folder, "THIRD-PARTY-NOTICES.txt"), "rb").read(),
                          "linux", platform)
            license_text = open(os.path.join(folder, "LICENSE"), "rb").read()
            program = os.path.join(target, name, "bin", "matchain")
            check_manual(checks, os.path.join(target, name, "share", "man"), platform)
        checks.expect(license_text == LICENSE, f"{platform}: the license is LICENSE")
        checks.check_program(program, folder, emulator, f"{platform}: the unpacked program")


def lintian_tags(deb):
    """The tags that lintian reports of `deb`, pedantic ones and information too, each printed."""
    lintian = subprocess.run(["lintian", "-I", "--pedantic", deb], capture_output=True, text=True)
    tags = [line for line in lintian.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:")]
    for tag in tags:
        print("      lintian: " + tag)
    return tags


def check_debs(checks, scratch):
    for architecture, emulator in DEBS.items():
        deb = os.path.join(DIST, f"matchain_{VERSION_TEXT}_{architecture}.deb")
        fields = {}
        for field in ("Package", "Version", "Architecture", "Maintainer", "Description", "Depends",
                      "Pre-Depends", "Installed-Size", "Built-Using"):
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
        checks.expect(fields["Installed-Size"] == str(dpkg_installed_size(deb)),
                      f"{architecture}.deb: Installed-Size is what dpkg counts for its files, "
                      "whatever the filesystem it was built on")
        check_built_using(checks, fields["Built-Using"], architecture)
        checks.expect(not lintian_tags(deb), f"{architecture}.deb: lintian reports no tag (the one override aside)")
        target = os.path.join(scratch, "deb-" + architecture)
        subprocess.run(["dpkg-deb", "-x", deb, target], check=True)
        doc = os.path.join(target, "usr", "share", "doc", "matchain")
        checks.expect(sorted(os.listdir(doc)) == ["README.md.gz", "README.ru.md.gz", "changelog.gz",
                                                  "copyright", "examples"]
                      and os.listdir(os.path.join(doc, "examples")) == ["mat.txt"],
                      f"{architecture}.deb: installs the documentation in /usr/share/doc/matchain")
        with gzip.open(os.path.join(doc, "README.md.gz")) as readme, \
                gzip.open(os.path.join(doc, "README.ru.md.gz")) as readme_ru:
            checks.expect(readme.read() == README and readme_ru.read() == README_RU,
                          f"{architecture}.deb: README.md.gz and README.ru.md.gz are the user's README "
                          "in English and in Russian")
        check_copyright(checks, open(os.path.join(doc, "copyright"), encoding="utf-8").read(), architecture)
        changelog = os.path.join(scratch, f"changelog-{architecture}")
        with gzip.open(os.path.join(doc, "changelog.gz")) as packed, open(changelog, "wb") as plain:
            plain.write(packed.read())
        parsed = subprocess.run(["dpkg-parsechangelog", "-l", changelog, "-S", "Version"],
                                capture_output=True, text=True)
        checks.expect(parsed.returncode == 0 and parsed.stdout.strip() == VERSION_TEXT,
                      f"{architecture}.deb: dpkg-parsechangelog reads the changelog at version {VERSION_TEXT}")
        check_manual(checks, os.path.join(target, "usr", "share", "man"), f"{architecture}.deb")
        checks.check_program(os.path.join(target, "usr", "bin", "matchain"),
                             os.path.join(doc, "examples"), emulator, f"{architecture}.deb: /usr/bin/matchain")


def check_dev_debs(checks, scratch):
    """libmatchain-dev: its fields, lintian silent, the files where Debian puts them, and (the
    amd64 one, unpacked anywhere) a program built against it by its CMake package."""
    for architecture, multiarch in DEV_DEBS.items():
        what = f"libmatchain-dev {architecture}.deb"
        deb = os.path.join(DIST, f"libmatchain-dev_{VERSION_TEXT}_{architecture}.deb")
        fields = {f: subprocess.run(["dpkg-deb", "-f", deb, f], capture_output=True, text=True).stdout.strip()
                  for f in ("Package", "Version", "Architecture", "Maintainer", "Multi-Arch", "Installed-Size")}
        checks.expect(fields == {"Package": "libmatchain-dev", "Version": VERSION_TEXT,
                                 "Architecture": architecture, "Maintainer": MAINTAINER,
                                 "Multi-Arch": "same", "Installed-Size": str(dpkg_installed_size(deb))},
                      f"{what}: its package, version, architecture, maintainer and installed size")
        checks.expect(not lintian_tags(deb), f"{what}: lintian reports no tag")
        target = os.path.join(scratch, "dev-deb-" + architecture)
        subprocess.run(["dpkg-deb", "-x", deb, target], check=True)
        files = sorted(os.path.relpath(os.path.join(folder, name), target)
                       for folder, _, names in os.walk(target) for name in names)
        lib = f"usr/lib/{multiarch}"
        wanted = ["usr/include/matchain/matchain.h", "usr/include/matchain/version.h",
                  f"{lib}/cmake/matchain/matchain-config-version.cmake",
                  f"{lib}/cmake/matchain/matchain-config.cmake",
                  f"{lib}/cmake/matchain/matchain-targets-release.cmake",
                  f"{lib}/cmake/matchain/matchain-targets.cmake", f"{lib}/libmatchain.a",
                  f"{lib}/pkgconfig/matchain.pc", "usr/share/doc/libmatchain-dev/changelog.gz",
                  "usr/share/doc/libmatchain-dev/copyright"]
        checks.expect(files == sorted(wanted), f"{what}: the header, library, CMake package, pkg-config "
                      f"file and documents where Debian puts them (holds {files})")
        with open(os.path.join(target, lib, "pkgconfig", "matchain.pc"), encoding="utf-8") as pc:
            checks.expect(pc.readline() == "prefix=/usr\n", f"{what}: matchain.pc names the prefix /usr")
        if architecture != "amd64":
            continue
        build = os.path.join(scratch, "consumer-build")
        consumer = subprocess.run(
            f"cmake -S {shlex.quote(os.path.join(ROOT, 'tests', 'consumer'))} -B {shlex.quote(build)} "
            f"-DCMAKE_PREFIX_PATH={shlex.quote(os.path.join(target, 'usr'))} -DCMAKE_BUILD_TYPE=Release "
            f">/dev/null && cmake --build {shlex.quote(build)} >/dev/null && "
            f"{shlex.quote(os.path.join(build, 'order_chain'))} 30 35 15 5 10 20 25",
            shell=True, capture_output=True, text=True)
        checks.expect(consumer.stdout == "15125 (M1(M2M3))((M4M5)M6) dp\n",
                      f"{what}: a program builds against it, unpacked anywhere, and runs "
                      f"({(consumer.stdout + consumer.stderr).strip()})")


def check_python(checks, scratch):
    """The sdist holds every source that the wheel compiles; the wheel installs with pip into a
    fresh venv (Debian's numpy seen through its system site packages) and orders a chain."""
    with tarfile.open(os.path.join(DIST, SDIST)) as sdist:
        members = sdist.getnames()
        top = f"matchain-{VERSION_TEXT}/"
        cmake = sdist.extractfile(top + "CMakeLists.txt").read().decode()
    sources = re.search(r"set\(MATCHAIN_LIBRARY_SOURCES\s+([^)]*)\)", cmake).group(1).split()
    needed = [top + f for f in sources + ["python/matchain/_matchain.cpp", "include/matchain/matchain.h",
                                          "setup.py", "pyproject.toml", "python/matchain/__init__.py"]]
    checks.expect(all(n in members for n in needed), f"{SDIST}: holds every source the wheel compiles")
    sys.path.insert(0, os.path.join(ROOT, "scripts"))
    import manylinux
    for machine, name in wheels().items():
        path, match = os.path.join(DIST, name), WHEEL_NAME.fullmatch(name)
        if not match:
            checks.expect(False, f"{name}: a wheel for {machine} with a manylinux tag")
            continue
        suffix = WHEEL_SUFFIX.replace("x86_64", machine)
        with zipfile.ZipFile(path) as wheel:
            names = sorted(wheel.namelist())
            module = os.path.join(scratch, f"{machine}{suffix}")
            with open(module, "wb") as native:
                native.write(wheel.read(f"matchain/_matchain{suffix}"))
            tags = re.findall(r"(?m)^Tag: (.*)$", wheel.read(f"matchain-{VERSION_TEXT}.dist-info/WHEEL").decode())
            metadata = wheel.read(f"matchain-{VERSION_TEXT}.dist-info/METADATA").decode()
        checks.expect([n for n in names if not n.startswith(f"matchain-{VERSION_TEXT}.dist-info/")] ==
                      ["matchain/__init__.py", "matchain/__init__.pyi", f"matchain/_matchain{suffix}",
                       "matchain/py.typed"], f"{name}: the package, its types and its native module ({names})")
        platforms = [match.group(1)] + [p for p in match.group(5).split(".") if p]
        checks.expect(tags == [f"{CPYTHON}-{CPYTHON}-{p}" for p in platforms],
                      f"{name}: its WHEEL names the tags of its file name ({tags})")
        # Every version and library that the module needs, against the tag's limits.
        tag = f"manylinux_{match.group(2)}_{match.group(3)}"
        entry = next((e for e in manylinux.POLICY if e[0] == tag), None)
        libraries, versions = manylinux.needs(module)
        wrong = ["no such tag in the policy"] if entry is None else manylinux.failures(
            entry, machine, libraries, versions)
        checks.expect(not wrong and (int(match.group(2)), int(match.group(3))) <= WHEEL_HIGHEST and
                      (entry[1] is None and len(platforms) == 1 or platforms[1:] == [f"{entry[1]}_{machine}"]),
                      f"{name}: no higher than manylinux_2_28, and its native module needs only what {tag} "
                      f"allows ({', '.join(sorted(libraries | versions))}{'; ' + '; '.join(wrong) if wrong else ''})")
        lower = [e[0] for e in manylinux.POLICY[:manylinux.POLICY.index(entry)]
                 if not manylinux.failures(e, machine, libraries, versions)] if entry else []
        checks.expect(not lower, f"{name}: {tag} is the lowest tag that its native module allows ({lower})")
        for field in ("Author: The matchain authors", "License: MIT", "Requires-Python: >=3.9",
                      "Requires-Dist: numpy", "Classifier: Typing :: Typed"):
            checks.expect(field in metadata.splitlines(), f"{name}: its metadata says {field!r}")
    script = ("import platform, matchain, numpy as np; b = matchain.order(np.array([30, 35, 15, 5, 10, 20, 25])); "
              "print(platform.machine(), b.count, b.bracketing, "
              "matchain.multi_dot([np.ones((2, 3)), np.ones((3, 4)), np.ones(4)]))")

    def installed_and_run(folder, *install):
        """pip installs `install` into a fresh venv in scratch/folder, which then runs the script."""
        venv = os.path.join(scratch, folder)
        return subprocess.run(
            f"{PYTHON} -m venv --system-site-packages {venv} && {venv}/bin/pip install -q --no-index "
            f"{' '.join(map(shlex.quote, install))} && cd / && {venv}/bin/python -c {shlex.quote(script)}",
            shell=True, capture_output=True, text=True)

    result = installed_and_run("venv", os.path.join(DIST, wheels()["x86_64"]))
    checks.expect(result.stdout == "x86_64 15125 (M1(M2M3))((M4M5)M6) [12. 12.]\n",
                  f"{wheels()['x86_64']}: pip installs it into a fresh venv, where it orders a chain and "
                  f"multiplies ({(result.stdout + result.stderr).strip()})")
    # The ARM64 one under qemu, with Debian's ARM64 Python and numpy unpacked into a root of their
    # own (as the release built it against them).
    arm_root = os.path.join(ROOT, "build", "arm64-python")
    unpacked = os.path.join(scratch, "aarch64-wheel")
    result = subprocess.run(
        f"{shlex.quote(os.path.join(ROOT, 'scripts', 'arm64-python.sh'))} {shlex.quote(arm_root)} && "
        f"{PYTHON} -m zipfile -e {shlex.quote(os.path.join(DIST, wheels()['aarch64']))} {unpacked} && cd / && "
        f"QEMU_LD_PREFIX={shlex.quote(arm_root)} PYTHONPATH={unpacked} qemu-aarch64-static "
        f"{shlex.quote(arm_root)}/usr/bin/python3 -c {shlex.quote(script)}",
        shell=True, capture_output=True, text=True)
    checks.expect(result.stdout == "aarch64 15125 (M1(M2M3))((M4M5)M6) [12. 12.]\n",
                  f"{wheels()['aarch64']}: under qemu, with Debian's ARM64 Python and numpy, it imports, "
                  f"orders a chain and multiplies ({(result.stdout + result.stderr).strip()})")
    # The sdist installs offline, as the README says: with the build tools that Debian's Python has.
    result = installed_and_run("sdist-venv", "--no-build-isolation", os.path.join(DIST, SDIST))
    checks.expect(result.stdout == "x86_64 15125 (M1(M2M3))((M4M5)M6) [12. 12.]\n",
                  f"{SDIST}: pip install --no-index --no-build-isolation builds and installs it "
                  f"({(result.stdout + result.stderr).strip()})")


def dpkg_installed_size(deb):
    """Installed-Size as dpkg-gencontrol counts it (deb-substvars(5)), from the package's own
    listing: every file rounded up to whole KiB, 1 KiB for every directory, the top one included."""
    total = 0
    for line in subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        mode, _, size = line.split()[:3]
        total += -(-int(size) // 1024) if mode[0] in "-l" else 1
    return total


def check_built_using(checks, field, architecture):
    """Built-Using names, at their installed versions, the sources of the static libraries: glibc
    and gcc-12 for the native program, the cross toolchains' for the others."""
    installed = set(subprocess.run(["dpkg-query", "-W", "-f", "${source:Package} (= ${source:Version})\n"],
                                   capture_output=True, text=True, check=True).stdout.splitlines())
    named = field.split(", ")
    sources = sorted(entry.split(" ")[0] for entry in named)
    wanted = ["gcc-12", "glibc"] if architecture == "amd64" else ["cross-toolchain-base", "gcc-12-cross"]
    checks.expect(sources == wanted and all(entry in installed for entry in named),
                  f"{architecture}.deb: Built-Using names {' and '.join(wanted)} at the installed "
                  f"versions ({field})")


def check_copyright(checks, text, architecture):
    """The stanza that covers the program (in DEP-5 the last whose Files match) names MIT and each
    runtime's license; LGPL-2.1 and GPL-3 by their common-licenses paths, the GCC Runtime Library
    Exception in full."""
    stanzas = [dict(re.findall(r"(?m)^([A-Za-z-]+):[ \t]*(.*(?:\n[ \t].*)*)", block))
               for block in text.strip().split("\n\n")]
    program = [st for st in stanzas
               if "Files" in st and any(fnmatch.fnmatchcase("usr/bin/matchain", pattern)
                                        for pattern in st["Files"].split())][-1]
    licenses = program.get("License", "").split("\n")[0]
    texts = {st["License"].split("\n")[0]: st["License"] for st in stanzas if "Files" not in st
             and "License" in st}
    exception = " ".join(open(os.path.join(ROOT, "packaging", "licenses", "GCC-exception-3.1.txt")).read().split())
    gpl = texts.get("GPL-3+ with GCC-exception-3.1 exception", "")
    checks.expect(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
                  and licenses == "MIT and LGPL-2.1+ and GPL-3+ with GCC-exception-3.1 exception"
                  and all(name in texts for name in ("MIT", "LGPL-2.1+"))
                  and "/usr/share/common-licenses/LGPL-2.1" in texts["LGPL-2.1+"]
                  and "/usr/share/common-licenses/GPL-3" in gpl
                  and exception in " ".join(line for line in gpl.split() if line != ".")
                  and "relink" in program.get("Comment", ""),
                  f"{architecture}.deb: the copyright file's stanza for the program names MIT, LGPL-2.1+ "
                  "and GPL-3+ with the GCC Runtime Library Exception, in full, and how relinking is met")


def check_web(checks, scratch):
    """Unpacks the page and runs it in chromium, against the unpacked Linux program."""
    name = f"matchain-{VERSION_TEXT}-web"
    target = os.path.join(scratch, "web")
    with zipfile.ZipFile(os.path.join(DIST, name + ".zip")) as z:
        z.extractall(target)
    folder = os.path.join(target, name)
    checks.expect(sorted(os.listdir(folder)) == ["LICENSE.txt", "README.md", "README.ru.md",
                                                 "THIRD-PARTY-NOTICES.txt", "index.html", "matchain.js"],
                  "web: the archive holds index.html, its script, README.md, README.ru.md, the license "
                  "and the notices")
    checks.expect(open(os.path.join(folder, "LICENSE.txt"), "rb").read() == LICENSE,
                  "web: the license is LICENSE")
    checks.expect(open(os.path.join(folder, "README.md"), "rb").read() == README
                  and open(os.path.join(folder, "README.ru.md"), "rb").read() == README_RU,
                  "web: README.md and README.ru.md are the user's README in English and in Russian")
    check_notices(checks, open(os.path.join(folder, "THIRD-PARTY-NOTICES.txt"), "rb").read(), "web", "web")
    native = os.path.join(scratch, "linux-x86_64", f"matchain-{VERSION_TEXT}-linux-x86_64", "bin", "matchain")
    result = subprocess.run(["node", os.path.join(ROOT, "web", "test", "page.test.mjs"),
                             os.path.join(folder, "index.html"), native], capture_output=True, text=True)
    print("      " + result.stdout.strip().replace("\n", "\n      "))
    checks.expect(result.returncode == 0, "web: the unpacked page runs in chromium, opened from the file")


def another_filesystem(scratch):
    """A new folder on a filesystem other than the tree's: tmpfs /dev/shm where there is one (its
    directories have other sizes than ext4's), else a folder in `scratch`."""
    shm = "/dev/shm"
    if os.path.isdir(shm) and os.access(shm, os.W_OK) and os.stat(shm).st_dev != os.stat(ROOT).st_dev:
        return tempfile.mkdtemp(prefix="matchain-release-", dir=shm)
    print("note: no /dev/shm on another filesystem; the second release is built in another folder only")
    return tempfile.mkdtemp(prefix="another-folder-", dir=scratch)


def check_reproducible(checks, scratch):
    """Builds the release again from a copy of the tree on another filesystem and compares every
    file, byte for byte."""
    place = another_filesystem(scratch)
    try:
        copy = os.path.join(place, "matchain")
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
        again = os.path.join(copy, "dist")
        names = sorted(set(os.listdir(DIST)) | set(os.listdir(again)))
        differ = [n for n in names if not (os.path.isfile(os.path.join(DIST, n))
                                           and os.path.isfile(os.path.join(again, n))
                                           and open(os.path.join(DIST, n), "rb").read()
                                           == open(os.path.join(again, n), "rb").read())]
        checks.expect(not differ, f"a second release, built on another filesystem ({place}), is the same "
                      f"to the byte, file by file{' (differ: ' + ', '.join(differ) + ')' if differ else ''}")
    finally:
        shutil.rmtree(place)


def main():
    checks = Checks()
    scratch = tempfile.mkdtemp(prefix="matchain-release-")
    try:
        check_sums(checks)
        check_archives(checks, scratch)
        check_debs(checks, scratch)
        check_dev_debs(checks, scratch)
        check_python(checks, scratch)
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

#!/usr/bin/python3
"""The manylinux tags of a Linux wheel's native module, from what it needs of the system: the
symbol versions it refers to (GLIBC_, GLIBCXX_, CXXABI_, GCC_) and the libraries it loads, held to
the published manylinux policy (PEP 600, the table that auditwheel applies).

    scripts/manylinux.py tag WHEEL ARCH OUT_DIR [MODULE]
        writes to OUT_DIR the wheel WHEEL for ARCH (x86_64 or aarch64), with its native module
        or with MODULE in its place, tagged with the lowest manylinux tag that the module allows
        (and the tag's older alias, for older pips); prints the new wheel's name
    scripts/manylinux.py needs MODULE
        prints what MODULE needs: its libraries and its highest version of each kind

The rewritten wheel keeps every other member as it was, its date and order included, so that it
is the same to the byte wherever it is made from the same files.
"""

import base64
import hashlib
import os
import re
import subprocess
import sys
import tempfile
import zipfile

# The policy's limits: per tag and machine, the highest version of each kind that a module may
# refer to, and the names of other versions that the tag allows (glibc and GCC define only the
# versions listed in the policy, so a version up to the highest is one that the policy lists).
# The tags past manylinux_2_31 are left out: a wheel of this project aims at manylinux_2_28 or
# lower, and the release's check refuses one past it.
_BASE_LIBRARIES = {"libatomic.so.1", "libgcc_s.so.1", "libstdc++.so.6", "libm.so.6", "libanl.so.1", "libdl.so.2",
                   "librt.so.1", "libc.so.6", "libnsl.so.1", "libutil.so.1", "libpthread.so.0", "libX11.so.6",
                   "libXext.so.6", "libXrender.so.1", "libICE.so.6", "libSM.so.6", "libGL.so.1",
                   "libgobject-2.0.so.0", "libgthread-2.0.so.0", "libglib-2.0.so.0", "libresolv.so.2", "libz.so.1"}
POLICY = [
    # (tag, alias, {machine: {kind: highest}}, other versions allowed, libraries)
    ("manylinux_2_5", "manylinux1",
     {"x86_64": {"GLIBC": "2.5", "CXXABI": "1.3.1", "GLIBCXX": "3.4.8", "GCC": "4.2.0"}},
     set(), _BASE_LIBRARIES),
    ("manylinux_2_12", "manylinux2010",
     {"x86_64": {"GLIBC": "2.12", "CXXABI": "1.3.3", "GLIBCXX": "3.4.13", "GCC": "4.3.0"}},
     set(), _BASE_LIBRARIES | {"libexpat.so.1"}),
    ("manylinux_2_17", "manylinux2014",
     {"x86_64": {"GLIBC": "2.17", "CXXABI": "1.3.7", "GLIBCXX": "3.4.19", "GCC": "4.8.0"},
      "aarch64": {"GLIBC": "2.18", "CXXABI": "1.3.7", "GLIBCXX": "3.4.19", "GCC": "4.7.0"}},
     {"CXXABI_TM_1"}, _BASE_LIBRARIES | {"libexpat.so.1"}),
    ("manylinux_2_24", None,
     {"x86_64": {"GLIBC": "2.24", "CXXABI": "1.3.10", "GLIBCXX": "3.4.22", "GCC": "4.8.0"},
      "aarch64": {"GLIBC": "2.24", "CXXABI": "1.3.10", "GLIBCXX": "3.4.22", "GCC": "4.7.0"}},
     {"CXXABI_TM_1", "CXXABI_FLOAT128"}, _BASE_LIBRARIES | {"libexpat.so.1"}),
    ("manylinux_2_27", None,
     {"x86_64": {"GLIBC": "2.27", "CXXABI": "1.3.11", "GLIBCXX": "3.4.24", "GCC": "7.0.0"},
      "aarch64": {"GLIBC": "2.27", "CXXABI": "1.3.11", "GLIBCXX": "3.4.24", "GCC": "7.0.0"}},
     {"CXXABI_TM_1", "CXXABI_FLOAT128"}, _BASE_LIBRARIES | {"libexpat.so.1", "libmvec.so.1"}),
    ("manylinux_2_28", None,
     {"x86_64": {"GLIBC": "2.28", "CXXABI": "1.3.11", "GLIBCXX": "3.4.24", "GCC": "7.0.0"},
      "aarch64": {"GLIBC": "2.28", "CXXABI": "1.3.11", "GLIBCXX": "3.4.24", "GCC": "7.0.0"}},
     {"CXXABI_TM_1", "CXXABI_FLOAT128"}, _BASE_LIBRARIES | {"libexpat.so.1", "libmvec.so.1"}),
    ("manylinux_2_31", None,
     {"x86_64": {"GLIBC": "2.31", "CXXABI": "1.3.12", "GLIBCXX": "3.4.28", "GCC": "7.0.0"},
      "aarch64": {"GLIBC": "2.31", "CXXABI": "1.3.12", "GLIBCXX": "3.4.28", "GCC": "7.0.0"}},
     {"CXXABI_TM_1", "CXXABI_FLOAT128"}, _BASE_LIBRARIES | {"libexpat.so.1", "libmvec.so.1"}),
]
KINDS = ("GLIBC", "GLIBCXX", "CXXABI", "GCC")


def version_key(text):
    return tuple(int(part) for part in text.split("."))


def needs(module):
    """(the libraries that `module` loads, the symbol versions it refers to), from readelf."""
    dynamic = subprocess.run(["readelf", "-dW", module], capture_output=True, text=True, check=True).stdout
    libraries = set(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic))
    symbols = subprocess.run(["readelf", "--dyn-syms", "-W", module], capture_output=True, text=True,
                             check=True).stdout
    # Undefined symbols carry their version after an @ (one @ for a reference): name@VERSION (n).
    versions = set(re.findall(r"\bUND\b\s+\S+@([A-Z]+_[0-9A-Za-z_.]+)", symbols))
    return libraries, versions


def failures(tag_entry, machine, libraries, versions):
    """Why a module with these needs does not meet a tag; empty when it does."""
    tag, _, limits, others, allowed = tag_entry
    if machine not in limits:
        return [f"{tag} has no {machine}"]
    wrong = [f"{library} is not a library that {tag} allows" for library in sorted(libraries - allowed)]
    for version in sorted(versions):
        kind, _, number = version.partition("_")
        if version in others:
            continue
        if kind not in KINDS or not re.fullmatch(r"[0-9.]+", number):
            wrong.append(f"{version} is not a version that {tag} allows")
        elif version_key(number) > version_key(limits[machine][kind]):
            wrong.append(f"{version} is past {tag}'s {kind}_{limits[machine][kind]}")
    return wrong


def lowest_tag(machine, libraries, versions):
    """The lowest policy entry that the needs meet, or None."""
    for entry in POLICY:
        if not failures(entry, machine, libraries, versions):
            return entry
    return None


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def tag_wheel(wheel, machine, out_dir, module=None):
    with zipfile.ZipFile(wheel) as source:
        infos = source.infolist()
        members = {info.filename: source.read(info) for info in infos}
    own = next(name for name in members if re.fullmatch(r"matchain/_matchain\..*\.so", name))
    if module is None:
        with tempfile.TemporaryDirectory() as scratch:
            module = os.path.join(scratch, os.path.basename(own))
            with open(module, "wb") as native:
                native.write(members[own])
            return tag_wheel(wheel, machine, out_dir, module)
    libraries, versions = needs(module)
    entry = lowest_tag(machine, libraries, versions)
    if entry is None:
        sys.exit(f"manylinux.py: {module} meets no manylinux tag: "
                 + "; ".join(failures(POLICY[-1], machine, libraries, versions)))
    tag, alias = entry[0], entry[1]
    platforms = [f"{tag}_{machine}"] + ([f"{alias}_{machine}"] if alias else [])
    with open(module, "rb") as native:
        native_bytes = native.read()
    suffix = os.path.basename(module)[len("_matchain"):]
    dist_info = next(name.split("/")[0] for name in members if name.endswith(".dist-info/WHEEL"))
    interpreter = os.path.basename(wheel).split("-")[2:4]
    tags = [f"{interpreter[0]}-{interpreter[1]}-{platform}" for platform in platforms]
    wheel_text = members[f"{dist_info}/WHEEL"].decode()
    wheel_text = re.sub(r"(?m)^Tag: .*\n", "", wheel_text).rstrip("\n") + "\n" + "".join(
        f"Tag: {t}\n" for t in tags) + "\n"
    renamed = {}
    for info in infos:
        name = info.filename
        if name == own:
            renamed[name] = (f"matchain/_matchain{suffix}", native_bytes)
        elif name == f"{dist_info}/WHEEL":
            renamed[name] = (name, wheel_text.encode())
        else:
            renamed[name] = (name, members[name])
    record_name = f"{dist_info}/RECORD"
    record = "".join(_record_line(new, data) + "\n" for old, (new, data) in renamed.items() if old != record_name)
    record += f"{record_name},,\n"
    renamed[record_name] = (record_name, record.encode())
    name = f"{'-'.join(os.path.basename(wheel).split('-')[:4])}-{'.'.join(platforms)}.whl"
    with zipfile.ZipFile(os.path.join(out_dir, name), "w") as target:
        for info in infos:
            new_name, data = renamed[info.filename]
            copy = zipfile.ZipInfo(new_name, info.date_time)
            copy.external_attr, copy.compress_type, copy.create_system = (
                info.external_attr, info.compress_type, info.create_system)
            target.writestr(copy, data)
    print(name)


def main():
    if len(sys.argv) in (5, 6) and sys.argv[1] == "tag":
        tag_wheel(*sys.argv[2:])
    elif len(sys.argv) == 3 and sys.argv[1] == "needs":
        libraries, versions = needs(sys.argv[2])
        highest = {}
        for version in versions:
            kind, _, number = version.partition("_")
            if re.fullmatch(r"[0-9.]+", number) and (kind not in highest or
                                                      version_key(number) > version_key(highest[kind])):
                highest[kind] = number
        print(" ".join(sorted(libraries)), " ".join(f"{k}_{v}" for k, v in sorted(highest.items())))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()

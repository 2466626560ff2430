#!/usr/bin/env python3
"""Installs the build tree's library into a scratch folder, moves the installed tree elsewhere,
and there builds and runs a small program against it alone: once with its CMake package, once with
its pkg-config file."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTBOOK = ["30", "35", "15", "5", "10", "20", "25"]
EXPECTED = "15125 (M1(M2M3))((M4M5)M6) dp\n"


def run(*command, **kwargs):
    return subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, stdin=subprocess.DEVNULL, **kwargs).stdout


def check(program):
    out = run(program, *TEXTBOOK)
    if out != EXPECTED:
        sys.exit(f"{program} printed {out!r}, not {EXPECTED!r}")
    failed = subprocess.run([program, "7"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if failed.returncode != 1 or failed.stderr != "107 a chain needs at least two dimensions\n":
        sys.exit(f"{program} 7: exit {failed.returncode}, {failed.stderr!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the configured and built project")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--compiler", default="c++")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        installed = os.path.join(scratch, "installed")
        run(args.cmake, "--install", args.build, "--prefix", installed)
        tree = os.path.join(scratch, "moved", "elsewhere")
        os.makedirs(os.path.dirname(tree))
        shutil.move(installed, tree)  # both files must find the tree from where it lies now

        source = os.path.join(scratch, "consumer")
        shutil.copytree(HERE, source, ignore=shutil.ignore_patterns("*.py"))
        build = os.path.join(scratch, "consumer-build")
        run(args.cmake, "-S", source, "-B", build, f"-DCMAKE_PREFIX_PATH={tree}",
            f"-DCMAKE_CXX_COMPILER={args.compiler}", "-DCMAKE_BUILD_TYPE=Release")
        run(args.cmake, "--build", build)
        check(os.path.join(build, "order_chain"))

        pc_files = [os.path.join(root, name) for root, _, names in os.walk(tree)
                    for name in names if name == "matchain.pc"]
        if len(pc_files) != 1:
            sys.exit(f"matchain.pc installed {len(pc_files)} times")
        env = dict(os.environ, PKG_CONFIG_PATH=os.path.dirname(pc_files[0]))
        flags = run("pkg-config", "--cflags", "--libs", "matchain", env=env).split()
        if any(scratch not in os.path.realpath(f.lstrip("-IL")) for f in flags if f[:2] in ("-I", "-L")):
            sys.exit(f"pkg-config's paths leave the tree: {flags}")
        program = os.path.join(scratch, "by-pkg-config")
        run(args.compiler, "-std=c++20", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
            os.path.join(source, "main.cpp"), "-o", program, *flags)
        check(program)
    print("the installed library builds and runs a program by its CMake package and by pkg-config")


if __name__ == "__main__":
    main()

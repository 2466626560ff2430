#!/usr/bin/env python3
"""Installs the build tree's library into a scratch folder, moves the installed tree elsewhere,
and there builds and runs a small program against it alone: once with its CMake package, once with
its pkg-config file, and once as a plugin (a shared object with the archive linked in) that a
program loads by dlopen. Then a project of someone else's takes matchain's tree by
add_subdirectory and by FetchContent of a clone, on a machine without GoogleTest as far as CMake
can see: it builds no more of matchain than the library, lists none of matchain's tests and
installs none of its files."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# The library's sources: a parent builds these of matchain's and nothing more.
LIBRARY_OBJECTS = 7
TEXTBOOK = ["30", "35", "15", "5", "10", "20", "25"]
EXPECTED = "15125 (M1(M2M3))((M4M5)M6) dp\n"


def run(*command, **kwargs):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                          stdin=subprocess.DEVNULL, **kwargs)
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)}: exit {done.returncode}\n{done.stdout}")
    return done.stdout


def check(program):
    out = run(program, *TEXTBOOK)
    if out != EXPECTED:
        sys.exit(f"{program} printed {out!r}, not {EXPECTED!r}")
    failed = subprocess.run([program, "7"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if failed.returncode != 1 or failed.stderr != "107 a chain needs at least two dimensions\n":
        sys.exit(f"{program} 7: exit {failed.returncode}, {failed.stderr!r}")


def plugin(args, tree, scratch):
    """A shared object with the installed archive in it, loaded by dlopen."""
    include, lib = os.path.join(tree, "include"), os.path.join(tree, "lib")
    shared = os.path.join(scratch, "libplugin.so")
    run(args.compiler, "-std=c++20", "-fPIC", "-shared", "-Wall", "-Wextra", "-Werror", os.path.join(HERE, "plugin.cpp"),
        f"-I{include}", f"-L{lib}", "-lmatchain", "-o", shared)
    loader = os.path.join(scratch, "loader")
    run(args.compiler, "-std=c++20", os.path.join(HERE, "loader.cpp"), "-o", loader, "-ldl")
    out = run(loader, shared)
    if out != "15125 (M1(M2M3))((M4M5)M6)\n":
        sys.exit(f"the plugin printed {out!r}")


def exported_names(tree):
    """The archive's defined symbols in matchain:: itself are the installed headers' names alone:
    everything else of the library's lies in matchain::internal or has no linkage."""
    headers = ""
    for root, _, names in os.walk(os.path.join(tree, "include", "matchain")):
        for name in names:
            with open(os.path.join(root, name), encoding="utf-8") as header:
                headers += header.read()
    symbols = run("nm", "-C", "--defined-only", os.path.join(tree, "lib", "libmatchain.a"))
    outside = set()
    for line in symbols.splitlines():
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in "TWDRBV" and parts[2].startswith("matchain::") \
                and not parts[2].startswith("matchain::internal::"):
            outside.add(parts[2][len("matchain::"):].split("(")[0].split("::")[0].split("<")[0])
    if not outside:
        sys.exit("the archive defines nothing in matchain::")
    undeclared = sorted(name for name in outside if not re.search(rf"\b{re.escape(name)}\b", headers))
    if undeclared:
        sys.exit(f"the archive defines in matchain:: what no installed header declares: {undeclared}")


def clone(scratch):
    """A git repository of matchain's files as they are now, on a branch main."""
    repository = os.path.join(scratch, "matchain-clone")
    files = run("git", "-C", ROOT, "ls-files", "--cached", "--others", "--exclude-standard", "-z").split("\0")
    for name in filter(None, files):
        source = os.path.join(ROOT, name)
        if os.path.isfile(source):
            os.makedirs(os.path.dirname(os.path.join(repository, name)), exist_ok=True)
            shutil.copy2(source, os.path.join(repository, name))
    git = ["git", "-C", repository, "-c", "user.name=consumer test", "-c", "user.email=consumer@matchain.example"]
    run(*git, "init", "-q", "-b", "main")
    run(*git, "add", "-A")
    run(*git, "commit", "-q", "-m", "matchain as a parent clones it")
    return repository


def subproject(args, scratch, by, source):
    """The parent project with matchain inside it `by` add_subdirectory or FetchContent."""
    build = os.path.join(scratch, f"parent-{by}")
    run(args.cmake, "-S", os.path.join(scratch, "consumer", "parent"), "-B", build, "-G", "Ninja",
        f"-DCMAKE_CXX_COMPILER={args.compiler}", f"-DMATCHAIN_SOURCE={source}", f"-DMATCHAIN_BY={by}",
        "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON")
    run(args.cmake, "--build", build)
    check(os.path.join(build, "matchain"))
    inside = os.path.join(build, "_deps", "matchain-build") if by == "fetch" else os.path.join(build, "third_party", "matchain")
    objects = [os.path.join(root, name) for root, _, names in os.walk(inside) for name in names
               if name.endswith(".o")]
    if len(objects) > LIBRARY_OBJECTS:
        sys.exit(f"by {by}, the parent compiled {len(objects)} of matchain's objects, not {LIBRARY_OBJECTS}: {objects}")
    listed = run("ctest", "-N", cwd=build)
    if "Total Tests: 1\n" not in listed:
        sys.exit(f"by {by}, the parent's ctest lists more than its own test:\n{listed}")
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        if "CMAKE_BUILD_TYPE:STRING=\n" not in cache.read():
            sys.exit(f"by {by}, matchain set the parent's build type")
    prefix = os.path.join(scratch, f"installed-{by}")
    run(args.cmake, "--install", build, "--prefix", prefix)
    installed = sorted(os.path.relpath(os.path.join(root, name), prefix)
                       for root, _, names in os.walk(prefix) for name in names)
    if installed != ["bin/matchain"]:
        sys.exit(f"by {by}, the parent's install holds {installed}, not its program alone")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True, help="the configured and built project")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--compiler", default="c++")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        installed = os.path.join(scratch, "installed")
        run(args.cmake, "--install", args.build, "--prefix", installed, "--component", "dev")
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

        exported_names(tree)
        plugin(args, tree, scratch)
        repository = clone(scratch)
        subproject(args, scratch, "subdirectory", repository)
        subproject(args, scratch, "fetch", f"file://{repository}")
    print("the installed library builds and runs a program by its CMake package and by pkg-config, and a "
          "plugin loaded by dlopen; a parent project by add_subdirectory and by FetchContent builds matchain's "
          "library alone")


if __name__ == "__main__":
    main()

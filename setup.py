"""The native module of the Python package: the library's sources, as CMakeLists.txt lists them,
and the binding, compiled as C++20, with the version header made from the project's version as
CMake makes it."""
import os
import re

from pybind11.setup_helpers import Pybind11Extension
from setuptools import setup


def library_sources():
    with open("CMakeLists.txt", encoding="utf-8") as cmake:
        listed = re.search(r"set\(MATCHAIN_LIBRARY_SOURCES\s+([^)]*)\)", cmake.read())
    return listed.group(1).split()


def version_include():
    """A folder holding matchain/version.h for the project's version; returns its path."""
    with open("CMakeLists.txt", encoding="utf-8") as cmake:
        major, minor, patch = re.search(r"project\(matchain VERSION (\d+)\.(\d+)\.(\d+)", cmake.read()).groups()
    with open("include/matchain/version.h.in", encoding="utf-8") as template:
        text = template.read()
    for name, value in (("MAJOR", major), ("MINOR", minor), ("PATCH", patch)):
        text = text.replace(f"@PROJECT_VERSION_{name}@", value)
    folder = os.path.join("build", "python-include")
    os.makedirs(os.path.join(folder, "matchain"), exist_ok=True)
    with open(os.path.join(folder, "matchain", "version.h"), "w", encoding="utf-8") as header:
        header.write(text)
    return folder


setup(ext_modules=[Pybind11Extension(
    "matchain._matchain", ["python/matchain/_matchain.cpp", *library_sources()],
    include_dirs=["include", version_include(), "."], cxx_std=20,
    extra_compile_args=["-g0"], extra_link_args=["-s"])])  # no build paths in the module

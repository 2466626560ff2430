"""The native module of the Python package: the library's sources, as CMakeLists.txt lists them,
and the binding, compiled as C++20 against Python's C API alone, with the version header made
from the project's version as CMake makes it."""
import os
import re

from setuptools import Extension, setup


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


setup(
    packages=["matchain"], package_dir={"": "python"}, include_package_data=False,
    package_data={"matchain": ["py.typed", "__init__.pyi"]},
    ext_modules=[Extension(
        "matchain._matchain", ["python/matchain/_matchain.cpp", *library_sources()],
        include_dirs=["include", version_include(), "."], language="c++",
        # No build paths in the module, and no symbol of its own beside the module's entry.
        extra_compile_args=["-std=c++20", "-fvisibility=hidden", "-g0"], extra_link_args=["-s"])])

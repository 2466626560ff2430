"""The native module of the Python package: the library's sources, as CMakeLists.txt lists them,
and the binding, compiled as C++20 against Python's C API alone."""
import re

from setuptools import Extension, setup


def library_sources():
    with open("CMakeLists.txt", encoding="utf-8") as cmake:
        listed = re.search(r"set\(MATCHAIN_LIBRARY_SOURCES\s+([^)]*)\)", cmake.read())
    return listed.group(1).split()


setup(
    packages=["matchain"], package_dir={"": "python"}, include_package_data=False,
    package_data={"matchain": ["py.typed", "__init__.pyi"]},
    ext_modules=[Extension(
        "matchain._matchain", ["python/matchain/_matchain.cpp", *library_sources()],
        include_dirs=["include", "."], language="c++",
        # No build paths in the module, and no symbol of its own beside the module's entry.
        extra_compile_args=["-std=c++20", "-fvisibility=hidden", "-g0"], extra_link_args=["-s"])])

"""The native module of the Python package: the library's sources, as CMakeLists.txt lists them,
and the binding, compiled as C++20."""
import re

from pybind11.setup_helpers import Pybind11Extension
from setuptools import setup


def library_sources():
    with open("CMakeLists.txt", encoding="utf-8") as cmake:
        listed = re.search(r"set\(MATCHAIN_LIBRARY_SOURCES\s+([^)]*)\)", cmake.read())
    return listed.group(1).split()


setup(ext_modules=[Pybind11Extension(
    "matchain._matchain", ["python/matchain/_matchain.cpp", *library_sources()],
    include_dirs=["include", "."], cxx_std=20,
    extra_compile_args=["-g0"], extra_link_args=["-s"])])  # no build paths in the module

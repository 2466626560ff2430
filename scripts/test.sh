#!/usr/bin/env bash
# Builds and runs every test: the Linux program and its unit and end-to-end tests; the Windows
# program with the same tests under wine; both test sets under AddressSanitizer and UBSan and under
# valgrind memcheck; a minute of fuzzing the reader; the benchmark once, quickly, to show that it
# works (it asserts nothing). Warnings are errors here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/ensure-packages.sh cmake ninja-build g++ clang libgtest-dev googletest python3 \
  g++-mingw-w64-x86-64 wine wine64 valgrind libclang-rt-14-dev libfuzzer-14-dev hyperfine time

jobs=$(nproc)
echo "== Linux program"
cmake --preset native -DMATCHAIN_WERROR=ON >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

echo "== Windows program under wine"
cmake --preset windows -DMATCHAIN_WERROR=ON >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"

echo "== sanitizers"
cmake --preset sanitize -DMATCHAIN_WERROR=ON >/dev/null
cmake --build --preset sanitize -j "$jobs"
ctest --preset sanitize -j "$jobs"

echo "== valgrind memcheck"
cmake --preset memcheck -DMATCHAIN_WERROR=ON >/dev/null
cmake --build --preset memcheck -j "$jobs"
ctest --preset memcheck -j "$jobs"

echo "== fuzzing the reader"
scripts/fuzz.sh "${MATCHAIN_FUZZ_SECONDS:-60}"

echo "== benchmark, quick"
bench/run.py --quick

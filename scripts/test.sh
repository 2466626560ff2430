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
# Configures, builds and tests one preset.
preset() {
  echo "== $2"
  cmake --preset "$1" -DMATCHAIN_WERROR=ON >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}
preset native "Linux program"
preset windows "Windows program under wine"
preset sanitize "sanitizers"
preset memcheck "valgrind memcheck"

echo "== fuzzing the reader"
scripts/fuzz.sh "${MATCHAIN_FUZZ_SECONDS:-60}"

echo "== benchmark, quick"
bench/run.py --quick

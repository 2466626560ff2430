#!/usr/bin/env bash
# Builds and runs every test: the Linux program and its unit and end-to-end tests, then the Windows
# program with the same tests under wine. Warnings are errors here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/ensure-packages.sh cmake ninja-build g++ clang libgtest-dev googletest python3 \
  g++-mingw-w64-x86-64 wine wine64

jobs=$(nproc)
echo "== Linux program"
cmake --preset native -DMATCHAIN_WERROR=ON >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

echo "== Windows program under wine"
cmake --preset windows -DMATCHAIN_WERROR=ON >/dev/null
cmake --build --preset windows -j "$jobs"
ctest --preset windows -j "$jobs"

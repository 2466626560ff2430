#!/usr/bin/env bash
# Builds the Linux program and runs it on the bundled example (example/mat.txt). It waits for Enter.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/ensure-packages.sh cmake ninja-build g++ libgtest-dev python3
cmake --preset native >/dev/null
cmake --build --preset native --target matchain >/dev/null
cd example
exec ../build/native/matchain

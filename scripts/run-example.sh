#!/usr/bin/env bash
# Builds the Linux program and runs it on the bundled example (example/mat.txt). It waits for Enter.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/ensure-packages.sh" cmake ninja-build g++ libgtest-dev python3
cmake --preset native -S "$root" >/dev/null
cmake --build --preset native --target matchain >/dev/null
cd "$root/example"
exec "$root/build/native/matchain"

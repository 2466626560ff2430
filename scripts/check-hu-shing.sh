#!/usr/bin/env bash
# Builds the optimised Linux tests and holds Hu and Shing's ordering to the DP at length: 100,000
# random chains of 2 ... 40 matrices with dims 1 ... 3, 20,000 of up to 200 matrices, four chains of
# 3,000 (a minute of DP); then times chains of 10^5 ... 10^7 matrices and prints their bytes per
# matrix. Usage: scripts/check-hu-shing.sh [SEED]. Exit code 1 on any disagreement.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset native >/dev/null
cmake --build --preset native --target hu_shing_check >/dev/null
exec build/native/hu_shing_check "${1:-$(date +%s)}"

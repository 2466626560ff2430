#!/usr/bin/env bash
# Fuzzes the dimension reader for SECONDS (default 60) under AddressSanitizer and UBSan, starting
# from the seed corpus in fuzz/corpus. A property broken or a sanitizer report fails the run and
# leaves the input as build/fuzz/crash-*.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build/fuzz/corpus
cd build/fuzz
./reader_fuzzer -max_total_time="$seconds" -max_len=600 -print_final_stats=1 corpus "$root/fuzz/corpus" \
  2>&1 | grep -E '^(stat::|Done|#[0-9]+ *DONE)|ERROR|property' || true
# grep hides the fuzzer's exit status; its verdict is whether it left a crash behind.
if ls crash-* leak-* timeout-* oom-* >/dev/null 2>&1; then
  echo "fuzzing found a failing input:" crash-* leak-* timeout-* oom-* 2>/dev/null
  exit 1
fi
echo "corpus: $(ls corpus | wc -l) inputs"

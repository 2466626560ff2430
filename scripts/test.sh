#!/usr/bin/env bash
# Builds and runs every test: the five programs (Linux x86-64, ARM64 and 32-bit ARM, Windows x86-64
# and x86), the big-endian s390x check build and the WebAssembly program, each with its unit and
# end-to-end tests (the ARM and s390x ones under qemu, the Windows ones under wine, the WebAssembly
# one under node); the C++ library built against from its installed tree, the Python module
# under pytest, and the npm package under node, in bundles and in chromium; the page that runs it
# and the work it draws, in headless chromium; the release files, built twice and checked; both
# test sets under AddressSanitizer and UBSan and under valgrind memcheck; a minute of fuzzing the
# reader; the benchmark once, quickly, to show that it works (it asserts nothing). Warnings are
# errors here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/ensure-packages.sh cmake ninja-build g++ clang libgtest-dev googletest python3 \
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine wine64 wine32:i386 g++-aarch64-linux-gnu \
  g++-arm-linux-gnueabi binutils-arm-linux-gnueabi g++-s390x-linux-gnu \
  qemu-user-static strace locales zip valgrind libclang-rt-14-dev libfuzzer-14-dev hyperfine time \
  lintian dpkg-dev man-db mandoc groff lld-14 wasi-libc libc++-14-dev-wasm32 \
  libclang-rt-14-dev-wasm32 nodejs chromium python3-numpy python3-dev \
  python3-pytest python3-build python3-setuptools python3-wheel python3-venv pkg-config python3-torch \
  python3-dask python3-distributed python3-mypy

jobs=$(nproc)
# Configures, builds and tests one preset.
preset() {
  echo "== $2"
  cmake --preset "$1" -DMATCHAIN_WERROR=ON >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  ctest --preset "$1" -j "$jobs"
}
preset native "Linux program"
preset linux-arm64 "ARM64 Linux program under qemu"
preset linux-arm "32-bit ARM Linux program under qemu, as the Pi Zero's ARM1176"
preset linux-s390x "big-endian check build (s390x) under qemu"
command -v npm >/dev/null || scripts/ensure-packages.sh npm  # the npm package's tests install their tools
preset wasm "WebAssembly program under node's WASI, and the npm package, installed as users install it"
echo "== the page, in headless chromium"
scripts/build-web.sh
node web/test/page.test.mjs build/web/index.html build/native/matchain
node web/test/work.test.mjs build/web/index.html build/native/matchain
node web/test/visitor.test.mjs build/web/index.html build/native/matchain
preset windows "Windows program under wine"
preset windows-x86 "32-bit Windows program under wine"
preset sanitize "sanitizers"
preset memcheck "valgrind memcheck"

echo "== release: build it, check what ships, build it again elsewhere and compare"
# A test identity of its own as the .debs' Maintainer, whoever runs the tests.
export DEBFULLNAME="matchain release test" DEBEMAIL="release-test@matchain.example"
scripts/release.sh
tests/release/check_release.py

echo "== fuzzing the reader"
scripts/fuzz.sh "${MATCHAIN_FUZZ_SECONDS:-60}"

echo "== benchmark, quick"
bench/run.py --quick
bench/chain.py --quick
bench/library.py --quick
bench/python.py --quick
node bench/js.mjs --quick

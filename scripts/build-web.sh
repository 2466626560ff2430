#!/usr/bin/env bash
# Builds the page that runs matchain in a browser: the WebAssembly program (preset wasm, unless a
# build folder that holds matchain.wasm is given) and, in build/web/ (or the folder given second),
# index.html and matchain.js, the one script that holds the page's source, the browser WASI shim,
# the program and the library's module (the npm package's, whose calls the page makes). npm
# installs the page's tools from web/package-lock.json.
#   scripts/build-web.sh [WASM-BUILD-FOLDER [OUTPUT-FOLDER]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/ensure-packages.sh cmake ninja-build clang lld-14 wasi-libc libc++-14-dev-wasm32 \
  libclang-rt-14-dev-wasm32 nodejs
command -v npm >/dev/null || scripts/ensure-packages.sh npm
wasm_build=${1:-build/wasm}
out=${2:-build/web}
if [ $# -eq 0 ]; then
  cmake --preset wasm >/dev/null
  cmake --build --preset wasm --target matchain matchain_js >/dev/null
fi
# Installed afresh only when the lock file changed since the last install.
if ! cmp -s web/package-lock.json web/node_modules/.package-lock.json.installed 2>/dev/null; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  cp web/package-lock.json web/node_modules/.package-lock.json.installed
fi
node web/build.mjs "$wasm_build/matchain.wasm" "$out"

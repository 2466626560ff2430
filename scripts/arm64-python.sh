#!/usr/bin/env bash
# Unpacks Debian's ARM64 Python and numpy into the folder $1, a root of their own: the headers
# that the ARM64 wheel is built against, and the Python that runs it under qemu-aarch64 (with
# QEMU_LD_PREFIX=$1). The packages are downloaded and unpacked, never installed, so that they
# stand apart from this machine's own; dpkg learns of arm64 for the download (as root, or through
# sudo). A root already unpacked is kept.
set -euo pipefail
root=$1
[ -x "$root/usr/bin/python3" ] && exit 0
packages=(python3.11-minimal libpython3.11-minimal libpython3.11-stdlib libpython3.11-dev python3-numpy libblas3
  liblapack3 libgfortran5 libgcc-s1 libstdc++6 libc6 zlib1g libexpat1 libffi8 libbz2-1.0 liblzma5 libcrypt1 libuuid1 libssl3)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${as_root[@]}" dpkg --add-architecture arm64
  "${as_root[@]}" apt-get update -qq
elif ! apt-cache show python3-numpy:arm64 >/dev/null 2>&1; then
  "${as_root[@]}" apt-get update -qq
fi
debs=$(mktemp -d)
trap 'rm -rf "$debs"' EXIT
(cd "$debs" && apt-get download -qq "${packages[@]/%/:arm64}")
mkdir -p "$root.part"
for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$root.part"; done
# The links that the BLAS and LAPACK packages make as alternatives when they are installed.
ln -sf blas/libblas.so.3 "$root.part/usr/lib/aarch64-linux-gnu/libblas.so.3"
ln -sf lapack/liblapack.so.3 "$root.part/usr/lib/aarch64-linux-gnu/liblapack.so.3"
ln -sf python3.11 "$root.part/usr/bin/python3"
mv "$root.part" "$root"

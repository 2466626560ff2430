#!/usr/bin/env bash
# Builds the five programs and the page afresh (build/release/) and writes the release to dist/:
#   matchain-VERSION-windows-x86_64.zip   matchain-VERSION-windows-x86.zip
#   matchain-VERSION-linux-x86_64.tar.gz  matchain-VERSION-linux-aarch64.tar.gz
#   matchain-VERSION-linux-arm.tar.gz
#   matchain_VERSION_amd64.deb            matchain_VERSION_arm64.deb
#   matchain_VERSION_armhf.deb            matchain_VERSION_armel.deb   (the same 32-bit ARM program)
#   libmatchain-dev_VERSION_amd64.deb     libmatchain-dev_VERSION_arm64.deb   (the C++ library)
#   matchain-VERSION.tar.gz               (the Python module's sdist)
#   matchain-VERSION-cpXY-cpXY-manylinux_2_17_x86_64.manylinux2014_x86_64.whl
#   matchain-VERSION-cpXY-cpXY-manylinux_2_17_aarch64.manylinux2014_aarch64.whl
#                                         (its wheels, tagged as their native modules' needs allow)
#   matchain-VERSION-web.zip              (the page, with the WebAssembly program inside)
#   SHA256SUMS
# The version is the project's (CMakeLists.txt). The files are the same to the byte wherever and
# whenever they are built from one commit: every time stamp is the commit's (SOURCE_DATE_EPOCH,
# taken from git unless it is set; the linker writes it into the Windows programs' headers), no
# build path reaches a binary, archive members are sorted and owned by root, and the .debs'
# Installed-Size is counted as dpkg counts it, not from the filesystem's directory sizes.
# Every archive carries the user's README (doc/README.md) and its Russian twin (doc/README.ru.md),
# the license and THIRD-PARTY-NOTICES.txt (what its program holds of its runtimes, and under which
# licenses); the Windows ones with CR LF. The manual page comes in English and in Russian.
# The .debs' Maintainer is whoever builds the release: DEBFULLNAME and DEBEMAIL, as for dch.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
if [ -z "${DEBFULLNAME:-}" ] || [ -z "${DEBEMAIL:-}" ]; then
  echo "release.sh: set DEBFULLNAME and DEBEMAIL to the name and e-mail address of whoever builds" \
    "the release (the Maintainer of the .debs), for example" \
    "DEBFULLNAME='Ann Example' DEBEMAIL=ann@example.org scripts/release.sh" >&2
  exit 2
fi
scripts/ensure-packages.sh cmake ninja-build g++ g++-aarch64-linux-gnu g++-mingw-w64-x86-64 \
  g++-mingw-w64-i686 binutils-aarch64-linux-gnu g++-arm-linux-gnueabi binutils-arm-linux-gnueabi \
  dpkg tar gzip zip python3 clang lld-14 wasi-libc libc++-14-dev-wasm32 libclang-rt-14-dev-wasm32 nodejs \
  python3-dev python3-build python3-setuptools python3-wheel qemu-user-static

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export TZ=UTC LC_ALL=C
umask 022
build=build/release
rm -rf "$build" dist
mkdir -p "$build" dist

# Writes libmatchain-dev's .deb $3 (version $4, architecture $5) with the library, its header, CMake
# package and pkg-config file that the build $2 installs, laid out in the folder $1; $6 is the
# build's strip.
debian_dev_package() {
  local deb=$1 doc=$1/usr/share/doc/libmatchain-dev
  rm -rf "$deb"
  cmake --install "$2" --prefix "$deb/usr" --component dev >/dev/null
  # As dh_strip strips a static library.
  find "$deb/usr/lib" -name '*.a' -exec "$6" --strip-debug --remove-section=.comment \
    --remove-section=.note --enable-deterministic-archives {} +
  install -d "$doc" "$deb/DEBIAN"
  scripts/debian_files.py copyright-library >"$doc/copyright"
  scripts/debian_files.py changelog "$4" | gzip -9n >"$doc/changelog.gz"
  (cd "$deb" && find usr -type f | sort | xargs md5sum >DEBIAN/md5sums)
  chmod 644 "$deb/DEBIAN/md5sums"
  local size
  size=$(scripts/debian_files.py installed-size "$deb")
  sed "/^Description:/i Architecture: $5\nMaintainer: $DEBFULLNAME <$DEBEMAIL>\nInstalled-Size: $size" \
    "$2/debian/control-dev" >"$deb/DEBIAN/control"
  find "$deb" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  dpkg-deb --root-owner-group -Zxz --build "$deb" "$3" >/dev/null
}

# preset, platform in the archive name, .deb architectures (none for Windows)
programs=(
  "native linux-x86_64 amd64"
  "linux-arm64 linux-aarch64 arm64"
  "linux-arm linux-arm armhf,armel"
  "windows windows-x86_64 -"
  "windows-x86 windows-x86 -"
)

# Writes a zip of the folder $2 (inside $1) to $3. zip -X leaves out the extra fields (access and
# change times, owners): a member holds its name, its bytes and its time, which is the commit's.
zip_folder() {
  find "$1/$2" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  (cd "$1" && find "$2" | sort | zip -X -9 -q "$3" -@)
}

# Writes a gzipped tar of the folder $2 (inside $1) to $3, members sorted, owned by root.
tar_gz() {
  tar -C "$1" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    --format=gnu -cf - "$2" | gzip -9n >"$3"
}

# Writes the .deb $4 (version $5, architecture $6) with the program, manual pages and READMEs of the
# unpacked tarball $2 and the control file $3, laid out in the folder $1 as Debian lays out a
# package; $7 is the compiler whose static libraries the program holds (for Built-Using).
debian_package() {
  local deb=$1 tree=$2 doc=$1/usr/share/doc/matchain
  rm -rf "$deb"
  install -D -m 755 "$tree/bin/matchain" "$deb/usr/bin/matchain"
  install -d "$deb/usr/share/man/man1" "$deb/usr/share/man/ru/man1" "$doc/examples" \
    "$deb/usr/share/lintian/overrides" "$deb/DEBIAN"
  local page readme
  for page in man1 ru/man1; do
    gzip -9n <"$tree/share/man/$page/matchain.1" >"$deb/usr/share/man/$page/matchain.1.gz"
  done
  # Compressed as dh_compress does a document of more than 4 KiB.
  for readme in README.md README.ru.md; do
    if [ "$(stat -c %s "$tree/share/doc/matchain/$readme")" -gt 4096 ]; then
      gzip -9n <"$tree/share/doc/matchain/$readme" >"$doc/$readme.gz"
    else
      install -m 644 "$tree/share/doc/matchain/$readme" "$doc/$readme"
    fi
  done
  install -m 644 example/mat.txt "$doc/examples/mat.txt"
  scripts/debian_files.py copyright >"$doc/copyright"
  scripts/debian_files.py changelog "$5" | gzip -9n >"$doc/changelog.gz"
  install -m 644 packaging/lintian-overrides "$deb/usr/share/lintian/overrides/matchain"
  (cd "$deb" && find usr -type f | sort | xargs md5sum >DEBIAN/md5sums)
  chmod 644 "$deb/DEBIAN/md5sums"
  local size built_using
  size=$(scripts/debian_files.py installed-size "$deb")
  built_using=$(scripts/debian_files.py built-using "$7")
  sed "/^Description:/i Architecture: $6\nMaintainer: $DEBFULLNAME <$DEBEMAIL>\nInstalled-Size: $size\nBuilt-Using: $built_using" \
    "$3" >"$deb/DEBIAN/control"
  find "$deb" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +  # dpkg-deb only lowers later times
  dpkg-deb --root-owner-group -Zxz --build "$deb" "$4" >/dev/null
}

for entry in "${programs[@]}"; do
  read -r preset platform architecture <<<"$entry"
  echo "== $preset"
  libdir=lib pc_prefix=
  if [ "$architecture" != "-" ]; then  # the library where Debian's multiarch layout puts it
    libdir=lib/$(dpkg-architecture -a "${architecture%%,*}" -qDEB_HOST_MULTIARCH 2>/dev/null)
    pc_prefix=/usr  # the .deb's .pc names /usr, as Debian's own do
  fi
  cmake --preset "$preset" -B "$build/$preset" -DBUILD_TESTING=OFF -DMATCHAIN_PYTHON= \
    -DCMAKE_INSTALL_LIBDIR="$libdir" -DMATCHAIN_PKGCONFIG_PREFIX="$pc_prefix" \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root/=" >/dev/null
  cmake --build "$build/$preset" --target matchain
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/$preset/CMakeCache.txt")
  name="matchain-$version-$platform"
  stage="$build/stage/$preset"
  cmake --install "$build/$preset" --prefix "$stage/$name" --component program --strip >/dev/null

  if [ "$architecture" = "-" ]; then
    zip_folder "$stage" "$name" "$root/dist/$name.zip"
  else
    # Stripped as Debian strips, so that the tarball and the .deb hold the same program.
    strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build/$preset/CMakeCache.txt")
    "$strip" --remove-section=.comment --remove-section=.note "$stage/$name/bin/matchain"
    tar_gz "$stage" "$name" "dist/$name.tar.gz"
    for deb_architecture in ${architecture//,/ }; do
      debian_package "$build/stage/$preset-$deb_architecture" "$stage/$name" \
        "$build/$preset/debian/control" "dist/matchain_${version}_$deb_architecture.deb" "$version" \
        "$deb_architecture" "$(sed -n 's/^set(CMAKE_CXX_COMPILER "\(.*\)")$/\1/p' "$build/$preset"/CMakeFiles/*/CMakeCXXCompiler.cmake)"
    done
    case $architecture in
      amd64 | arm64)
        debian_dev_package "$build/stage/$preset-dev" "$build/$preset" \
          "dist/libmatchain-dev_${version}_$architecture.deb" "$version" "$architecture" "$strip" ;;
    esac
  fi
done

echo "== the Python module: the sdist, and the wheel built from it"
# From a copy of the files that it takes (MANIFEST.in picks the sdist's among them), so that nothing
# a build left in the checkout reaches it. The sdist is written again with its members sorted,
# owned by root and dated at the commit, as tar_gz writes.
python_tree="$build/python/matchain"
mkdir -p "$python_tree"
cp -r --parents CMakeLists.txt LICENSE README.md MANIFEST.in pyproject.toml setup.py include chain \
  textio python "$python_tree"
find "$python_tree" \( -name '*.egg-info' -o -name __pycache__ \) -prune -exec rm -rf {} +
/usr/bin/python3 -m build --no-isolation --outdir "$build/python/dist" "$python_tree" >/dev/null
sdist=$(cd "$build/python/dist" && ls matchain-*.tar.gz)
mkdir "$build/python/sdist"
tar -C "$build/python/sdist" -xzf "$build/python/dist/$sdist"
tar_gz "$build/python/sdist" "${sdist%.tar.gz}" "dist/$sdist"
# The wheels: the one built here, tagged with the lowest manylinux tag that its native module's
# needs allow, and an ARM64 one, its native module built by the cross compiler against Debian's
# ARM64 Python headers (unpacked into a root of their own), its tag found the same way.
wheel=$(ls "$build/python/dist/"*.whl)
scripts/manylinux.py tag "$wheel" x86_64 dist >/dev/null
scripts/arm64-python.sh build/arm64-python
arm64_module=$build/python/aarch64/_matchain$(/usr/bin/python3 -c \
  "import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX').replace('x86_64', 'aarch64'))")
mkdir -p "$build/python/aarch64"
# As setup.py compiles it, with the flags that Python's own build gives an extension and the version
# header that setup.py made for the build above, but for the stack protector: on ARM64 its guard
# lives in the dynamic loader, which no manylinux tag lets a module name as a library it needs.
# shellcheck disable=SC2046
aarch64-linux-gnu-g++ -std=c++20 -O2 -DNDEBUG -fwrapv -fPIC -fvisibility=hidden -g0 -shared -s \
  -ffile-prefix-map="$root/=" -Iinclude -I"$python_tree/build/python-include" -I. \
  -I"$(ls -d build/arm64-python/usr/include/python3.*)" \
  -Ibuild/arm64-python/usr/include python/matchain/_matchain.cpp $(/usr/bin/python3 -c "import re; print(
    re.search(r'set\(MATCHAIN_LIBRARY_SOURCES\s+([^)]*)\)', open('CMakeLists.txt').read()).group(1))") \
  -o "$arm64_module"
scripts/manylinux.py tag "$wheel" aarch64 dist "$arm64_module" >/dev/null

echo "== wasm: the page"
cmake --preset wasm -B "$build/wasm" -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root/=" \
  >/dev/null
cmake --build "$build/wasm" --target matchain matchain_js  # the program and the library's module, both in the page
name="matchain-$version-web"
web="$build/stage/web"
scripts/build-web.sh "$build/wasm" "$web/$name"
install -m 644 doc/README.md "$web/$name/README.md"
install -m 644 doc/README.ru.md "$web/$name/README.ru.md"
install -m 644 LICENSE "$web/$name/LICENSE.txt"
install -m 644 "$build/wasm/THIRD-PARTY-NOTICES.txt" "$web/$name/THIRD-PARTY-NOTICES.txt"
zip_folder "$web" "$name" "$root/dist/$name.zip"

(cd dist && sha256sum -- *.zip *.tar.gz *.deb *.whl >SHA256SUMS)
echo "== dist/"
(cd dist && ls -l && cat SHA256SUMS)

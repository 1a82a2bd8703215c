#!/usr/bin/env bash
# Builds Qt for 64-bit Windows from Debian's own source packages, once, into a cache outside the
# source tree, and prints the prefix. The prefix is keyed by the versions of the sources (those of
# the installed Linux Qt, whose host tools the cross build uses) and of the compiler, so later runs
# and clean clones reuse it. apt works on a private state folder: the system's set-up is untouched.
set -eu
jobs=${JOBS:-4}
cache=${TN26_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tn26-config}
here=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$here/cmake/mingw-w64.cmake

base_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
serial_version=$(dpkg-query -W -f='${Version}' qt6-serialport-dev)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
prefix=$cache/qt-$base_version-serialport-$serial_version-mingw-$compiler
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" "$work/src"
# The system's own archives, as source archives.
[ -f /etc/apt/sources.list ] && sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$work/apt/sources.list"
touch "$work/apt/sources.list"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" > "$work/apt/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb /deb-src /p' "$f" > "$work/apt/sources.list.d/$(basename "$f")"
done
apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache")
apt-get "${apt_private[@]}" -qq update
(cd "$work/src" && apt-get "${apt_private[@]}" -qq source "qt6-base=$base_version" "qt6-serialport=$serial_version" > /dev/null)
base_src=$(find "$work/src" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
serial_src=$(find "$work/src" -maxdepth 1 -type d -name 'qt6-serialport-*' | head -n1)

staging=$prefix.partial
rm -rf "$staging"
# What the programs use, with the bundled third-party libraries; the rest is off. The +dfsg
# tarball drops wintab (tabletevent); dynamic OpenGL stays on unless its input is "no"; DirectWrite
# 3 needs Direct2D.
cmake -G Ninja -S "$base_src" -B "$work/build-base" -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$staging" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON \
  -DFEATURE_sql=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
  -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF \
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_freetype=ON -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
cmake --build "$work/build-base" -j "$jobs"
cmake --install "$work/build-base"
"$staging/bin/qt-cmake" -G Ninja -S "$serial_src" -B "$work/build-serial" -Wno-dev -DCMAKE_BUILD_TYPE=Release \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
cmake --build "$work/build-serial" -j "$jobs"
cmake --install "$work/build-serial"
touch "$staging/.complete"
rm -rf "$prefix"
mv "$staging" "$prefix"
rm -rf "$work"
echo "$prefix"

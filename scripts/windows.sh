#!/usr/bin/env bash
# "make windows": the Debian packages it needs, Qt for Windows (built once, scripts/windows-qt.sh),
# then tn26-config.exe, tn26ctl.exe and the test programs in build-windows/ with MinGW-w64.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_WINDOWS:-$here/build-windows}
jobs=${JOBS:-4}
bash "$here/scripts/deps.sh" windows
qt=$(JOBS=$jobs bash "$here/scripts/windows-qt.sh" | tail -n1)
# Configured at every run: a new Qt in the cache (a new Debian version) is taken at once.
cmake -G Ninja -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
  -DCMAKE_FIND_ROOT_PATH="$qt" -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DTN26_WERROR=ON ${CMAKE_OPTIONS:-} > /dev/null
cmake --build "$build" -j "$jobs"

#!/usr/bin/env bash
# "make test-windows": the Windows build's tests under Wine, through CTest with Wine as the
# emulator. Wine's server runs for the whole run (each program would otherwise wait for Wine's
# helpers to let go of CTest's pipe), in a prefix of this build tree; COM5 is mapped to the link
# of the virtual unit that the COM test starts.
set -eu
# Wine's desktop process wants an X display even for programs that show nothing; without one it
# fails at every start. A virtual one serves; the Qt programs draw offscreen all the same.
if [ -z "${TN26_WINE_DISPLAY:-}" ]; then
  TN26_WINE_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_WINDOWS:-$here/build-windows}
linux_build=${BUILD:-$here/build}
jobs=${JOBS:-4}
[ -f "$build/CMakeCache.txt" ] || { echo "no Windows build in $build: make windows first" >&2; exit 1; }
[ -x "$linux_build/bin/tn26-sim" ] || { echo "no tn26-sim in $linux_build: make build first" >&2; exit 1; }

export WINEPREFIX=$build/wine
export WINEDEBUG=-all
# No menu entries in the Linux home, no .NET or Gecko installers.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
# Wine passes QT_* to Windows programs only under these names.
export WINEQT_QPA_PLATFORM=offscreen
export WINEQT_FORCE_STDERR_LOGGING=1
cjk=$(fc-list -f '%{file}\n' :lang=zh-cn | grep -m1 -i 'noto.*cjk' || fc-list -f '%{file}\n' :lang=zh-cn | head -n1)
[ -n "$cjk" ] && export WINEQT_QPA_FONTDIR="Z:$(dirname "$cjk" | tr / '\\')"
unset WAYLAND_DISPLAY

# Pseudo-terminals refuse the modem-line requests Wine makes of a COM port.
shim=$build/modem_lines.so
if [ ! -f "$shim" ] || [ "$here/tests/windows/modem_lines.c" -nt "$shim" ]; then
  cc -shared -fPIC -O2 -o "$shim" "$here/tests/windows/modem_lines.c" -ldl
fi
export LD_PRELOAD=$shim
export TN26_COM_PORT=COM5
export TN26_COM_LINK=$build/wine-ports/com5
mkdir -p "$build/wine-ports"

wineserver -k 2>/dev/null || true
[ -d "$WINEPREFIX/drive_c" ] || wineboot -i > /dev/null 2>&1
wine reg add 'HKLM\Software\Wine\Ports' /v "$TN26_COM_PORT" /d "$TN26_COM_LINK" /f > /dev/null
# The mapping takes effect when the server starts again.
wineserver -k 2>/dev/null || true
wineserver -w
# Its own messages (a dump of its objects on some signals) go to a file, not into the results.
wineserver -p 2> "$build/wineserver.log"
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's helper processes, started once.
wine cmd /c exit > /dev/null 2>&1 || true

cmake -S "$here" -B "$build" -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
  -DTN26_LINUX_SIM="$linux_build/bin/tn26-sim" > /dev/null
cmake --build "$build" -j "$jobs"
cd "$build" && ctest --output-on-failure -j "$jobs"

#!/usr/bin/env bash
# The Windows window's start-up under Wine, as the Linux figure is taken: from the start of the
# program to its first frame on an X server (a virtual one), the tool's window against a plain Qt
# window with one Chinese label, each started in turn. Both run on Qt's windows platform through
# Wine's window system; Wine's server and helpers are started once before, so that neither
# program pays for them.
#   bench-windows.sh [STARTS]   (default 10)
set -eu
if [ -z "${TN26_WINE_DISPLAY:-}" ]; then
  TN26_WINE_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
starts=${1:-10}
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_WINDOWS:-$here/build-windows}
linux_build=${BUILD:-$here/build}
window=$build/bin/tn26-startup-window.exe
minimal=$build/bin/tn26-startup-minimal.exe
[ -f "$window" ] && [ -f "$minimal" ] || { echo "no Windows build in $build: make windows first" >&2; exit 1; }
[ -x "$linux_build/bin/tn26-sim" ] || { echo "no tn26-sim in $linux_build: make build first" >&2; exit 1; }

export WINEPREFIX=$build/wine-bench
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset WAYLAND_DISPLAY
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

[ -d "$WINEPREFIX/drive_c" ] || wineboot -i > /dev/null 2>&1
wineserver -p
wine cmd /c exit > /dev/null 2>&1 || true

# The window needs a port that answers its scan: a virtual unit behind a network line.
"$linux_build/bin/tn26-sim" --tcp 0 > "$work/sim.out" &
sim_pid=$!
for _ in $(seq 100); do
  grep -q 'serving tcp://' "$work/sim.out" 2>/dev/null && break
  sleep 0.1
done
line=$(sed -n 's|^tn26-sim: serving \(tcp://.*\)$|\1|p' "$work/sim.out")
[ -n "$line" ] || { echo "the virtual unit did not start" >&2; cat "$work/sim.out" >&2; exit 1; }
mkdir "$work/program"
printf 'COM1=%s\r\n' "$line" > "$work/program/ports.txt"
program_dir=$(winepath -w "$work/program")

# Milliseconds from the start to the "frame" line the program prints at its first frame.
time_start() {
  local begin end out
  begin=$(date +%s%N)
  out=$(timeout 120 wine "$@" 2>/dev/null | tr -d '\r')
  end=$(date +%s%N)
  grep -q '^frame' <<<"$out" || { echo "$1 did not show its first frame" >&2; exit 1; }
  echo $(( (end - begin) / 1000000 ))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/window.ms"
: > "$work/minimal.ms"
for _ in $(seq "$starts"); do
  time_start "$window" "$program_dir" >> "$work/window.ms"
  time_start "$minimal" >> "$work/minimal.ms"
done
own=$(median < "$work/window.ms")
plain=$(median < "$work/minimal.ms")
echo "Start-up to the first frame under Wine, $starts starts each in turn (Wine $(wine --version 2>/dev/null | sed 's/^wine-//'), virtual display)"
printf '  the tool'"'"'s window                  median %6.1f ms\n' "$own"
printf '  a Qt window with one Chinese label median %6.1f ms\n' "$plain"
awk -v own="$own" -v plain="$plain" 'BEGIN { printf "  ratio %.2f\n", own / plain }'

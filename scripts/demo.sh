#!/usr/bin/env bash
# The tool against the virtual unit: COM1 is the unit, on a pseudo-terminal linked in the demo
# directory. Usage: scripts/demo.sh BUILD_DIR, or scripts/demo.sh --check-display to check only
# that a window can open.
set -euo pipefail

build="${1:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display (\$DISPLAY and \$WAYLAND_DISPLAY are empty), so the window cannot open." >&2
  echo "demo: run 'make demo' in a desktop session, or over 'ssh -X' from one." >&2
  echo "demo: without a display, the virtual unit works with tn26ctl: see \"Try it without a unit\" in README.md." >&2
  exit 1
fi
if [ "$build" = "--check-display" ]; then
  exit 0
fi

bin="$build/bin"
for program in tn26-config tn26-sim; do
  if [ ! -x "$bin/$program" ]; then
    echo "demo: $bin/$program is missing; run make build first" >&2
    exit 1
  fi
done

demo="$(cd "$build" && pwd)/demo"
mkdir -p "$demo"
cp "$bin/tn26-config" "$demo/"
unit_link="$demo/ttyTN26"
# The tool reads its port table from beside itself; named ports come before the system's. The
# stored port choice makes it start on COM1.
printf 'COM1=%s\n' "$unit_link" > "$demo/ports.txt"
printf '"COM1"\r\n' > "$demo/Com.TXT"

# --screen: the unit's picture in a window of its own, beside the tool, so that a write shows.
"$bin/tn26-sim" --link "$unit_link" --count-rate 25 --log "$demo/sim.log" --screen &
unit=$!
stop_unit() {
  kill "$unit" 2>/dev/null || true
  wait "$unit" 2>/dev/null || true
}
trap stop_unit EXIT
trap 'exit 130' INT TERM

for _ in $(seq 50); do
  [ -e "$unit_link" ] && break
  if ! kill -0 "$unit" 2>/dev/null; then
    echo "demo: the virtual unit did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -e "$unit_link" ]; then
  echo "demo: the virtual unit did not create $unit_link" >&2
  exit 1
fi

echo "demo: virtual unit on $unit_link (COM1), its log in $demo/sim.log"
cd "$demo"
./tn26-config

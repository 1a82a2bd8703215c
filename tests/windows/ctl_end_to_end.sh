#!/usr/bin/env bash
# tn26ctl.exe under Wine against the virtual unit of the Linux build: a profile written, verified
# and read back, the count preset and read, Ctrl+C during a watch. "tcp": the unit served on a TCP port; "com": the unit's
# pseudo-terminal behind a COM port (scripts/test-windows.sh maps the port to $TN26_COM_LINK).
set -eu
line=$1
ctl=$2
sim=$3
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

case $line in
  tcp) "$sim" --tcp 0 > "$work/sim.out" & ;;
  com) rm -f "$TN26_COM_LINK"; "$sim" --link "$TN26_COM_LINK" > "$work/sim.out" & ;;
  *) echo "unknown line: $line" >&2; exit 2 ;;
esac
sim_pid=$!
# The unit says where it serves once it does.
for _ in $(seq 100); do
  grep -q "$([ "$line" = tcp ] && echo 'serving tcp://' || echo ' baud')" "$work/sim.out" 2>/dev/null && break
  sleep 0.1
done
if [ "$line" = tcp ]; then
  port=$(sed -n 's|^tn26-sim: serving \(tcp://.*\)$|\1|p' "$work/sim.out")
else
  port=$TN26_COM_PORT
fi
[ -n "$port" ] || { echo "the virtual unit did not start" >&2; cat "$work/sim.out" >&2; exit 1; }

run() { wine "$ctl" -q -p "$port" "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

run read --output-dir "$work" > /dev/null || fail "read"
profile=$(find "$work" -name '*.json' | head -n1)
[ -n "$profile" ] || fail "read wrote no profile"
# A write needs the text the unit is to show: a read cannot give it back.
sed -e 's/"alarm_mm": *[0-9]*/"alarm_mm": 4321/' -e '0,/{/s//{"text": "测深 1",/' "$profile" \
  > "$work/changed.json"
grep -q '"alarm_mm": *4321' "$work/changed.json" || fail "the profile holds no alarm"
run write "$work/changed.json" > /dev/null || fail "write"
run verify "$work/changed.json" > /dev/null || fail "verify after write"
run --json read | grep -q '"alarm_mm":4321' || fail "the alarm read back"
run preset 1234 > /dev/null || fail "preset"
run count | grep -q 'count 1234' || fail "the count read back"
# Ctrl+C (Wine turns SIGINT into the console's Ctrl+C event): exit 130, the port closed for the
# next command.
wine "$ctl" -p "$port" count --watch 1 > "$work/watch.out" 2>&1 &
watch_pid=$!
for _ in $(seq 100); do
  grep -q 'count 1234' "$work/watch.out" 2>/dev/null && break
  sleep 0.1
done
kill -INT "$watch_pid"
status=0
wait "$watch_pid" || status=$?
[ "$status" -eq 130 ] || fail "Ctrl+C ended with $status: $(cat "$work/watch.out")"
grep -q 'interrupted by INT' "$work/watch.out" || fail "Ctrl+C: $(cat "$work/watch.out")"
run count | grep -q 'count 1234' || fail "the port after Ctrl+C"
# A port that is not there, in the port-error table's words.
if wine "$ctl" -q -p COM19 count > "$work/missing.out" 2>&1; then fail "COM19 answered"; fi
grep -q 'no such port' "$work/missing.out" || fail "COM19: $(cat "$work/missing.out")"
if [ "$line" = tcp ]; then
  # Nothing listens on port 1 of the loopback: the system's refusal in the table's words.
  if wine "$ctl" -q -p tcp://127.0.0.1:1 count > "$work/refused.out" 2>&1; then fail "port 1 answered"; fi
  grep -q 'refused the connection' "$work/refused.out" || fail "port 1: $(cat "$work/refused.out")"
fi
echo "tn26ctl.exe over $line ($port): write, verify, read, preset, count and Ctrl+C passed"

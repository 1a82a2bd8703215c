#!/usr/bin/env bash
# The window program as it starts and ends (tn26-startup-window.exe: the program's own start-up,
# ended at its first frame), with the virtual unit on the mapped COM port: it shows its window
# and ends cleanly, its threads' ends included.
#   window_program_test.sh TN26_SIM STARTUP_WINDOW_EXE
set -eu
sim=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(bash "$(dirname "$0")/with_unit_on_com.sh" "$sim" "$program" "$(winepath -w "$work")" 2>"$work/err") ||
  { echo "ended with $?: $(cat "$work/err")" >&2; exit 1; }
grep -q '^frame' <<<"$out" || { echo "no first frame: $out $(cat "$work/err")" >&2; exit 1; }
[ -f "$work/btl.dat" ] || { echo "the window's stored files are not in its folder" >&2; exit 1; }
echo "the window started, showed its first frame and ended"

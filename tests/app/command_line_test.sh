#!/usr/bin/env bash
# The window program started from a shell: --help and --version answer without a display, an
# unknown argument gets the usage and 2, and without a display the program says so in one line
# and ends with 1, never with Qt's abort.
set -u
program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs the program without any display; sets code, out and err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$@" \
    "$program" "${arguments[@]}" >"$work/out" 2>"$work/err"
  code=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

for help in --help -h; do
  arguments=("$help")
  run
  [ "$code" -eq 0 ] || fail "$help ended with $code: $err"
  [[ "$out" == "Usage: tn26-config "* ]] || fail "$help printed: $out"
  grep -q -- "--version" <<<"$out" || fail "$help does not name --version"
  [ -z "$err" ] || fail "$help wrote to stderr: $err"
done

arguments=(--version)
run
[ "$code" -eq 0 ] && [ "$out" = "tn26-config $version" ] || fail "--version: $code, $out, $err"

for unknown in --bogus "a.json b.json" "--help extra"; do
  read -ra arguments <<<"$unknown"
  run
  [ "$code" -eq 2 ] || fail "'$unknown' ended with $code"
  [ -z "$out" ] || fail "'$unknown' wrote to stdout: $out"
  grep -q "unknown argument '${arguments[-1]}'" <<<"$err" || fail "'$unknown' said: $err"
  grep -q "^Usage: tn26-config" <<<"$err" || fail "'$unknown' gave no usage: $err"
done

# No display at all, and one that names a server that is not there.
for display in none xcb; do
  arguments=()
  if [ "$display" = none ]; then
    run
  else
    run env DISPLAY=:97 QT_QPA_PLATFORM=xcb
  fi
  [ "$code" -eq 1 ] || fail "without a display ($display) it ended with $code: $err"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "without a display ($display) it said more than one line: $err"
  grep -q "display" <<<"$err" || fail "without a display ($display) it said: $err"
done

# A qt.conf beside the program that points Qt to a folder without the platform plugins: the
# plugin is named as the cause, not the display.
mkdir "$work/copy"
cp "$program" "$work/copy/tn26-config"
printf '[Paths]\nPlugins=%s\n' "$work/no-plugins" >"$work/copy/qt.conf"
arguments=()
program_saved=$program
program=$work/copy/tn26-config
for platform in offscreen xcb; do
  run env DISPLAY=:97 QT_QPA_PLATFORM=$platform
  [ "$code" -eq 1 ] || fail "without its plugins ($platform) it ended with $code: $err"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "without its plugins ($platform) it said more than one line: $err"
  grep -q "the Qt platform plugin \"$platform\" could not be loaded" <<<"$err" ||
    fail "without its plugins ($platform) it said: $err"
done
program=$program_saved

# A profile to open is no unknown argument: the program goes on to need its display.
for profile in unit.json "-- -unit.json"; do
  read -ra arguments <<<"$profile"
  run
  [ "$code" -eq 1 ] && grep -q "display" <<<"$err" || fail "'$profile' ended with $code: $err"
done

[ "$failures" -eq 0 ] && echo "all passed"
exit "$failures"

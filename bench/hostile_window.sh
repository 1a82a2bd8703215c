#!/bin/bash
# The window's start-up with N network lines in "ports.txt", all pointing at a silent serial
# server: milliseconds to the first frame and the peak resident KB, three runs.
#   bench/hostile_window.sh [BUILD_DIR] [N]      (default: build 19)
set -u
build=$(realpath "${1:-build}")
lines=${2:-19}
here=$(dirname "$(realpath "$0")")
dir=$(mktemp -d)
python3 "$here/hostile_server.py" silent 7501 120 >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$dir"' EXIT
sleep 0.3
: >"$dir/ports.txt"
for n in $(seq 2 $((lines + 1))); do
    scheme=$([ $((n % 2)) = 0 ] && echo rfc2217 || echo tcp)
    echo "COM$n=$scheme://127.0.0.1:7501" >>"$dir/ports.txt"
done
for _ in 1 2 3; do
    start=$(date +%s%N)
    frame=$(QT_QPA_PLATFORM=offscreen timeout 120 "$build/bin/tn26-startup-window" "$dir" 2>/dev/null)
    echo "$lines network lines: $((($(date +%s%N) - start) / 1000000)) ms to the first frame," \
        "peak ${frame#frame } KB"
done

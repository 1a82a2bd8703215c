#!/bin/bash
# Every tn26ctl command against one virtual unit and one misbehaving serial server at a time:
# each run's end time, exit status and peak memory, then SIGINT sent during each phase.
#   bench/hostile_ctl.sh [BUILD_DIR]      (default: build)
# The figures are in docs/reliability.md.
set -u
build=$(realpath "${1:-build}")
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
cd "$work" || exit 1
"$build/bin/tn26-sim" --link "$work/unit" >/dev/null 2>&1 &
pids=($!)
kinds=(options subneg flood close reset text silent)
port=7301
for kind in "${kinds[@]}"; do
    python3 "$here/hostile_server.py" "$kind" "$port" 600 &
    pids+=($!)
    port=$((port + 1))
done
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
echo '{"text": "AB"}' >p.json

# One run: seconds, exit status, peak resident KB, the server unit's words.
measure() {
    /usr/bin/time -f "%e %M" -o time.txt "$build/bin/tn26ctl" "$@" >out.txt 2>err.txt
    local status=$?
    read -r seconds kb < <(tail -1 time.txt)
    printf "%6.2f s  exit %d  %7d KB  %s\n" "$seconds" "$status" "$kb" \
        "$(grep -ho '"error":"[^"]*"' out.txt | head -1 | cut -c1-100)"
}

echo "normal run (the unit alone):"
for command in count detect "write p.json" read; do
    printf "%-13s" "$command"
    # shellcheck disable=SC2086
    measure -p "$work/unit" $command
done
port=7301
for kind in "${kinds[@]}"; do
    for scheme in tcp rfc2217; do
        for command in count detect "write p.json" read; do
            printf "%-8s %-8s %-13s" "$kind" "$scheme" "$command"
            # shellcheck disable=SC2086
            measure --json -p "$work/unit,$scheme://127.0.0.1:$port" $command
        done
    done
    port=$((port + 1))
done

echo "SIGINT after N ms (write, so that every phase is reached): time from signal to exit"
for target in "rfc2217://127.0.0.1:7301" "rfc2217://127.0.0.1:7307" "tcp://127.0.0.1:7303"; do
    for delay in 0.05 0.5 1.5 2.5; do
        "$build/bin/tn26ctl" -p "$work/unit,$target" write p.json >/dev/null 2>&1 &
        ctl=$!
        sleep "$delay"
        start=$(date +%s%N)
        kill -INT "$ctl"
        wait "$ctl"
        status=$?
        printf "%-26s after %4s s: exit %d in %4d ms\n" "$target" "$delay" "$status" \
            $(((($(date +%s%N) - start)) / 1000000))
    done
done

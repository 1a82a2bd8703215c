#!/usr/bin/env bash
# Runs a Windows program under Wine while the Linux build's virtual unit answers on the link that
# COM port $TN26_COM_PORT is mapped to (scripts/test-windows.sh).
set -eu
sim=$1
shift
rm -f "$TN26_COM_LINK"
"$sim" --link "$TN26_COM_LINK" > /dev/null &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null' EXIT
for _ in $(seq 100); do
  [ -L "$TN26_COM_LINK" ] && break
  sleep 0.1
done
wine "$@"

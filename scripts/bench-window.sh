#!/bin/bash
# Runs a benchmark in a real window: on a private X server (Xvfb) with one screen of the size given,
# the benchmark told to open its window there (FOOTPRINT_WINDOW=1). Ends with the benchmark's status.
#   scripts/bench-window.sh 1920x1080 build/bench/bench_footprint --benchmark_filter=...
set -u
size=$1
shift
[ -x /usr/bin/Xvfb ] || { echo "bench-window.sh: no Xvfb" >&2; exit 1; }
work=$(mktemp -d)
trap 'kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "bench-window.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(head -1 "$work/display")" FOOTPRINT_WINDOW=1 "$@"

#!/bin/sh
# Runs every benchmark program built by `make bench`, one after another, in name order.
# Extra arguments go to each program (e.g. --benchmark_min_time=0.05s).
set -eu
folder="$(dirname "$0")/../build/bench/bench"
found=0
for program in "$folder"/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  found=1
  echo "== $(basename "$program")"
  # The viewport's benchmark draws with OpenGL: without a display it gets a virtual one.
  if [ "$(basename "$program")" = ViewportBench ] && [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1600x1200x24" "$program" "$@"
    continue
  fi
  # The start-up and latency benchmarks start the application in an X server and on a session bus
  # of its own, as a desktop session gives them.
  if [ "$(basename "$program")" = StartupBench ] || [ "$(basename "$program")" = LatencyBench ]; then
    dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24" "$program" "$@"
    continue
  fi
  "$program" "$@"
done
if [ "$found" -eq 0 ]; then
  echo "No benchmark program in $folder: run 'make bench' first." >&2
  exit 1
fi

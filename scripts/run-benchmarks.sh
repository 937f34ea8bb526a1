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
  "$program" "$@"
done
if [ "$found" -eq 0 ]; then
  echo "No benchmark program in $folder: run 'make bench' first." >&2
  exit 1
fi

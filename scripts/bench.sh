#!/usr/bin/env bash
# Runs every benchmark program of the build (never part of `make test`), then repeats the
# ratio lines of all of them together.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
found=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for b in "$bin"/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b" | tee -a "$out"
done
[ "$found" = 1 ] || { echo "no benchmarks built"; exit 0; }
if grep -q '^RATIO ' "$out"; then
  echo "== ratios (ours / gbak round trip of the same run)"
  grep '^RATIO ' "$out"
fi

#!/usr/bin/env bash
# Runs every benchmark program of the build (never part of `make test`).
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
found=0
for b in "$bin"/bench_*; do
  [ -x "$b" ] || continue
  found=1
  echo "== $(basename "$b")"
  "$b"
done
[ "$found" = 1 ] || echo "no benchmarks built"

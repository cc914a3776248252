#!/usr/bin/env bash
# Runs the benchmarks on SQLite and, when a server is available, on PostgreSQL.
set -uo pipefail
BUILD=${1:-build}
if [ -z "${ZADU_TEST_PG:-}" ]; then
  conn=$(PGDIR="$(pwd)/$BUILD/pg" bash scripts/pg.sh start) && export ZADU_TEST_PG="$conn"
fi
for b in "$BUILD"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b"
done

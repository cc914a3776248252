#!/usr/bin/env bash
# Runs every test on both engines. When ZADU_TEST_PG is unset, a private PostgreSQL
# is started; if that fails, the PostgreSQL legs are skipped (CI=true fails instead).
set -uo pipefail
BUILD=${1:-build}
if [ -z "${ZADU_TEST_PG:-}" ]; then
  if conn=$(PGDIR="$(pwd)/$BUILD/pg" bash scripts/pg.sh start); then
    export ZADU_TEST_PG="$conn"
    echo "PostgreSQL for the tests: $conn"
  else
    if [ "${CI:-}" = "true" ]; then
      echo "CI=true: PostgreSQL could not be started; failing" >&2
      exit 1
    fi
    echo "PostgreSQL could not be started: the PostgreSQL legs of the tests are skipped" >&2
  fi
fi
mkdir -p "$BUILD/shots"
cd "$BUILD" && ctest --output-on-failure -j "${TEST_JOBS:-2}" ${CTEST_ARGS:-}

#!/usr/bin/env bash
# Starts a private PostgreSQL server for the tests and prints its libpq connection
# string. The cluster lives under $PGDIR (default: build/pg) and listens on loopback
# only, port $PGPORT (default 55432), with trust authentication for local users.
# Usage: scripts/pg.sh start|stop
set -euo pipefail
cmd=${1:-start}
PGDIR=${PGDIR:-$(pwd)/build/pg}
PGPORT=${PGPORT:-55432}
BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
if [ -z "$BIN" ] || [ ! -x "$BIN/initdb" ]; then
  echo "PostgreSQL server binaries not found" >&2; exit 1
fi
RUNAS=()
if [ "$(id -u)" -eq 0 ]; then RUNAS=(runuser -u postgres --); fi
case "$cmd" in
  start)
    # A server already answering on the port (an earlier run) is reused.
    if "$BIN/pg_isready" -q -h 127.0.0.1 -p "$PGPORT" -U postgres 2>/dev/null; then
      echo "host=127.0.0.1 port=$PGPORT user=postgres"
      exit 0
    fi
    mkdir -p "$PGDIR"
    [ "$(id -u)" -eq 0 ] && chown postgres "$PGDIR"
    if [ ! -f "$PGDIR/data/PG_VERSION" ]; then
      "${RUNAS[@]}" "$BIN/initdb" -D "$PGDIR/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$PGDIR/initdb.log" 2>&1 \
        || { cat "$PGDIR/initdb.log" >&2; exit 1; }
    fi
    if ! "${RUNAS[@]}" "$BIN/pg_ctl" -D "$PGDIR/data" status >/dev/null 2>&1; then
      "${RUNAS[@]}" "$BIN/pg_ctl" -D "$PGDIR/data" -l "$PGDIR/server.log" -w -t 60 \
        -o "-p $PGPORT -k $PGDIR -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" start >/dev/null \
        || { cat "$PGDIR/server.log" >&2; exit 1; }
    fi
    echo "host=127.0.0.1 port=$PGPORT user=postgres"
    ;;
  stop)
    "${RUNAS[@]}" "$BIN/pg_ctl" -D "$PGDIR/data" -m fast stop >/dev/null 2>&1 || true
    ;;
esac

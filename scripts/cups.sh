#!/usr/bin/env bash
# A CUPS raw queue for the printing tests. "start" makes sure cupsd runs, creates the
# queue "zadu_raw" whose device is socket://127.0.0.1:$ZADU_CUPS_PORT (the tests start a
# listener on that port while they print) and prints the shell lines that tell the
# tests about it:  eval "$(bash scripts/cups.sh start)". "stop" removes the queue.
set -euo pipefail
QUEUE="${ZADU_CUPS_QUEUE:-zadu_raw}"
# Below the ephemeral range (32768-60999), so that no test listening on port 0 can be
# handed this port while the CUPS test wants it.
PORT="${ZADU_CUPS_PORT:-31910}"
SUDO=""
if [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null; then SUDO="sudo"; fi

running() { lpstat -r 2>/dev/null | grep -q "is running"; }

case "${1:-start}" in
start)
  if ! running; then
    $SUDO mkdir -p /run/cups
    if command -v systemctl >/dev/null && systemctl is-system-running >/dev/null 2>&1; then
      $SUDO systemctl start cups >&2 || true
    fi
    running || $SUDO cupsd >&2 || true
    for _ in $(seq 1 50); do running && break; sleep 0.2; done
  fi
  if ! running; then
    echo "cupsd does not run; the CUPS leg of the printing tests will not be configured" >&2
    exit 0
  fi
  # A raw queue: the job's bytes go to the device unchanged. Failed jobs are dropped
  # rather than retried, so that a test never receives an older test's job.
  $SUDO lpadmin -p "$QUEUE" -E -v "socket://127.0.0.1:$PORT" -m raw \
    -o printer-error-policy=abort-job >&2 2>/dev/null || \
  $SUDO lpadmin -p "$QUEUE" -E -v "socket://127.0.0.1:$PORT" -o printer-error-policy=abort-job >&2
  $SUDO cupsenable "$QUEUE" >&2
  $SUDO cupsaccept "$QUEUE" >&2
  $SUDO cancel -a "$QUEUE" >&2 2>/dev/null || true
  echo "export ZADU_TEST_CUPS_QUEUE=$QUEUE"
  echo "export ZADU_TEST_CUPS_PORT=$PORT"
  ;;
stop)
  running && $SUDO lpadmin -x "$QUEUE" >&2 || true
  ;;
*)
  echo "usage: $0 start|stop" >&2
  exit 2
  ;;
esac

#!/usr/bin/env bash
# Starts the terminal in the default terminal home; a new home gets the demo restaurant.
set -euo pipefail
BUILD=${1:-build}
HOME_DIR=${ZADU_HOME:-$HOME/.local/share/zadu}
if [ ! -f "$HOME_DIR/Database.Ini" ]; then
  echo "Yeni terminal klasörü: $HOME_DIR (demo restoran yükleniyor)"
  "$BUILD/src/app/zadu" --home "$HOME_DIR" init --demo
fi
exec "$BUILD/src/app/zadu" --home "$HOME_DIR"

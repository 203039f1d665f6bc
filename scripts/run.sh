#!/usr/bin/env bash
# Set-up, build and start the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
exec ./"${BUILD_DIR:-build}"/Tessaroon.app/Contents/Tessaroon "$@"

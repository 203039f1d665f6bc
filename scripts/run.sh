#!/usr/bin/env bash
# Set-up, build the game and its data archive (the program's target brings the data; the tests and
# benchmarks are not built), and start it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh Tessaroon
BUILD="$(cd "${BUILD_DIR:-build}" && pwd)"
exec "$BUILD/Tessaroon.app/Contents/Tessaroon" "$@"

#!/usr/bin/env bash
# Set-up, build and run every test headless; then every test program again with its cases shuffled
# (the seed printed), and the sanitizer run of the suites.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)" --timeout 600
./scripts/test-shuffled.sh
./scripts/test-sanitized.sh

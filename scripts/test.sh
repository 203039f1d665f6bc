#!/usr/bin/env bash
# Set-up (what the tests need), build everything and run every test headless (the benchmarks' goal
# checks among them, in their short form: ctest's label bench; the package check); then the
# sanitizer run of the suites, which runs every test program again with its cases shuffled (the
# seed printed). The later pass is handed the build folder as an absolute path, as a caller may
# give it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh tests
./scripts/build.sh
BUILD_DIR="$(cd "${BUILD_DIR:-build}" && pwd)"
export BUILD_DIR
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
ctest --test-dir "$BUILD_DIR" --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 600
./scripts/test-sanitized.sh

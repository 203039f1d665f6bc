#!/usr/bin/env bash
# Configures ./build (BUILD_DIR, relative to the project or absolute) and builds the CMake targets
# named, or with none named everything (program, data archive, tests, benchmarks); JOBS=n sets the
# parallelism (all processors by default).
#   scripts/build.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
"$(pwd)/scripts/deps.sh"
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
targets=()
for t; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" "${targets[@]}"

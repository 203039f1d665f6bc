#!/usr/bin/env bash
# Configures ./build (BUILD_DIR, relative to the project or absolute) and builds the CMake targets
# named, or with none named everything (program, data archive, tests, benchmarks); JOBS=n sets the
# parallelism (all processors by default). What is missing for it is installed first: for the game's
# own targets (the program, its data archive) what the game needs, for any other what building
# everything needs.
#   scripts/build.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
set_of_packages=game
[ $# -gt 0 ] || set_of_packages=build
for t; do
  case "$t" in Tessaroon|gamedata) ;; *) set_of_packages=build ;; esac
done
"$(pwd)/scripts/deps.sh" "$set_of_packages"
BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
targets=()
for t; do targets+=(--target "$t"); done
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" "${targets[@]}"

#!/usr/bin/env bash
# Every test suite once more under AddressSanitizer (leak detection on) and
# UndefinedBehaviorSanitizer, in their own build tree, with each program's cases in a shuffled order,
# so that a case leaning on what another left behind fails too. Run by scripts/test.sh after the
# normal suites; any finding fails the run. The seed changes from run to run and is printed;
# SHUFFLE_SEED=n repeats an order (scripts/test-shuffled.sh, with the same seed, the same order in the
# normal build of a program whose cases are the same in both).
# BUILD_DIR (the normal build) and ASAN_BUILD_DIR are relative to the project or absolute.
set -euo pipefail
cd "$(dirname "$0")/.."
ASAN_DIR="${ASAN_BUILD_DIR:-build-asan}"
# The data archive is the one the normal build generated (the generator itself is not under test).
BUILD_DIR="${BUILD_DIR:-build}"
[[ "$BUILD_DIR" = /* ]] || BUILD_DIR="$(pwd)/$BUILD_DIR"
ARCHIVE="$BUILD_DIR/Tessaroon.app/Contents/Resources/game.dat"
PREBUILT=()
[ -f "$ARCHIVE" ] && PREBUILT=(-DTESSAROON_PREBUILT_ARCHIVE="$ARCHIVE")
cmake -S . -B "$ASAN_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSAROON_SANITIZE=address,undefined "${PREBUILT[@]}" >/dev/null
# The test programs and the program they start; the benchmarks are not built here.
cmake --build "$ASAN_DIR" -j"${JOBS:-$(nproc)}" --target every_test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# A leak found ends a process with status 23, which no game stop uses (0, 1, 2, 255).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:exitcode=23"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan-thirdparty.supp:print_suppressions=0"
# The game processes the start-up tests run check their own end with the narrow list of the game.
export TESSAROON_GAME_LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan-game.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
SEED="${SHUFFLE_SEED:-$(( $(od -An -N2 -tu2 /dev/urandom) % 99999 + 1 ))}"
echo "Sanitizer pass, cases shuffled: seed $SEED (SHUFFLE_SEED=$SEED repeats it)"
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$SEED"
# A failed program's output is shown whole, so the failing case's own lines are there however long
# the program ran.
ctest --test-dir "$ASAN_DIR" --output-on-failure --test-output-size-failed 64000000 -j"${JOBS:-$(nproc)}" --timeout 900

#!/usr/bin/env bash
# Every test program of the build once more with its cases in a shuffled order, so a case that
# leans on what another left behind fails where the dependence is made. The seed changes from run
# to run and is printed; SHUFFLE_SEED=n repeats a run's order. Run by scripts/test.sh after the
# normal suites. BUILD_DIR names the build folder, relative to the project or absolute.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d "${BUILD_DIR:-build}" ] || {
  echo "test-shuffled: the build folder ${BUILD_DIR:-build} does not exist: build it first with BUILD_DIR=${BUILD_DIR:-build} scripts/build.sh" >&2
  exit 1
}
BUILD="$(cd "${BUILD_DIR:-build}" && pwd)"
SEED="${SHUFFLE_SEED:-$(( $(od -An -N2 -tu2 /dev/urandom) % 99999 + 1 ))}"
echo "Shuffled test pass: seed $SEED (SHUFFLE_SEED=$SEED repeats it)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# Each program's whole log is kept in the build folder (the last run's), named where it failed.
LOGS="$BUILD/shuffled-logs"
rm -rf "$LOGS"
mkdir -p "$LOGS"
run_one() {
  local exe="$1" name
  name="$(basename "$exe")"
  # As ctest runs them: from the build folder, with the same patience (tests/CMakeLists.txt).
  if (cd "$BUILD" && timeout 1800 "$exe" --gtest_shuffle --gtest_random_seed="$SEED" >"$LOGS/$name.log" 2>&1); then
    echo "  $name: passed"
  else
    echo "  $name: FAILED (seed $SEED)"
    grep -E '^\[  FAILED  \]' "$LOGS/$name.log" | sort -u | sed 's/^/    /' || true
    touch "$LOGS/$name.failed"
  fi
}
export -f run_one
export BUILD SEED LOGS
programs="$(find "$BUILD/tests" -maxdepth 1 -type f -name 'test_*' -perm -u+x | sort)"
[ -n "$programs" ] || { echo "no test programs in $BUILD/tests: build them first (scripts/build.sh)" >&2; exit 1; }
xargs -P"${JOBS:-$(nproc)}" -I{} bash -c 'run_one "$1"' _ {} <<<"$programs"
# A failing program's own words: each failed case's output from its start to its verdict; where no
# case failed (the program ended in the middle of one, or before any ran), the log's end.
failed_cases() {
  awk '
    /^\[ RUN      \] / { block = $0 "\n"; open = 1; next }
    open { block = block $0 "\n" }
    open && /^\[  FAILED  \] / { printf "%s", block; found = 1; open = 0 }
    open && /^\[       OK \] / { open = 0 }
    END {
      if (open) { printf "%s", block; found = 1 }
      exit found ? 0 : 1
    }' "$1"
}
if compgen -G "$LOGS/*.failed" >/dev/null; then
  for f in "$LOGS"/*.failed; do
    name="$(basename "$f" .failed)"
    echo "---- $name (seed $SEED; its whole log: $LOGS/$name.log) ----"
    failed_cases "$LOGS/$name.log" || tail -n 60 "$LOGS/$name.log"
  done
  exit 1
fi

#!/usr/bin/env bash
# The README's first command on a machine where another package manager holds the package lock (as
# an automatic updater often does on a fresh desktop): it waits its turn, installs what is missing,
# builds the game and starts it. As root, in a mount namespace of its own, over a copy of this
# machine's package database in which one package the game needs (PACKAGE, fonts-kaushanscript by
# default) is not installed and whose locks (the dpkg frontend's, dpkg's and the package lists')
# another process holds for HOLD seconds (60 by default), taking them as apt does (fcntl). The game's
# command must end its set-up after the lock is let go, with the package installed (the same files
# again, as this machine has them), and start the game (headless: its archive read, then ended with
# SIGTERM, status 0). Not run by the test command: it installs a package and needs root.
#   scripts/test-setup-lock.sh            (BUILD_DIR names the build folder, as for run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "run it as root: it installs a package on a copy of the package database"
command -v unshare >/dev/null && command -v python3 >/dev/null || fail "needs unshare and python3"
PACKAGE="${PACKAGE:-fonts-kaushanscript}"
HOLD="${HOLD:-60}"
dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q 'install ok installed' ||
  fail "$PACKAGE is not installed here: the copy of the database would not stand for this machine"
if [ -z "${TESSAROON_LOCK_TEST_INSIDE:-}" ]; then
  exec env TESSAROON_LOCK_TEST_INSIDE=1 unshare -m --propagation private bash "$0" "$@"
fi

WORK="$(mktemp -d /tmp/tessaroon-lock.XXXXXX)"
HOLDER=""
cleanup() {
  if [ -n "$HOLDER" ]; then kill "$HOLDER" 2>/dev/null || true; wait "$HOLDER" 2>/dev/null || true; fi
  umount /var/lib/dpkg /var/lib/apt/lists 2>/dev/null || true
  rm -rf "$WORK"
}
trap 'status=$?; cleanup; exit $status' EXIT
# The copies, in place of the originals in this namespace alone.
cp -a /var/lib/dpkg "$WORK/dpkg"
cp -a /var/lib/apt/lists "$WORK/lists"
mount --bind "$WORK/dpkg" /var/lib/dpkg
mount --bind "$WORK/lists" /var/lib/apt/lists
# The package as never installed: its entry and its file lists gone from the copy.
awk -v p="$PACKAGE" 'BEGIN { RS = ""; ORS = "\n\n" } $0 !~ "^Package: " p "\n"' "$WORK/dpkg/status" >"$WORK/status"
cat "$WORK/status" >/var/lib/dpkg/status
rm -f /var/lib/dpkg/info/"$PACKAGE".* /var/lib/dpkg/info/"$PACKAGE":*
! dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q 'install ok installed' || fail "the copy still lists $PACKAGE"

# Another package manager: the locks taken as apt takes them, held, then let go.
python3 - "$HOLD" /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock >"$WORK/holder.txt" <<'EOF' &
import fcntl, os, sys, time
fds = []
for path in sys.argv[2:]:
    fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o640)
    fcntl.lockf(fd, fcntl.LOCK_EX)
    fds.append(fd)
print("held", flush=True)
time.sleep(float(sys.argv[1]))
EOF
HOLDER=$!
for _ in $(seq 100); do grep -q held "$WORK/holder.txt" && break; sleep 0.1; done
grep -q held "$WORK/holder.txt" || fail "the locks could not be taken"
held_at=$SECONDS
echo "the package locks are held for $HOLD s; the game's command starts"

mkdir -p "$WORK/home" "$WORK/user"
env HOME="$WORK/home" XDG_DATA_HOME="$WORK/user" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
  ./scripts/run.sh >"$WORK/out.txt" 2>"$WORK/err.txt" &
GAME=$!
# The set-up ends and the game runs once it has read its archive; or the command ends.
deadline=$((SECONDS + HOLD + 3600))
until grep -q '^zip::' "$WORK/out.txt" 2>/dev/null || ! kill -0 "$GAME" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the game's command neither ran the game nor ended within an hour: $(tail -20 "$WORK/err.txt")"
  sleep 0.5
done
waited=$((SECONDS - held_at))
status=0
if kill -0 "$GAME" 2>/dev/null; then
  kill -TERM "$GAME"
fi
wait "$GAME" || status=$?
grep -q '^zip::' "$WORK/out.txt" || fail "the game's command ended with status $status before the game ran: $(tail -20 "$WORK/err.txt")"
[ "$status" = 0 ] || fail "the game ended with status $status: $(tail -20 "$WORK/err.txt")"
dpkg-query -W -f='${Status}' "$PACKAGE" 2>/dev/null | grep -q 'install ok installed' || fail "$PACKAGE was not installed"
(( waited >= HOLD - 1 )) || fail "the game ran $waited s after the locks were taken, before they were let go ($HOLD s)"
grep -o 'Installing: .*' "$WORK/out.txt" || true
echo "the game's command waited for the package lock and ran the game $waited s after the lock was taken"
echo "setup-lock: 1 passed, 0 failed"

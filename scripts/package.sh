#!/usr/bin/env bash
# Makes the Debian package from a build (CPack's DEB generator), lists its contents and its
# dependencies, and runs lintian on it (an error fails). With --system it also installs the package
# on this machine (apt-get, as root), starts the game from its desktop entry's Exec on a private X
# server until its window shows, then removes the package and checks that nothing of it is left.
#   scripts/package.sh [--system] [build folder]    (ctest runs it without --system as "package")
set -euo pipefail
cd "$(dirname "$0")/.."
SYSTEM=0
if [ "${1:-}" = "--system" ]; then SYSTEM=1; shift; fi
BUILD="$(cd "${1:-${BUILD_DIR:-build}}" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -f "$BUILD"/tessaroon_*.deb
(cd "$BUILD" && cpack -G DEB >"$BUILD/cpack.log" 2>&1) || fail "cpack: $(tail -20 "$BUILD/cpack.log")"
DEB="$(ls "$BUILD"/tessaroon_*_amd64.deb)"
echo "== $(basename "$DEB")"
dpkg-deb -f "$DEB" Package Version Architecture Section Maintainer Depends
echo "== contents"
dpkg-deb -c "$DEB" | awk '{ print $1, $3, $6 }'
contents="$(dpkg-deb -c "$DEB" | awk '{ print $6 }')"
for f in ./usr/games/tessaroon ./usr/share/tessaroon/game.dat ./usr/share/man/man6/tessaroon.6.gz \
         ./usr/share/doc/tessaroon/copyright ./usr/share/doc/tessaroon/changelog.gz; do
  grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
done
! grep -E '^\./usr/(bin|local)/' <<<"$contents" || fail "the package puts files outside /usr/games and /usr/share"
depends="$(dpkg-deb -f "$DEB" Depends)"
for lib in libc6 libsdl2-2.0-0 libopenal1; do
  grep -q "$lib" <<<"$depends" || fail "the dependencies computed miss $lib: $depends"
done
dpkg-deb -x "$DEB" "$BUILD/_deb_contents" && trap 'rm -rf "$BUILD/_deb_contents"' EXIT
grep -qx "Exec=/usr/games/tessaroon" "$BUILD"/_deb_contents/usr/share/applications/*.desktop || fail "the package's desktop entry does not start /usr/games/tessaroon"
if command -v lintian >/dev/null; then
  echo "== lintian"
  lintian --tag-display-limit 0 "$DEB" 2>&1 | grep -v '^running with root privileges' | tee "$BUILD/lintian.log" || true
  ! grep -q '^E: ' "$BUILD/lintian.log" || fail "lintian reports errors"
fi

if [ "$SYSTEM" = 1 ]; then
  [ "$(id -u)" -eq 0 ] || fail "--system installs the package: run it as root"
  echo "== apt-get install"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$DEB" >/dev/null
  ENTRY=/usr/share/applications/com.brevolt.Tessaroon.desktop
  EXEC="$(sed -n 's/^Exec=//p' "$ENTRY")"
  WORK="$(mktemp -d /tmp/tessaroon-package.XXXXXX)"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$WORK/display" >/dev/null 2>&1 &
  XPID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
  DISP=":$(head -1 "$WORK/display")"
  (cd / && exec env -i PATH=/usr/bin:/bin HOME="$WORK" DISPLAY="$DISP" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
     $EXEC >"$WORK/out.txt" 2>"$WORK/err.txt") &
  GPID=$!
  shown=0
  for _ in $(seq 60); do
    if DISPLAY="$DISP" xdotool search --classname '^com\.brevolt\.Tessaroon$' >/dev/null 2>&1; then shown=1; break; fi
    sleep 0.5
  done
  kill -TERM "$GPID"
  status=0
  wait "$GPID" || status=$?
  kill "$XPID"
  echo "started from $ENTRY ($EXEC): window shown $shown, status $status after SIGTERM, stdout: $(tr -d '\r' <"$WORK/out.txt")"
  rm -rf "$WORK"
  echo "== apt-get remove"
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tessaroon >/dev/null
  left="$(dpkg -L tessaroon 2>/dev/null | grep -v '^/usr$\|^/usr/share$\|^/usr/games$' || true)"
  for f in /usr/games/tessaroon /usr/share/tessaroon /usr/share/doc/tessaroon /usr/share/man/man6/tessaroon.6.gz \
           /usr/share/applications/com.brevolt.Tessaroon.desktop /usr/share/metainfo/com.brevolt.Tessaroon.metainfo.xml; do
    [ -e "$f" ] && left+=" $f"
  done
  left+="$(find /usr/share/icons/hicolor -name 'com.brevolt.Tessaroon.*' 2>/dev/null)"
  [ -z "$left" ] || fail "left after apt-get remove: $left"
  [ "$shown" = 1 ] && [ "$status" = 0 ] || fail "the game started from its desktop entry did not show its window and end with status 0"
  echo "nothing left after apt-get remove"
fi
echo "package: 1 passed, 0 failed"

#!/usr/bin/env bash
# Installs the Debian 12 packages a part of the work needs (only what is missing):
#   scripts/deps.sh game     building and running the game: the compiler and the libraries, and the
#                            fonts the data generator draws with (scripts/run.sh)
#   scripts/deps.sh build    building everything: the game's, the test framework and the benchmark
#                            library (scripts/build.sh with no target, or any but the game's)
#   scripts/deps.sh tests    running every test (scripts/test.sh): the start-up tests run the game on
#                            a private X server of their own (Xvfb), under a window manager (openbox)
#                            and a panel (tint2) where the work area and the window's frame matter,
#                            and drive it with xdotool, with the D-Bus X11 helper a desktop has
#                            (dbus-x11); the install and package tests check the installed files with
#                            the desktop's own validators and build the Debian package (CPack,
#                            dpkg-shlibdeps, lintian; fc-scan names the fonts its copyright file
#                            lists; git lists the source it copies)
# Where another package manager holds the package lock (an automatic updater, say), each apt-get
# waits for it, up to APT_LOCK_WAIT seconds (20 minutes by default), instead of failing at once.
set -euo pipefail
GAME=(build-essential cmake pkg-config
      libsdl2-dev libopenal-dev libvorbis-dev libogg-dev
      libpng-dev libjpeg-dev libfreetype-dev zlib1g-dev libminizip-dev
      libcairo2-dev libx11-dev
      fonts-kaushanscript fonts-open-sans fonts-arphic-ukai fonts-dejavu-core fonts-dejavu-extra)
BUILD=("${GAME[@]}" libgtest-dev libgmock-dev libbenchmark-dev)
TESTS=("${BUILD[@]}" git
       xvfb x11-utils x11-apps xdotool imagemagick openbox tint2 dbus-x11
       desktop-file-utils appstream librsvg2-bin groff-base man-db bsdextrautils file dpkg-dev lintian fontconfig)
case "${1:-build}" in
  game) PKGS=("${GAME[@]}") ;;
  build) PKGS=("${BUILD[@]}") ;;
  tests) PKGS=("${TESTS[@]}") ;;
  *) echo "usage: scripts/deps.sh [game|build|tests]" >&2; exit 2 ;;
esac
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
WAIT="${APT_LOCK_WAIT:-1200}"
# apt-get install waits for the package lock itself (DPkg::Lock::Timeout); apt-get update takes the
# package lists' lock, which it does not wait for, so it is tried again while that lock is held.
deadline=$((SECONDS + WAIT))
while :; do
  status=0
  out="$($SUDO apt-get update -qq -o DPkg::Lock::Timeout="$WAIT" 2>&1)" || status=$?
  [ $status -eq 0 ] && break
  if grep -q 'Could not get lock' <<<"$out" && [ $SECONDS -lt $deadline ]; then
    [ -n "${said:-}" ] || { echo "Waiting for the package lists' lock, which another package manager holds"; said=1; }
    sleep 5
    continue
  fi
  # The lists may still serve (no network, say): the install says what it lacks.
  printf '%s\n' "$out" >&2
  break
done
$SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout="$WAIT" "${missing[@]}"

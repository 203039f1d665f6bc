#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the data generator and the tests need (only what is missing);
# the start-up tests run the game on a private X server of their own (Xvfb), under a window manager
# (openbox) and a panel (tint2) where the work area and the window's frame matter, and drive it with xdotool;
# the install and package tests check the installed files with the desktop's own validators and build
# the Debian package (CPack, dpkg-shlibdeps, lintian; fc-scan names the fonts its copyright file lists).
set -euo pipefail
PKGS=(build-essential cmake pkg-config git
      libsdl2-dev libopenal-dev libvorbis-dev libogg-dev
      libpng-dev libjpeg-dev libfreetype-dev zlib1g-dev libminizip-dev
      libcairo2-dev libgtest-dev libgmock-dev libbenchmark-dev
      fonts-kaushanscript fonts-open-sans fonts-arphic-ukai fonts-dejavu-core fonts-dejavu-extra
      xvfb x11-utils x11-apps xdotool imagemagick openbox tint2 libx11-dev
      desktop-file-utils appstream librsvg2-bin groff-base man-db bsdextrautils file dpkg-dev lintian fontconfig)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq || true
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# The installed game, as a player's desktop sees it: installs the build into a DESTDIR, checks the
# desktop entry and the AppStream file with their validators, every icon's size, the manual page,
# then starts the installed program through a link from another folder, its prefix read-only and the
# build tree hidden, on a private X server: it must reach its title with a window of the
# application's class and its icon at every window size, and quit (Ctrl+Q) with status 0. Last, the files install_manifest.txt
# lists are removed, and nothing may be left.
#   scripts/test-install.sh [build folder]        (ctest runs it as the test "install")
# The game runs in a mount namespace of its own (its own user namespace too, so an ordinary user runs
# this case as root does: `unshare -rm`). Where none can be made (or with
# TESSAROON_INSTALL_TEST_NO_NAMESPACE=1) the prefix is made read-only by its modes instead, a root
# caller runs the game as nobody, the build tree stays in sight, and the output says so.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="$(cd "${1:-${BUILD_DIR:-build}}" && pwd)"
ID="$(sed -n 's/^TESSAROON_APP_ID:STRING=//p' "$BUILD/CMakeCache.txt")"
# The icon's sizes as the build names them: in the desktop's theme, and on the window.
ICON_SIZES="$(sed -n 's/^TESSAROON_ICON_SIZES:INTERNAL=//p' "$BUILD/CMakeCache.txt" | tr ';' ' ')"
WINDOW_ICON_SIZES="$(sed -n 's/^TESSAROON_WINDOW_ICON_SIZES:INTERNAL=//p' "$BUILD/CMakeCache.txt" | tr ';' ' ')"
PREFIX=/opt/tessaroon
WORK="$(mktemp -d /tmp/tessaroon-install.XXXXXX)"
ROOT="$WORK/root"
XPID="" GPID=""
cleanup() {
  [ -n "$GPID" ] && { kill -KILL "$GPID"; wait "$GPID"; } 2>/dev/null
  [ -n "$XPID" ] && { kill "$XPID"; wait "$XPID"; } 2>/dev/null
  chmod -R u+w "$WORK" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# How many times slower than at rest the machine runs now: its load (the last minute's mean or the
# threads runnable this moment, whichever is higher) over the processors this script may use, at
# least 1, as the start-up tests reckon it.
load_stretch() {
  awk -v n="$(nproc)" '{ split($4, r, "/"); l = $1 > r[1] ? $1 : r[1]; s = l / n; print (s > 1 ? s : 1) }' /proc/loadavg
}
# poll_until PATIENCE COMMAND...: runs the command every 0.2 s until it succeeds; fails once the
# patience (seconds, what the wait takes at rest) is spent, stretched by the load seen over the wait,
# so that a wait ends on what it waits for, not on the machine's load.
poll_until() {
  local patience="$1" start="$EPOCHREALTIME" stretch=1; shift
  until "$@"; do
    stretch="$(awk -v a="$stretch" -v b="$(load_stretch)" 'BEGIN { print (b > a ? b : a) }')"
    awk -v now="$EPOCHREALTIME" -v t0="$start" -v p="$patience" -v k="$stretch" 'BEGIN { exit !(now - t0 > p * k) }' &&
      return 1
    sleep 0.2
  done
}

# --- the install ---------------------------------------------------------------------------------
DESTDIR="$ROOT" cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" || fail "install: $(cat "$WORK/install.log")"
P="$ROOT$PREFIX"
while read -r f; do [ -f "$ROOT$f" ] || fail "listed in install_manifest.txt but not installed: $f"; done <"$BUILD/install_manifest.txt"
for f in bin/tessaroon share/tessaroon/game.dat share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
         share/man/man6/tessaroon.6 share/icons/hicolor/scalable/apps/$ID.svg; do
  [ -f "$P/$f" ] || fail "not installed: $PREFIX/$f"
done
[ -x "$P/bin/tessaroon" ] || fail "bin/tessaroon is not executable"
# Data is read-only for everyone but its owner.
writable="$(find "$P/share" -type f -perm /022)"
[ -z "$writable" ] || fail "data writable by group or others: $writable"
# Nothing installed points back into the build tree.
! grep -rlF "$BUILD" "$P/share/applications" "$P/share/metainfo" "$P/share/man" || fail "an installed file names the build tree"

# --- the desktop entry and the AppStream file -------------------------------------------------------
out="$(desktop-file-validate "$P/share/applications/$ID.desktop" 2>&1)" || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
grep -qx "Exec=$PREFIX/bin/tessaroon" "$P/share/applications/$ID.desktop" || fail "the desktop entry does not start $PREFIX/bin/tessaroon"
grep -qx "Icon=$ID" "$P/share/applications/$ID.desktop" || fail "the desktop entry names another icon"
out="$(appstreamcli validate --no-net "$P/share/metainfo/$ID.metainfo.xml" 2>&1)" || fail "appstreamcli: $out"
! grep -E '^[EW]: ' <<<"$out" || fail "appstreamcli reports errors or warnings"

# --- the icons ----------------------------------------------------------------------------------------
[ -n "$ICON_SIZES" ] && [ -n "$WINDOW_ICON_SIZES" ] || fail "the build names no icon sizes"
for size in $ICON_SIZES; do
  icon="$P/share/icons/hicolor/${size}x${size}/apps/$ID.png"
  [ -f "$icon" ] || fail "no icon at ${size}x${size}"
  got="$(identify -format '%m %wx%h' "$icon")"
  [ "$got" = "PNG ${size}x${size}" ] || fail "icon ${size}x${size} is $got"
done
svg="$P/share/icons/hicolor/scalable/apps/$ID.svg"
grep -q '<svg' "$svg" || fail "the scalable icon is no SVG"
# Drawn at 256 pixels, it is the 256-pixel picture.
rsvg-convert "$svg" -o "$WORK/svg.png" || fail "the scalable icon cannot be drawn"
got="$(identify -format '%wx%h' "$WORK/svg.png")"
[ "$got" = "256x256" ] || fail "the scalable icon draws at $got, not 256x256"
rmse="$(compare -metric RMSE "$WORK/svg.png" "$P/share/icons/hicolor/256x256/apps/$ID.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')" || true
awk -v e="$rmse" 'BEGIN { exit !(e != "" && e < 0.02) }' || fail "the scalable icon differs from the 256-pixel one (RMSE $rmse)"

# --- the manual page ------------------------------------------------------------------------------------
page="$P/share/man/man6/tessaroon.6"
out="$(groff -ww -z -man "$page" 2>&1)"
[ -z "$out" ] || fail "groff warns: $out"
text="$(MANWIDTH=80 man -l "$page" 2>"$WORK/man.err" | col -b)"
[ -s "$WORK/man.err" ] && fail "man -l: $(cat "$WORK/man.err")"
for part in NAME SYNOPSIS ENVIRONMENT FILES "EXIT STATUS" TESSAROON_RENDERER TESSAROON_DEBUG XDG_DATA_HOME game.lock \
            "save-set.<pid>.commit" "<file>.unreadable-<date>-<time>" "<file>.damaged-<date>-<time>"; do
  grep -q "$part" <<<"$text" || fail "the manual page has no $part"
done
# Its KEYS name every key and button the README's Playing section names.
keys="$(sed -n '/^KEYS$/,/^[A-Z]/p' <<<"$text")"
playing="$(sed -n '/^## Playing$/,/^## [^P]/p' README.md | tr '\n' ' ')"
named="$(grep -oE '\b(Escape|Enter|Backspace|Tab|Space|(Ctrl|Super|Alt|Shift)\+[A-Za-z0-9]+)\b' <<<"$playing" | sort -u)"
grep -q 'first button' <<<"$playing" && named+=$'\nFirst mouse button'
grep -q 'typing in the name box' <<<"$playing" && named+=$'\nTyping'
[ -n "$named" ] || fail "no keys found in the README's Playing section"
while read -r key; do
  grep -qF "$key" <<<"$keys" || fail "the manual page's KEYS lacks $key, which the README names"
done <<<"$named"

# --- the installed game on a private X server ----------------------------------------------------------
[ -x /usr/bin/Xvfb ] || fail "no Xvfb"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$WORK/display" >/dev/null 2>&1 &
XPID=$!
poll_until 10 test -s "$WORK/display" || fail "Xvfb did not start"
DISP=":$(head -1 "$WORK/display")"
# Another folder, holding only a link to the program.
mkdir -p "$WORK/elsewhere" "$WORK/home" "$WORK/user"
ln -s "$P/bin/tessaroon" "$WORK/elsewhere/tessaroon"
cd "$WORK/elsewhere"
env=(env -i PATH=/usr/bin:/bin HOME="$WORK/home" XDG_DATA_HOME="$WORK/user" DISPLAY="$DISP"
     SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null)
if [ -z "${TESSAROON_INSTALL_TEST_NO_NAMESPACE:-}" ] && unshare -rm true 2>/dev/null; then
  # A mount namespace of its own: the prefix read-only, the build tree hidden under an empty folder.
  echo "the game runs in a namespace of its own: its prefix mounted read-only, the build tree hidden"
  "${env[@]}" unshare -rm sh -c 'mount --bind -o ro "$1" "$1" && mount -t tmpfs -o ro none "$2" && exec ./tessaroon' \
    sh "$ROOT" "$BUILD" >"$WORK/out.txt" 2>"$WORK/err.txt" &
else
  # No mount namespace here: the prefix is made read-only, and the game runs as nobody when started as root.
  echo "no namespace of its own (none can be made here with unshare -rm, or TESSAROON_INSTALL_TEST_NO_NAMESPACE is set): the prefix is read-only by its modes only, and the build tree stays in sight"
  chmod -R a-w "$ROOT"
  run=()
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$WORK"
    chown -R 65534:65534 "$WORK/home" "$WORK/user"
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  "${env[@]}" "${run[@]}" ./tessaroon >"$WORK/out.txt" 2>"$WORK/err.txt" &
fi
GPID=$!
cd - >/dev/null
pixel() { xwd -root -silent -display "$DISP" 2>/dev/null | convert xwd:- -format "%[pixel:p{$1,$2}]" info:- 2>/dev/null; }
near() {  # near "srgb(r,g,b)" r g b: each channel within 6
  local r g b
  IFS='(,)' read -r _ r g b _ <<<"$1" || true
  [[ "$r$g$b" =~ ^[0-9]+$ ]] || return 1
  local d
  for d in $((r - $2)) $((g - $3)) $((b - $4)); do (( d <= 6 && d >= -6 )) || return 1; done
}
# The title: its player box and its open menu's lower roller (the start-up tests' marks); the wait
# ends too where the game has ended.
title=0
title_or_end() {
  kill -0 "$GPID" 2>/dev/null || return 0
  near "$(pixel 345 660)" 26 20 18 && near "$(pixel 380 500)" 181 152 67 && title=1
}
poll_until 60 title_or_end || true
[ "$title" = 1 ] || fail "the installed game did not reach its title: $(cat "$WORK/err.txt")"
win="$(DISPLAY="$DISP" xdotool search --name '^Tessaroon$' | head -1)"
[ -n "$win" ] || fail "no window named Tessaroon"
props="$(xprop -display "$DISP" -len 4000000 -id "$win" WM_CLASS _NET_WM_ICON)"   # all of every icon
grep -qF "WM_CLASS(STRING) = \"$ID\", \"$ID\"" <<<"$props" || fail "the window's class: $(head -1 <<<"$props")"
# The window offers the window manager every size of the icon up to 256 pixels to pick from.
for size in $WINDOW_ICON_SIZES; do
  grep -q "Icon ($size x $size)" <<<"$props" || fail "the window's icon lacks its ${size}x${size} picture: $(grep -o 'Icon ([0-9]* x [0-9]*)' <<<"$props" | tr '\n' ' ')"
done
class="$(sed -n 's/^StartupWMClass=//p' "$P/share/applications/$ID.desktop")"
[ "$class" = "$ID" ] || fail "the desktop entry's StartupWMClass ($class) is not the window's class"
# Ctrl+Q quits; the game saves and ends with status 0.
DISPLAY="$DISP" xdotool key ctrl+q
status=0
game_ended() { ! kill -0 "$GPID" 2>/dev/null; }
poll_until 30 game_ended || fail "the game did not quit on Ctrl+Q"
wait "$GPID" || status=$?
GPID=""
[ "$status" = 0 ] || fail "the game quit with status $status: $(cat "$WORK/err.txt")"
tr -d "\r" <"$WORK/out.txt" | grep -qxF "zip::$P/share/tessaroon/game.dat//" || fail "the game read another archive: $(cat -A "$WORK/out.txt")"
[ -f "$WORK/user/Brevolt/Tessaroon/game.cfg" ] || fail "no settings saved in the user's folder"
# Uninstalling is removing the files the install listed: none is left.
chmod -R u+w "$ROOT"
sed "s|^|$ROOT|" "$BUILD/install_manifest.txt" | xargs -d '\n' rm -f
left="$(find "$ROOT" ! -type d)"
[ -z "$left" ] || fail "files the install did not list: $left"
echo "install: 1 passed, 0 failed"

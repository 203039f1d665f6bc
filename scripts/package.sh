#!/usr/bin/env bash
# Makes the Debian packages from a build (CPack's DEB generator): tessaroon-data (all architectures:
# the data archive and the icons) and tessaroon (the program with its desktop entry, AppStream file and
# manual page, depending on the data of its own version and on libX11, which it opens at run time).
# Makes them twice and compares the two byte for byte, makes them once more from a copy of the source
# in another folder, built in a build folder of another name, and compares those too, checks their
# dates (the changelog's), owners and order, lists their contents and dependencies, checks the
# program's hardening and stripping and the copyright file as DEP-5 (its licences defined and used,
# in full where the system lacks them, its Files patterns matching files of the source or the
# packages, the AppStream file's own licence, the fonts' licences on the files that hold them, every
# font the build takes), and runs lintian on both,
# its temporary files in a folder removed after it (an error, a warning or a tag of the hardening and
# the data's place fails). With --system it also installs both packages on this machine (apt-get, as
# root), starts the game from its desktop entry's Exec on a private X server until its window shows,
# then removes both packages and checks that nothing of them is left; without it, it says that part
# was not run.
#   scripts/package.sh [--system] [build folder]    (ctest runs it without --system as "package")
set -euo pipefail
cd "$(dirname "$0")/.."
SYSTEM=0
if [ "${1:-}" = "--system" ]; then SYSTEM=1; shift; fi
BUILD="$(cd "${1:-${BUILD_DIR:-build}}" && pwd)"
fail() { echo "FAIL: $*" >&2; exit 1; }

X="$BUILD/_deb_contents"
# lintian's own temporary files go in a folder of this run's own, removed with it.
LINTIAN_TMP="$(mktemp -d "${TMPDIR:-/tmp}/tessaroon-lintian.XXXXXX")"
rm -rf "$X" && trap 'rm -rf "$X" "$LINTIAN_TMP"' EXIT
mkdir -p "$X/first"
# The packages are made twice from the tree, as the README's command makes them (cpack builds what
# they hold first, and dates their files by the changelog), and must come out the same bytes.
unset SOURCE_DATE_EPOCH
for run in first second; do
  echo "== cpack -G DEB ($run)"
  rm -f "$BUILD"/tessaroon_*.deb "$BUILD"/tessaroon-data_*.deb
  (cd "$BUILD" && cpack -G DEB >"$BUILD/cpack.log" 2>&1) || fail "cpack: $(tail -20 "$BUILD/cpack.log")"
  grep '^CPack: \|^-- CPack: ' "$BUILD/cpack.log"
  [ "$run" = first ] && cp "$BUILD"/tessaroon_*.deb "$BUILD"/tessaroon-data_*.deb "$X/first/"
done
DEB="$(ls "$BUILD"/tessaroon_*_amd64.deb)" || fail "no program package: $(ls "$BUILD"/*.deb)"
DATA_DEB="$(ls "$BUILD"/tessaroon-data_*_all.deb)" || fail "no data package: $(ls "$BUILD"/*.deb)"
for deb in "$DATA_DEB" "$DEB"; do
  cmp "$X/first/$(basename "$deb")" "$deb" || fail "two package builds of one tree differ: $(basename "$deb")"
done
echo "reproducible: both package builds are the same bytes"

# The same packages from another folder: a copy of this source under another name, built as this
# tree was built (its type, settings, compilers and launcher) in a build folder of another name,
# whose path is a string prefix of the source copy's (.../tess beside .../tessaroon-elsewhere), so
# that a map of either folder that would also rewrite the other's paths shows; only what the packages
# hold is built there (cpack builds it). No folder name may reach the program, its build ID included.
# That build folder is kept for the next run, which copies the source afresh (the files' dates kept)
# and rebuilds only what changed since.
SOURCE="$(pwd)"
OTHER="$BUILD/_package_elsewhere"
OTHER_SOURCE="$OTHER/tessaroon-elsewhere"
OTHER_BUILD="$OTHER/tess"
rm -rf "$OTHER_SOURCE" "$OTHER"/*.log "$OTHER/initial-cache.cmake" && mkdir -p "$OTHER_SOURCE" "$OTHER_BUILD"
trap 'rm -rf "$X" "$LINTIAN_TMP" "$OTHER_SOURCE"' EXIT
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files as they stand, tracked or new, without what git ignores and this build folder.
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
    case "$SOURCE/$f" in "$BUILD"/*) continue ;; esac
    [ -e "$f" ] && printf '%s\0' "$f"; done | tar -cf - --null -T - | tar -xf - -C "$OTHER_SOURCE"
else
  tar -cf - --exclude=./.git --exclude='./build*' --exclude="./${BUILD#"$SOURCE"/}" . | tar -xf - -C "$OTHER_SOURCE"
fi
cache="$OTHER/initial-cache.cmake"
# The settings replace those a kept build folder has from an earlier run.
( umask 077
  for v in CMAKE_BUILD_TYPE CMAKE_C_COMPILER CMAKE_CXX_COMPILER CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER \
           CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS TESSAROON_ARCHIVE_PASSWORD TESSAROON_APP_ID TESSAROON_GAMESDIR; do
    line="$(grep -m1 "^$v:" "$BUILD/CMakeCache.txt" || true)"
    [ -n "$line" ] || { printf 'unset(%s CACHE)\n' "$v"; continue; }
    value="${line#*=}" type="${line#*:}" type="${type%%=*}"
    printf 'set(%s [==[%s]==] CACHE %s "" FORCE)\n' "$v" "$value" "$type"
  done >"$cache" )
rm -f "$OTHER_BUILD"/tessaroon_*.deb "$OTHER_BUILD"/tessaroon-data_*.deb
echo "== cpack -G DEB (the source copied to $OTHER_SOURCE, built in $OTHER_BUILD)"
cmake -S "$OTHER_SOURCE" -B "$OTHER_BUILD" -C "$cache" >"$OTHER/configure.log" 2>&1 || fail "configure in another folder: $(tail -20 "$OTHER/configure.log")"
(cd "$OTHER_BUILD" && cpack -G DEB >"$OTHER/cpack.log" 2>&1) || fail "cpack in another folder: $(tail -20 "$OTHER/cpack.log")"
for deb in "$DATA_DEB" "$DEB"; do
  if ! cmp "$deb" "$OTHER_BUILD/$(basename "$deb")"; then
    prog="Tessaroon.app/Contents/Tessaroon"
    ids="$(readelf -nW "$BUILD/$prog" "$OTHER_BUILD/$prog" | sed -n 's/.*Build ID: //p' | tr '\n' ' ')"
    fail "$(basename "$deb") differs when built in another folder (the programs' build IDs: $ids;" \
      "strings naming the folders: $(strings -a "$BUILD/$prog" | grep -cF -e "$SOURCE" -e "$BUILD"), $(strings -a "$OTHER_BUILD/$prog" | grep -cF "$OTHER")" \
      "before stripping; paths one folder's map rewrote in the other's: $(strings -a "$OTHER_BUILD/$prog" | grep -cE '(^|[^.])\./build[^/[:space:]]')," \
      "as $(strings -a "$OTHER_BUILD/$prog" | grep -m1 -oE '\./build[^/[:space:]]+/[^[:space:]]*' || echo none);" \
      "with no folder named in either, the trees were compiled differently, as by a" \
      "compiler cache that rewrites paths, such as ccache's base_dir, in one of them only)"
  fi
done
echo "reproducible: the packages built in another folder are the same bytes"
rm -rf "$OTHER_SOURCE"
for deb in "$DATA_DEB" "$DEB"; do
  echo "== $(basename "$deb")"
  dpkg-deb -f "$deb" Package Version Architecture Section Maintainer Depends
  echo "== contents"
  dpkg-deb -c "$deb" | awk '{ print $1, $3, $6 }'
  mkdir -p "$X/$(dpkg-deb -f "$deb" Package)" && dpkg-deb -x "$deb" "$X/$(dpkg-deb -f "$deb" Package)"
done
version="$(dpkg-deb -f "$DEB" Version)"
# Every member, file and folder dated by the changelog's entry, owned by root, in sorted order.
gzip -dc "$X/tessaroon/usr/share/doc/tessaroon/changelog.gz" >"$X/changelog"
stamp="$(dpkg-parsechangelog -l "$X/changelog" -S Timestamp)"
for deb in "$DATA_DEB" "$DEB"; do
  bad="$(TZ=UTC ar tv "$deb" | grep -vF "$(TZ=UTC date -d "@$stamp" '+%b %e %H:%M %Y')" || true)"
  for m in --ctrl-tarfile --fsys-tarfile; do
    bad+="$(dpkg-deb "$m" "$deb" | TZ=UTC tar -tv --full-time | grep -vF " $(TZ=UTC date -d "@$stamp" '+%F %T') " || true)"
  done
  [ -z "$bad" ] || fail "$(basename "$deb") holds dates other than the changelog's ($(date -u -d "@$stamp")): $bad"
  owners="$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '{ print $2 }' | sort -u)"
  [ "$owners" = root/root ] || fail "$(basename "$deb") holds files not owned by root: $owners"
  names="$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|/$||')"
  [ "$names" = "$(LC_ALL=C sort <<<"$names")" ] || fail "$(basename "$deb") lists its files out of order"
done
[ "$(dpkg-deb -f "$DATA_DEB" Version)" = "$version" ] || fail "the packages' versions differ"
[ "$(dpkg-deb -f "$DATA_DEB" Architecture)" = all ] || fail "tessaroon-data is not for all architectures"
[ -z "$(dpkg-deb -f "$DATA_DEB" Depends)" ] || fail "tessaroon-data depends on $(dpkg-deb -f "$DATA_DEB" Depends)"

# What goes where: the program and the files that name it (its menu entry, its AppStream file, its
# manual page) in tessaroon, the data and the icons in tessaroon-data.
has() {  # has PACKAGE FILE...
  local pkg="$1" f; shift
  for f; do [ -f "$X/$pkg/$f" ] || fail "$pkg lacks /$f"; done
}
program_files=(usr/games/tessaroon usr/share/applications/com.brevolt.Tessaroon.desktop
  usr/share/metainfo/com.brevolt.Tessaroon.metainfo.xml usr/share/man/man6/tessaroon.6.gz
  usr/share/doc/tessaroon/copyright usr/share/doc/tessaroon/changelog.gz)
has tessaroon "${program_files[@]}"
has tessaroon-data usr/share/tessaroon/game.dat usr/share/icons/hicolor/scalable/apps/com.brevolt.Tessaroon.svg \
  usr/share/icons/hicolor/256x256/apps/com.brevolt.Tessaroon.png \
  usr/share/doc/tessaroon-data/copyright usr/share/doc/tessaroon-data/changelog.gz
extra="$(cd "$X/tessaroon" && find . ! -type d | sed 's|^\./||' | grep -vxF -f <(printf '%s\n' "${program_files[@]}") || true)"
[ -z "$extra" ] || fail "tessaroon holds more than the program and the files that name it: $extra"
! (cd "$X/tessaroon-data" && find . ! -type d | grep -v '^\./usr/share/') || fail "tessaroon-data puts files outside /usr/share"
! (cd "$X/tessaroon-data" && find . -type f -exec file {} + | grep ELF) || fail "tessaroon-data holds a program"
grep -qx "Exec=/usr/games/tessaroon" "$X"/tessaroon/usr/share/applications/*.desktop || fail "the package's desktop entry does not start /usr/games/tessaroon"

depends="$(dpkg-deb -f "$DEB" Depends)"
grep -qE "(^|, )tessaroon-data \(= ${version//./\\.}\)(,|$)" <<<"$depends" || fail "tessaroon does not depend on tessaroon-data (= $version): $depends"
# The libraries dpkg-shlibdeps finds, and libX11, which the program opens at run time.
for lib in libc6 libsdl2-2.0-0 libopenal1 libx11-6; do
  grep -qE "(^|, )$lib( |,|$)" <<<"$depends" || fail "the dependencies miss $lib: $depends"
done

# The program as the distribution builds its games: PIE, its relocations bound at start and read-only
# afterwards, a stack protector and fortified calls.
prog="$X/tessaroon/usr/games/tessaroon"
readelf -hW "$prog" | grep -q 'Type:[[:space:]]*DYN' || fail "the program is not position-independent"
dyn="$(readelf -dW "$prog")"
grep -q 'FLAGS_1.*PIE' <<<"$dyn" || fail "the program is not marked PIE"
grep -qE '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' <<<"$dyn" || fail "the program binds its symbols lazily (no BIND_NOW)"
# Stripped as the distribution's tools strip, without the compiler's .comment.
! readelf -SW "$prog" | grep -qE '\] \.(comment|note) ' || fail "the program keeps its .comment or .note section"
readelf -lW "$prog" | grep -q GNU_RELRO || fail "the program has no read-only relocations (RELRO)"
syms="$(readelf --dyn-syms -W "$prog")"
grep -q ' __stack_chk_fail' <<<"$syms" || fail "the program has no stack protector (__stack_chk_fail)"
grep -qE ' __[a-z0-9_]+_chk(@|$| )' <<<"$syms" || fail "the program calls no fortified functions (*_chk)"
echo "hardening: PIE, RELRO, BIND_NOW, stack protector, $(grep -oE ' __[a-z0-9_]+_chk' <<<"$syms" | sort -u | wc -l) fortified calls"

# The copyright file: the same in both packages, and machine-readable (DEP-5) in full. Every Files
# paragraph has its Copyright and a License whose every licence a License paragraph defines, and so
# has the header, which gives the work as a whole; every License paragraph is used by a Files
# paragraph or the header; the licences /usr/share/common-licenses holds are pointed to there, any
# other the game ships is given in full; every Files pattern matches a file of the source tree (the
# files the build makes, which hold the fonts, are named in the header).
for pkg in tessaroon tessaroon-data; do
  copyright="$X/$pkg/usr/share/doc/$pkg/copyright"
  cmp -s "$copyright" packaging/copyright || fail "$pkg's copyright file is not packaging/copyright"
done
! grep -n '/usr/share/doc/' "$copyright" || fail "the copyright file points to other packages' files"
# Each paragraph as one line: "H <Format and Source given> <licence> <Copyright given>" for the
# header, "F <patterns> <licence> <Copyright given> <licence text lines>" for a Files paragraph,
# "L <licence> <text lines>" for a License one.
paragraphs="$(awk 'BEGIN { RS = ""; FS = "\n"; OFS = "\t" }
  { delete v; field = ""; body = 0
    for (i = 1; i <= NF; i++) {
      if ($i ~ /^[^ ]/) { field = $i; sub(/:.*/, "", field); v[field] = $i; sub(/^[^:]*: */, "", v[field]) }
      else if (field == "Files") v[field] = v[field] " " $i
      else if (field == "License") body++
    }
    if (NR == 1) print "H", ("Format" in v) && ("Source" in v), v["License"], ("Copyright" in v)
    else if ("Files" in v) print "F", v["Files"], v["License"], ("Copyright" in v), body
    else if ("License" in v) print "L", v["License"], body
    else print "?", $1 }' "$copyright")"
[ "$(head -1 <<<"$paragraphs" | cut -f1,2)" = "H	1" ] || fail "the copyright file's header lacks its Format or Source field"
! grep -P '^\?\t' <<<"$paragraphs" || fail "the copyright file has a paragraph that is neither Files nor License"
defined="$(awk -F'\t' '$1 == "L" { print $2 }' <<<"$paragraphs" | sort)"
[ -z "$(uniq -d <<<"$defined")" ] || fail "the copyright file defines $(uniq -d <<<"$defined" | tr '\n' ' ')twice"
used=""
header_license="$(head -1 <<<"$paragraphs" | cut -f3)"
[ -n "$header_license" ] && [ "$(head -1 <<<"$paragraphs" | cut -f4)" = 1 ] ||
  fail "the copyright file's header gives no License and Copyright of the work as a whole"
while IFS=$'\t' read -r kind pats lic has_copyright body; do
  if [ "$kind" = H ]; then  # the header's licence, as a Files paragraph's with no text of its own
    kind=F pats="(the header)" body=0
  fi
  [ "$kind" = F ] || continue
  [ "$has_copyright" = 1 ] && [ -n "$lic" ] || fail "the copyright file's Files paragraph for $pats lacks its Copyright or License"
  names="$(sed 's/ and /\n/g; s/ or /\n/g' <<<"$lic")"
  used+="$names"$'\n'
  while read -r name; do
    grep -qxF "$name" <<<"$defined" || { [ "$body" -gt 0 ] && [ "$name" = "$lic" ]; } ||
      fail "the copyright file gives $pats the licence $name, which no License paragraph defines"
  done <<<"$names"
done <<<"$paragraphs"
while IFS=$'\t' read -r kind lic lines; do
  [ "$kind" = L ] || continue
  grep -qxF "$lic" <<<"$used" || fail "the copyright file's License paragraph $lic is used by no Files paragraph nor the header"
  if [ -f "/usr/share/common-licenses/$lic" ]; then
    grep -q "/usr/share/common-licenses/$lic" "$copyright" || fail "the $lic paragraph does not point to /usr/share/common-licenses/$lic"
  elif [[ "$lic" != LicenseRef-* ]]; then
    (( lines >= 20 )) || fail "the $lic paragraph holds no full licence text ($lines lines)"
  fi
done <<<"$paragraphs"
for lic in OFL-1.1 Apache-2.0 Bitstream-Vera Arphic-1999 CC0-1.0; do grep -qxF "$lic" <<<"$used" || fail "no Files paragraph nor the header gives $lic"; done
# The Files patterns, in the order of their paragraphs (the last one matching a path is the one for it).
sources="$(find . -path ./.git -prune -o -path "./build*" -prune -o -type f -print | sed 's|^\./||')"
patterns="$(awk -F'\t' '$1 == "F" { n = split($2, p, " "); for (k = 1; k <= n; k++) print $3 "\t" p[k] }' <<<"$paragraphs")"
license_of() {  # license_of PATH: the licence the copyright file gives a file
  local lic pat found=""
  while IFS=$'\t' read -r lic pat; do
    # shellcheck disable=SC2053  # the pattern is a glob on purpose (* matches across folders)
    [[ "$1" == $pat ]] && found="$lic"
  done <<<"$patterns"
  echo "$found"
}
while IFS=$'\t' read -r _ pat; do
  matched=0
  while read -r f; do
    # shellcheck disable=SC2053
    if [[ "$f" == $pat ]]; then matched=1; break; fi
  done <<<"$sources"
  [ "$matched" = 1 ] || fail "the copyright file's Files pattern $pat matches no file of the source tree"
done <<<"$patterns"
# The AppStream file's own licence is the one its source's paragraph gives.
meta_license="$(sed -n 's|.*<metadata_license>\(.*\)</metadata_license>.*|\1|p' "$X"/tessaroon/usr/share/metainfo/*.metainfo.xml)"
[ "$(license_of packaging/tessaroon.metainfo.xml.in)" = "$meta_license" ] ||
  fail "the copyright file gives packaging/tessaroon.metainfo.xml.in $(license_of packaging/tessaroon.metainfo.xml.in), its metadata_license is $meta_license"
# The files that hold the fonts, which the build makes, are named in the header, whose licence is
# under every licence of the fonts: the program the two it embeds, the data archive all four.
header="$(awk 'BEGIN { RS = "" } NR == 1' "$copyright")"
for want in "usr/games/tessaroon:OFL-1.1 Apache-2.0" "usr/share/tessaroon/game.dat:OFL-1.1 Apache-2.0 Bitstream-Vera Arphic-1999"; do
  file="${want%%:*}"
  grep -qF "/$file" <<<"$header" || fail "the copyright file's header does not name /$file"
  for l in ${want#*:}; do
    grep -qE "(^| )$l( |$)" <<<"$header_license" || fail "the copyright file's header gives $header_license, without $l, which /$file is under"
  done
done
# Every font the build compiles into the program or draws or stores in the data, by its family and
# style and its package.
text="$(tr -s ' \n' '  ' <"$copyright")"
fonts="$(sed -n 's/^MKDATA_FONT_[A-Z_]*:FILEPATH=//p' "$BUILD/CMakeCache.txt")"
[ -n "$fonts" ] || fail "the build names no fonts (MKDATA_FONT_* in CMakeCache.txt)"
while read -r font; do
  name="$(fc-scan --format '%{index} %{family[0]} %{style[0]}\n' "$font" | sed -n 's/^0 //p')"
  pkg="$(dpkg-query -S "$font" 2>/dev/null | cut -d: -f1)" || fail "the font $font belongs to no Debian package"
  [ -n "$name" ] && grep -qF "$name" <<<"$text" || fail "the copyright file does not name the font ${name:-$font}"
  grep -qF "$pkg" <<<"$text" || fail "the copyright file does not name $pkg, the package of $name"
done <<<"$fonts"
echo "copyright: $(grep -c '^F' <<<"$paragraphs") Files paragraphs, $(grep -c '^L' <<<"$paragraphs") License paragraphs, each used"

if command -v lintian >/dev/null; then
  echo "== lintian"
  TMPDIR="$LINTIAN_TMP" lintian --tag-display-limit 0 -I "$DATA_DEB" "$DEB" 2>&1 | grep -v '^running with root privileges' | tee "$BUILD/lintian.log" || true
  ! grep -q '^[EW]: ' "$BUILD/lintian.log" || fail "lintian reports errors or warnings"
  ! grep -qE '^I: .*(hardening-|arch-dep-package-has-big-usr-share|copyright|binary-has-unneeded-section)' "$BUILD/lintian.log" || fail "lintian finds the hardening, the data's place, the copyright file or the stripping wanting"
fi

if [ "$SYSTEM" = 1 ]; then
  [ "$(id -u)" -eq 0 ] || fail "--system installs the packages: run it as root"
  echo "== apt-get install"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$DATA_DEB" "$DEB" >/dev/null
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
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tessaroon tessaroon-data >/dev/null
  left="$(dpkg -L tessaroon tessaroon-data 2>/dev/null | grep -v '^/usr$\|^/usr/share$\|^/usr/games$' || true)"
  for f in /usr/games/tessaroon /usr/share/tessaroon /usr/share/doc/tessaroon /usr/share/doc/tessaroon-data \
           /usr/share/man/man6/tessaroon.6.gz \
           /usr/share/applications/com.brevolt.Tessaroon.desktop /usr/share/metainfo/com.brevolt.Tessaroon.metainfo.xml; do
    [ -e "$f" ] && left+=" $f"
  done
  left+="$(find /usr/share/icons/hicolor -name 'com.brevolt.Tessaroon.*' 2>/dev/null)"
  [ -z "$left" ] || fail "left after apt-get remove: $left"
  [ "$shown" = 1 ] && [ "$status" = 0 ] || fail "the game started from its desktop entry did not show its window and end with status 0"
  echo "nothing left after apt-get remove"
fi
if [ "$SYSTEM" = 0 ]; then
  echo "not run: the system install, which changes this machine (scripts/package.sh --system, as root:" \
    "both packages installed with apt-get, the game started from its menu entry, both removed)"
fi
echo "package: 1 passed, 0 failed"

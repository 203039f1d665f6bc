#!/usr/bin/env bash
# Fails when a game source includes a folder above its own layer (see ARCHITECTURE.md):
# platform < shell < board < ui < play, frontend (side by side) < adventure < app.
# Quoted and angle-bracket includes count alike; a path with "./" or "../" is first resolved against
# the including file's folder. (The build's per-layer link check covers what includes cannot show.)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
find platform shell board ui play frontend adventure app \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk '
    BEGIN { split("platform shell board ui play frontend adventure app", n, " ")
            split("1 2 3 4 5 5 6 7", r, " "); for (i in n) rank[n[i]] = r[i] }
    # The folder a path lands in, once "." and ".." parts are resolved against dir.
    function topFolder(dir, path,   parts, out, k, m, i) {
      if (path !~ /^\.\.?\//) return substr(path, 1, index(path "/", "/") - 1)
      m = split(dir "/" path, parts, "/"); k = 0
      for (i = 1; i <= m; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (k > 0) k--; continue }
        out[++k] = parts[i]
      }
      return k > 1 ? out[1] : ""
    }
    match($0, /^[ \t]*#[ \t]*include[ \t]*["<][^">]+[">]/) {
      inc = substr($0, RSTART, RLENGTH); sub(/^[^"<]*["<]/, "", inc); sub(/[">]$/, "", inc)
      dir = FILENAME; sub(/\/[^\/]*$/, "", dir)
      to = topFolder(dir, inc)
      from = FILENAME; sub(/\/.*/, "", from)
      if (!(to in rank)) next
      if (rank[to] > rank[from] || (to != from && rank[to] == rank[from])) { print FILENAME " includes " to "/"; bad = 1 }
    }
    END { exit bad }'

#!/usr/bin/env bash
# Fails when a game source includes a folder above its own layer (see ARCHITECTURE.md):
# platform < shell < board < ui < play, frontend (side by side) < adventure < app.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
find platform shell board ui play frontend adventure app \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk '
    BEGIN { split("platform shell board ui play frontend adventure app", n, " ")
            split("1 2 3 4 5 5 6 7", r, " "); for (i in n) rank[n[i]] = r[i] }
    match($0, /^[ \t]*#[ \t]*include[ \t]+"[a-z]+\//) {
      to = substr($0, RSTART, RLENGTH); sub(/.*"/, "", to); sub(/\/$/, "", to)
      from = FILENAME; sub(/\/.*/, "", from)
      if (!(to in rank)) next
      if (rank[to] > rank[from] || (to != from && rank[to] == rank[from])) { print FILENAME " includes " to "/"; bad = 1 }
    }
    END { exit bad }'

#!/usr/bin/env bash
# Fails when a game source includes a folder above its own layer (see ARCHITECTURE.md):
# platform < shell < board < ui < play, frontend (side by side) < adventure < app.
set -uo pipefail
cd "${1:-$(dirname "$0")/..}"
rank() {
  case $1 in
    platform) echo 1 ;; shell) echo 2 ;; board) echo 3 ;; ui) echo 4 ;;
    play | frontend) echo 5 ;; adventure) echo 6 ;; app) echo 7 ;; *) echo 0 ;;
  esac
}
bad=0
while IFS= read -r f; do
  from=${f%%/*}
  while IFS= read -r to; do
    [ "$(rank "$to")" = 0 ] && continue
    if [ "$(rank "$to")" -gt "$(rank "$from")" ] || { [ "$to" != "$from" ] && [ "$(rank "$to")" = "$(rank "$from")" ]; }; then
      echo "$f includes $to/"
      bad=1
    fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([a-z]+)\/.*/\1/p' "$f")
done < <(find platform shell board ui play frontend adventure app -name '*.h' -o -name '*.cpp' | sort)
exit $bad

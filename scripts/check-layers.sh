#!/usr/bin/env bash
# Fails when a source file includes a file of a higher folder. The folders stand in layers:
#   containers/, text/ and analysis/ (bottom), then acquisition/ and ui/ (neither includes the
#   other), then window/.
# The build holds the same line for calls: each folder's library links only those below it, and the
# upward_call_* tests (tests/layers/) show that a call upward does not link.
set -euo pipefail
cd "$(dirname "$0")/.."
rank() {
  case "$1" in
    containers | text | analysis) echo 1 ;;
    acquisition | ui) echo 2 ;;
    window) echo 3 ;;
    *) echo 0 ;;
  esac
}
status=0
while IFS= read -r file; do
  from_folder=${file%%/*}
  from=$(rank "$from_folder")
  [ "$from" = 0 ] && continue
  while IFS= read -r target; do
    to_folder=${target%%/*}
    to=$(rank "$to_folder")
    [ "$to" = 0 ] && continue
    if [ "$to" -gt "$from" ] || { [ "$to" = "$from" ] && [ "$to_folder" != "$from_folder" ]; }; then
      echo "$file includes $target: $from_folder/ may not include $to_folder/"
      status=1
    fi
  done < <(sed -n -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/p' "$file")
done < <(git ls-files '*.h' '*.cpp' | grep -v -E '^(tests|bench|fuzz)/')
[ "$status" = 0 ] && echo "layers: no include reaches a higher folder"
exit "$status"

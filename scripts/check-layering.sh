#!/usr/bin/env bash
# Checks that the rooms of src include only downwards. From the top:
#
#   app > bridge, stellarium_config (side by side: neither includes the other)
#       > stellarium_process > dialogs > common > toolkit
#
# A room is the first folder under src; an include names the room it reaches by its first folder
# ("bridge/Ascom.h"), and an include without a folder stays in its own room. Every include of a
# room above the file's own, or beside it, is printed with its file and line, as is a folder of src
# that is no room, and the check fails. The native tests run it (ctest -R layering).
#
#   bash scripts/check-layering.sh [src folder]     (default: the repository's src)
set -euo pipefail

if [ $# -gt 1 ]; then
  echo "usage: bash scripts/check-layering.sh [src folder]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  src="${1%/}"
else
  cd "$(dirname "$0")/.."
  src=src
fi
if [ ! -d "$src" ]; then
  echo "check-layering: no folder $src" >&2
  exit 2
fi

# The folders of src, then path:line:text of every quoted include (none at all is no failure).
folders=$(find "$src" -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
includes=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src" || true)

awk -v src="$src" -v folders="$folders" '
BEGIN {
  rank["app"] = 6
  rank["bridge"] = 5; rank["stellarium_config"] = 5
  rank["stellarium_process"] = 4
  rank["dialogs"] = 3
  rank["common"] = 2
  rank["toolkit"] = 1
  bad = 0
  n = split(folders, folder, "\n")
  for (k = 1; k <= n; k++)
    if (folder[k] != "" && !(folder[k] in rank)) {
      printf "%s/%s: a folder that is no room of the layering (give it its place in scripts/check-layering.sh)\n",
             src, folder[k]
      bad++
    }
}
NF == 0 { next }
{
  i = index($0, ":"); path = substr($0, 1, i - 1); rest = substr($0, i + 1)
  j = index(rest, ":"); line = substr(rest, 1, j - 1); text = substr(rest, j + 1)
  sub(/^[[:space:]]+/, "", text); sub(/[[:space:]]+$/, "", text)
  rel = substr(path, length(src) + 2)
  room = (index(rel, "/") > 0) ? substr(rel, 1, index(rel, "/") - 1) : ""
  match(text, /"[^"]*"/); target = substr(text, RSTART + 1, RLENGTH - 2)
  to = (index(target, "/") > 0) ? substr(target, 1, index(target, "/") - 1) : room
  # Folders that are no room were named above; a file directly in src is in no room.
  if (!(room in rank) || to == room || !(to in rank)) next
  if (rank[to] > rank[room]) {
    printf "%s:%s: %s: %s includes %s, a room above it\n", path, line, text, room, to; bad++
  } else if (rank[to] == rank[room]) {
    printf "%s:%s: %s: %s includes %s, a room beside it\n", path, line, text, room, to; bad++
  }
}
END {
  if (bad > 0) { printf "layering: %d finding(s) against the room order\n", bad; exit 1 }
}' <<<"$includes"

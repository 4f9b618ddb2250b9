#!/usr/bin/env bash
# scripts/check-layering.sh over small trees of its own: a tree that keeps the room order passes,
# and each include against it fails the check with its file, line and include named.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/scripts/check-layering.sh"
# Under the build, as every test's folder is (the test runner names the build).
base="${CORVANE_BUILD_DIR:-$root/build/native}/tmp"
mkdir -p "$base"
work=$(mktemp -d "$base/layering.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A tree in the room order: every room includes the rooms below it and its own files.
good_tree() {
  local src="$1"
  mkdir -p "$src"/{app/win32,bridge,stellarium_config,stellarium_process,dialogs,common,toolkit/win32}
  printf '#include "bridge/Panel.h"\n#include "stellarium_config/Panel.h"\n' >"$src/app/Main.cpp"
  printf '#include <windows.h>\n#include "app/Main.h"\n' >"$src/app/win32/WinMain.cpp"
  printf '#include "stellarium_process/Panel.h"\n#include "common/Shell.h"\n' >"$src/bridge/Panel.h"
  printf '#include "dialogs/Message.h"\n#include "Panel.h"\n' >"$src/stellarium_config/Main.cpp"
  printf '#include "dialogs/Message.h"\n' >"$src/stellarium_process/Panel.h"
  printf '#include "common/Shell.h"\n' >"$src/dialogs/Message.h"
  printf '#include "toolkit/Types.h"\n#include <nlohmann/json.hpp>\n' >"$src/common/Shell.h"
  printf '#include "toolkit/Types.h"\n' >"$src/toolkit/win32/Peer.cpp"
}

good_tree "$work/good/src"
out=$(bash "$check" "$work/good/src" 2>&1) || fail "a tree in the room order was refused: $out"

# file (under src), the line put first in it, and what the check must say about it
cases=(
  "common/Shell.h|#include \"dialogs/Message.h\"|common includes dialogs, a room above it"
  "toolkit/win32/Peer.cpp|#  include \"app/Main.h\"|toolkit includes app, a room above it"
  "bridge/Panel.h|#include \"stellarium_config/Panel.h\"|bridge includes stellarium_config, a room beside it"
  "stellarium_config/Main.cpp|#include \"bridge/Panel.h\"|stellarium_config includes bridge, a room beside it"
  "stellarium_process/Panel.h|#include \"stellarium_config/Panel.h\"|stellarium_process includes stellarium_config,\
 a room above it"
  "scripting/Run.cpp|#include \"toolkit/Types.h\"|scripting: a folder that is no room of the layering"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r file include says <<<"$c"
  n=$((n + 1))
  src="$work/bad$n/src"
  good_tree "$src"
  mkdir -p "$(dirname "$src/$file")"
  { echo "$include"; cat "$src/$file" 2>/dev/null; } >"$src/$file.new"
  mv "$src/$file.new" "$src/$file"
  if out=$(bash "$check" "$src" 2>&1); then
    fail "$file: '$include' passed"
    continue
  fi
  if [[ "$says" == *"no room"* ]]; then
    expected="$src/${file%%/*}: a folder that is no room"
  else
    expected="$src/$file:1: ${include}: $says"
  fi
  [[ "$out" == *"$expected"* ]] || fail "$file: expected '$expected' in: $out"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures of $((n + 1)) cases failed"
  exit 1
fi
echo "all $((n + 1)) cases passed"

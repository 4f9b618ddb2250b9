#!/usr/bin/env bash
# Builds everything both ways and runs every test: the native unit tests, then the Windows
# tests under Wine (in the build's own prefix, on a private Xvfb display).
#
#   bash scripts/test.sh                  every test once
#   bash scripts/test.sh --repeat-win N   then the Windows suite N times in a row, stopping at the
#                                         first failing run; each run's slowest test is printed
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

repeat=1
while [ $# -gt 0 ]; do
  case "$1" in
    --repeat-win) repeat="$2"; shift 2 ;;
    *) echo "usage: bash scripts/test.sh [--repeat-win N]" >&2; exit 2 ;;
  esac
done

bash scripts/setup.sh

jobs=$(nproc)
native="$root/build/native"
win="$root/build/win"

cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$native" -j "$jobs"
cmake -S . -B "$win" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build "$win" -j "$jobs"

echo "== native tests"
ctest --test-dir "$native" --output-on-failure -j "$jobs"

source scripts/wine-session.sh
trap wine_session_stop EXIT
wine_session_start "$win"
for run in $(seq 1 "$repeat"); do
  if [ "$repeat" -gt 1 ]; then echo "== Windows tests (Wine), run $run of $repeat"; else echo "== Windows tests (Wine)"; fi
  log="$win/wine-tests-run.log"
  start=$(date +%s)
  ctest --test-dir "$win" --output-on-failure -j 4 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  if [ "$repeat" -gt 1 ]; then
    slowest=$(grep -E ' Test +#[0-9]+: ' "$log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec.*/\2 \1/' |
              sort -rn | head -1 | awk '{print $2 " (" $1 " s)"}')
    echo "== run $run: exit $status, $(( $(date +%s) - start )) s, slowest test: ${slowest:-none}"
  fi
  [ "$status" -eq 0 ] || exit "$status"
done

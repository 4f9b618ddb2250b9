#!/usr/bin/env bash
# Builds everything both ways and runs every test: the native unit tests, then the Windows
# tests under Wine (in the build's own prefix, on a private Xvfb display).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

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

echo "== Windows tests (Wine)"
export WINEARCH=win32 WINEPREFIX="$win/wineprefix" WINEDEBUG=-all
source scripts/xvfb.sh
start_xvfb
started_server=0
cleanup() {
  if [ "$started_server" = 1 ]; then wineserver -k >/dev/null 2>&1 || true; fi
  stop_xvfb
}
trap cleanup EXIT
bash "$win/wine-prefix-init.sh"
# A persistent server makes every later Wine start fast; the prefix set-up must be idle first.
wineserver -w
wineserver -p
started_server=1
# The first program of a fresh server starts Wine's background services, which would inherit
# ctest's output pipe and keep it open: start them here with nothing attached.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
ctest --test-dir "$win" --output-on-failure -j 4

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
source scripts/wine-session.sh
trap wine_session_stop EXIT
wine_session_start "$win"
ctest --test-dir "$win" --output-on-failure -j 4

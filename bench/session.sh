#!/usr/bin/env bash
# Runs corvane_bench.exe of a build (bench/session.sh <build folder> <benchmark arguments>) in the
# build's Wine prefix, with the simulated mount registered, on a private Xvfb display; bench/run.sh
# builds first and calls this.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
win="$1"
shift

source scripts/wine-session.sh
trap wine_session_stop EXIT
wine_session_start "$win"
CORVANE_BUILD_DIR="$win" CORVANE_SOURCE_DIR="$root" wine "$win/corvane_bench.exe" "$@"

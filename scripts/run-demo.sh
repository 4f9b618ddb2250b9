#!/usr/bin/env bash
# Runs Corvane under Wine with a ready demo: a Wine prefix of the project's own, a Stellarium
# user-data folder with a config.ini, and the simulated mount registered as an ASCOM driver.
# Uses the current display, or a private Xvfb when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh
win="$root/build/win"
cmake -S . -B "$win" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build "$win" -j "$(nproc)"

export WINEARCH=win32 WINEPREFIX="$root/build/demo/wineprefix" WINEDEBUG=-all
source scripts/xvfb.sh
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  echo "No display: running on a private Xvfb ($DISPLAY)."
fi
trap stop_xvfb EXIT

CORVANE_WINEPREFIX="$WINEPREFIX" bash "$win/wine-prefix-init.sh"
appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
stel="$(winepath -u "$appdata" 2>/dev/null)/Stellarium"
mkdir -p "$stel/modules/TelescopeControl"
if [ ! -f "$stel/config.ini" ]; then
  cp "$root/demo/config.ini" "$stel/config.ini"
fi
echo "Stellarium user-data folder: $stel"
echo "Starting Corvane (close its window to end the demo)."
wine "$win/Corvane.exe"
wineserver -w

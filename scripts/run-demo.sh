#!/usr/bin/env bash
# Runs Corvane, built as users run it (Release, in <build>/release, with its user guide), under
# Wine with a ready demo: a Wine prefix of the project's own, a Stellarium user-data folder as
# Stellarium 0.22 leaves it after a run with its telescope-control plug-in on (the files of demo/),
# and the simulated mount registered as an ASCOM driver ("Select mount" picks it). Uses the current
# display, or a private Xvfb when there is none. CORVANE_DEMO_BUILD chooses the build folder
# (default build); the simulator's CORVANE_SIM_* variables may be set beforehand and reach the
# program.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/setup.sh
build="${CORVANE_DEMO_BUILD:-$root/build}"
case "$build" in /*) ;; *) build="$root/$build" ;; esac
win="$build/release"
cmake -S . -B "$win" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  --no-warn-unused-cli >/dev/null
cmake --build "$win" -j "$(nproc)" --target Corvane AscomSim UserGuide

export WINEARCH=win32 WINEPREFIX="$build/demo/wineprefix" WINEDEBUG=-all
# The driver chooser answers with this ProgID instead of asking.
export CORVANE_SIM_CHOOSE="${CORVANE_SIM_CHOOSE:-Corvane.SimTelescope}"
source scripts/xvfb.sh
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb "$build"
  echo "No display: running on a private Xvfb ($DISPLAY)."
fi
trap stop_xvfb EXIT

# Creates the prefix once and registers the simulator in it (every run: the build may be new).
mkdir -p "$(dirname "$WINEPREFIX")"
CORVANE_WINEPREFIX="$WINEPREFIX" bash "$win/wine-prefix-init.sh"
appdata=$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')
stel="$(winepath -u "$appdata" 2>/dev/null)"
stel="${stel%/}/Stellarium"
mkdir -p "$stel/modules/TelescopeControl"
# Files already there are the user's (a folder of earlier demo runs gets only what it lacks).
for f in config.ini modules/TelescopeControl/device_models.json; do
  if [ ! -f "$stel/$f" ]; then
    cp "$root/demo/$f" "$stel/$f"
  fi
done

# "Help | Manual..." opens the user guide through the shell. Wine's prefix hands PDF files to its
# browser launcher, which passes them on to the host's xdg-open: keep that where xdg-open knows a
# PDF viewer; elsewhere the prefix has no program for PDF files, so that Corvane says where the
# guide is instead of nothing happening.
pdf_viewer=""
if command -v xdg-open >/dev/null 2>&1 && command -v xdg-mime >/dev/null 2>&1; then
  pdf_viewer=$(xdg-mime query default application/pdf 2>/dev/null || true)
fi
if [ -n "$pdf_viewer" ]; then
  wine reg add 'HKCR\.pdf' /ve /d pdffile /f >/dev/null 2>&1
  wine reg add 'HKCR\pdffile\shell\open\command' /ve /d '"C:\windows\system32\winebrowser.exe" "%1"' /f \
    >/dev/null 2>&1
  echo "PDF files open with the host's viewer ($pdf_viewer)."
else
  wine reg delete 'HKCR\pdffile\shell\open' /f >/dev/null 2>&1 || true
  echo "No PDF viewer on this host: \"Help | Manual...\" says where the user guide is."
fi
echo "Stellarium user-data folder: $stel"
echo "Starting Corvane (close its window to end the demo)."
wine "$win/Corvane.exe"
wineserver -w

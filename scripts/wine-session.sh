# Sourced by the scripts that run Windows programs of a build: wine_session_start <win-build>
# prepares the build's Wine prefix (with the simulated mount registered) on a private Xvfb display
# and keeps one Wine server running for the session; wine_session_stop ends both.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
WINE_SESSION_SERVER=0

wine_session_start() {
  local win="$1"
  export WINEARCH=win32 WINEPREFIX="$win/wineprefix" WINEDEBUG=-all
  start_xvfb
  bash "$win/wine-prefix-init.sh"
  # A persistent server makes every later Wine start fast; the prefix set-up must be idle first.
  wineserver -w
  wineserver -p
  WINE_SESSION_SERVER=1
  # The first program of a fresh server starts Wine's background services, which would inherit
  # the output of whatever runs next (ctest's pipe) and keep it open: start them here.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

wine_session_stop() {
  if [ "$WINE_SESSION_SERVER" = 1 ]; then wineserver -k >/dev/null 2>&1 || true; fi
  WINE_SESSION_SERVER=0
  stop_xvfb
}

# Sourced by the scripts that run Windows programs of a build: wine_session_start <win-build>
# prepares the build's Wine prefix (with the simulated mount registered) on a private Xvfb display
# and keeps one Wine server running for the session; wine_session_stop ends both, and a CUPS
# scheduler that the print tests left behind (when a time-out killed them before they could stop it).
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
WINE_SESSION_SERVER=0
WINE_SESSION_BUILD=""
WINE_SESSION_CUPS="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/wingui/dialogs/print/with-cups.sh"

wine_session_start() {
  local win="$1"
  WINE_SESSION_BUILD="$win"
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
  if [ -n "$WINE_SESSION_BUILD" ] && [ -f "$WINE_SESSION_CUPS" ]; then
    bash "$WINE_SESSION_CUPS" --stop "$WINE_SESSION_BUILD" || true
  fi
  stop_xvfb
}

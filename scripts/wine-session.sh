# Sourced by the scripts that run Windows programs of a build: wine_session_start <win-build>
# prepares the build's Wine prefix (with the simulated mount registered) on a private Xvfb display
# and keeps one Wine server running for the session, in the C.UTF-8 locale whatever the caller's;
# wine_session_stop ends both, and a CUPS scheduler that the print tests left behind (when a
# time-out killed them before they could stop it). A session killed before it could stop is
# cleaned up by the next one of the same build.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
WINE_SESSION_SERVER=0
WINE_SESSION_BUILD=""
WINE_SESSION_CUPS="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/wingui/dialogs/print/with-cups.sh"

wine_session_start() {
  local win="$1"
  WINE_SESSION_BUILD="$win"
  export WINEARCH=win32 WINEPREFIX="$win/wineprefix" WINEDEBUG=-all
  # Wine turns file names into bytes by the Unix locale: without a UTF-8 one (LANG unset, say) no
  # file name outside ASCII can be made. C.UTF-8 is on every Debian machine.
  export LC_ALL=C.UTF-8
  unset LANGUAGE
  wine_session_end_leftovers "$win"
  start_xvfb "$win"
  echo "$XVFB_PID $DISPLAY" >"$win/session-xvfb"
  bash "$win/wine-prefix-init.sh"
  # A persistent server makes every later Wine start fast; the prefix set-up must be idle first.
  wineserver -w
  # The server outlives this call; what it says when it ends (a dump of the objects left) goes to
  # the build's log rather than after the test report.
  wineserver -p >"$win/wineserver.log" 2>&1
  WINE_SESSION_SERVER=1
  # The first program of a fresh server starts Wine's background services, which would inherit
  # the output of whatever runs next (ctest's pipe) and keep it open: start them here.
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# What a killed session of this build left running: its Wine server (the prefix's alone, and its
# folder), its Xvfb (with the socket file a killed Xvfb cannot remove) and the print tests' scheduler.
wine_session_end_leftovers() {
  local win="$1" pid display
  if [ -d "$WINEPREFIX" ]; then wineserver -k >/dev/null 2>&1 || true; fi
  wine_session_remove_server_folder
  if [ -f "$win/session-xvfb" ] && read -r pid display <"$win/session-xvfb"; then
    local n="${display#:}"
    # Its own Xvfb: an Xvfb process working in this build's folder (start_xvfb starts it there).
    if tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q "^Xvfb " &&
       [ "$(readlink "/proc/$pid/cwd" 2>/dev/null)" = "$(cd "$win" && pwd -P)" ]; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    fi
    # A display's socket file that no server listens on any more (its server was killed).
    if ! kill -0 "$pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ] && [ -O "/tmp/.X11-unix/X$n" ] &&
       ! grep -q " @/tmp/.X11-unix/X$n\$" /proc/net/unix; then
      rm -f "/tmp/.X11-unix/X$n"
    fi
  fi
  rm -f "$win/session-xvfb"
  [ -f "$WINE_SESSION_CUPS" ] && bash "$WINE_SESSION_CUPS" --stop "$win"
  return 0
}

# A Wine server keeps its socket and lock in a folder of /tmp named after the prefix's device and
# inode ("server-<dev>-<inode>", in a /tmp/wine-* folder of its own), which outlives it: once the
# server is gone, the folder goes too.
wine_session_remove_server_folder() {
  [ -d "$WINEPREFIX" ] || return 0
  wineserver -w >/dev/null 2>&1 || true
  local name folder
  name=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
  for folder in /tmp/wine-*/"$name" "/tmp/.wine-$(id -u)/$name"; do
    [ -d "$folder" ] && [ -O "$folder" ] || continue
    rm -rf "$folder"
    rmdir "$(dirname "$folder")" 2>/dev/null || true
  done
}

wine_session_stop() {
  if [ "$WINE_SESSION_SERVER" = 1 ]; then
    wineserver -k >/dev/null 2>&1 || true
    wine_session_remove_server_folder
  fi
  WINE_SESSION_SERVER=0
  if [ -n "$WINE_SESSION_BUILD" ] && [ -f "$WINE_SESSION_CUPS" ]; then
    bash "$WINE_SESSION_CUPS" --stop "$WINE_SESSION_BUILD" || true
  fi
  stop_xvfb
  if [ -n "$WINE_SESSION_BUILD" ]; then rm -f "$WINE_SESSION_BUILD/session-xvfb"; fi
}

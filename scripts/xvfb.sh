# Sourced: start_xvfb <folder> starts a private Xvfb on a display it picks itself and exports
# DISPLAY; stop_xvfb ends it. Every Wine program of a run uses this one display.
XVFB_PID=""
start_xvfb() {
  local folder="$1" file number=""
  # Xvfb takes the first free display itself (-displayfd) and writes its number once it accepts
  # connections, so runs that start at the same moment never share one and a display is never
  # named before its server is up. The number comes through a file in the caller's folder, which
  # is also the server's working folder: that tells a run's own Xvfb from any other.
  file="$folder/xvfb-display"
  mkdir -p "$folder"
  : >"$file"
  (cd "$folder" && exec Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$file" </dev/null >/dev/null 2>&1) &
  XVFB_PID=$!
  for _ in $(seq 1 200); do
    read -r number <"$file" || true
    [ -n "$number" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$file"
  if [ -z "$number" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "Xvfb did not start" >&2
    stop_xvfb
    return 1
  fi
  export DISPLAY=":$number"
}
stop_xvfb() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" >/dev/null 2>&1 || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  XVFB_PID=""
}

#!/usr/bin/env bash
# Runs the print tests against a CUPS scheduler of their own, so that they need no printing service
# of the system and change none:
#
#   with-cups.sh <wine-run.sh> <test program> [test arguments]   start cupsd, run the tests, stop it
#   with-cups.sh --stop <build folder>                            stop one left behind (if any)
#
# cupsd runs with its configuration, spool, state, logs and socket in <build>/cups (it listens on
# that Unix socket alone, no TCP port), and the tests reach it through CUPS_SERVER. Its one queue
# prints through cups-pdf into <build>/cups/pdf. cups-pdf reads its settings only from /etc/cups:
# the queue's device URI names an instance of its own, whose file there
# (cups-pdf-<instance>.conf) sends the PDF files to that folder and goes when cupsd stops.
#
# The tests run twice: with the queue (printing, cancelling, a queue removed while the set-up
# dialog is open), then without any queue, which Wine reads from CUPS when a program starts.
set -uo pipefail

instance_of() { printf 'corvane-%s' "$(printf '%s' "$1" | cksum | cut -d' ' -f1)"; }

stop_cups() {
  local build="$1" root="$1/cups"
  if [ -f "$root/cupsd.pid" ]; then
    local pid
    pid=$(cat "$root/cupsd.pid")
    # Only the scheduler this script started for this build.
    if [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$root/conf/cupsd.conf"; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -KILL "$pid" 2>/dev/null
    fi
    rm -f "$root/cupsd.pid"
  fi
  rm -f "/etc/cups/cups-pdf-$(instance_of "$build").conf"
  if [ -f "$root/socket-folder" ]; then rm -rf "$(cat "$root/socket-folder")" "$root/socket-folder"; fi
}

if [ "${1:-}" = "--stop" ]; then
  stop_cups "$2"
  exit 0
fi

wine_run="$1"
exe="$2"
shift 2
build="${CORVANE_BUILD_DIR:?CORVANE_BUILD_DIR names the build folder}"
root="$build/cups"
instance=$(instance_of "$build")
queue=CorvanePDF

# cups-pdf's backend is root's alone (mode 0700): cupsd runs it only when cupsd itself runs as root.
if [ "$(id -u)" -ne 0 ]; then
  echo "with-cups.sh: the print tests need root (cups-pdf's backend runs only under a root cupsd)" >&2
  exit 1
fi

stop_cups "$build"
rm -rf "$root"
mkdir -p "$root"/{conf,spool,cache,state,tmp,log,pdf,pdf-spool}
sock="$root/cups.sock"
# A Unix socket's path has room for 107 bytes.
if [ ${#sock} -gt 100 ]; then
  mktemp -d /tmp/corvane-cups.XXXXXX >"$root/socket-folder"
  sock="$(cat "$root/socket-folder")/cups.sock"
fi

cat >"$root/conf/cupsd.conf" <<EOF
Listen $sock
LogLevel info
Browsing Off
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$root/conf/cups-files.conf" <<EOF
ServerRoot $root/conf
RequestRoot $root/spool
CacheDir $root/cache
StateDir $root/state
TempDir $root/tmp
ErrorLog $root/log/error_log
AccessLog $root/log/access_log
PageLog $root/log/page_log
Printcap $root/state/printcap
EOF
cat >"/etc/cups/cups-pdf-$instance.conf" <<EOF
Out $root/pdf
Spool $root/pdf-spool
Log $root/log
LogType 3
Grp root
EOF

trap 'stop_cups "$build"' EXIT
trap 'exit 143' TERM INT HUP
/usr/sbin/cupsd -f -c "$root/conf/cupsd.conf" -s "$root/conf/cups-files.conf" </dev/null >"$root/log/cupsd.out" 2>&1 &
echo $! >"$root/cupsd.pid"

export CUPS_SERVER="$sock"
for _ in $(seq 1 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "with-cups.sh: cupsd did not start" >&2
  cat "$root/log/cupsd.out" "$root/log/error_log" >&2 2>/dev/null
  exit 1
fi

export CORVANE_PRINT_QUEUE="$queue"
export CORVANE_PRINT_QUEUE_URI="cups-pdf:/$instance"
export CORVANE_PRINT_PPD="lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"
export CORVANE_PRINT_PDF_DIR="$root/pdf"
# lpadmin's note that printer drivers are deprecated is of no use here.
lpadmin -p "$queue" -v "$CORVANE_PRINT_QUEUE_URI" -E -m "$CORVANE_PRINT_PPD" 2>/dev/null

"$wine_run" "$exe" --gtest_filter='-PrintWithoutPrinter.*' "$@"
with_queue=$?
lpadmin -x "$queue" 2>/dev/null
"$wine_run" "$exe" --gtest_filter='PrintWithoutPrinter.*' "$@"
without=$?

if [ "$with_queue" -ne 0 ] || [ "$without" -ne 0 ]; then
  echo "== cupsd's log"; tail -n 40 "$root/log/error_log" 2>/dev/null
  echo "== cups-pdf's log"; tail -n 40 "$root"/log/cups-pdf-*_log 2>/dev/null
  exit 1
fi
exit 0

#!/usr/bin/env bash
# Runs the print tests against a CUPS scheduler of their own, so that they need no printing service
# of the system, change none, and need no root:
#
#   with-cups.sh <wine-run.sh> <test program> [test arguments]   start cupsd, run the tests, stop it
#   with-cups.sh --stop <build folder>                            stop one left behind (if any)
#
# cupsd runs as whoever runs the tests, with its configuration, spool, state, logs and socket in a
# folder of its own under /tmp (named in <build>/cups/home), and listens on that Unix socket alone,
# no TCP port; the tests reach it through CUPS_SERVER. The folder is not under the build because a
# scheduler started by root hands its filters to an unprivileged user, which must be able to reach
# the spool: a clone inside a home folder (mode 0700) would shut it out.
#
# The one queue is CUPS's own generic PostScript printer (A4) on a file device: every job's
# PostScript lands in the same file, which the tests turn into a PDF with ghostscript and read back
# with poppler's tools.
#
# The tests run twice: with the queue (printing, cancelling, a queue removed while the set-up
# dialog is open), then without any queue, which Wine reads from CUPS when a program starts.
set -uo pipefail

stop_cups() {
  local build="$1" pointer="$1/cups/home" home=""
  [ -f "$pointer" ] && home=$(cat "$pointer")
  # Only a folder this script made, and only the scheduler it started there.
  case "$home" in /tmp/corvane-cups.*) ;; *) home="" ;; esac
  if [ -n "$home" ] && [ -f "$home/cupsd.pid" ]; then
    local pid
    pid=$(cat "$home/cupsd.pid")
    if [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -qF "$home/conf/cupsd.conf"; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -KILL "$pid" 2>/dev/null
    fi
  fi
  [ -n "$home" ] && rm -rf "$home"
  rm -f "$pointer"
}

if [ "${1:-}" = "--stop" ]; then
  stop_cups "$2"
  exit 0
fi

wine_run="$1"
exe="$2"
shift 2
build="${CORVANE_BUILD_DIR:?CORVANE_BUILD_DIR names the build folder}"
queue=CorvanePrinter

# lpadmin is in /usr/sbin, which an ordinary user's PATH leaves out; the tests run it too.
case ":$PATH:" in *:/usr/sbin:*) ;; *) export PATH="$PATH:/usr/sbin" ;; esac

# What a case cannot run without, and the package that has it.
missing=()
for need in /usr/sbin/cupsd:cups-daemon lpadmin:cups-client lpstat:cups-client ipptool:cups-ipp-utils \
            /usr/lib/cups/filter/pstops:cups-core-drivers /usr/share/cups/drv/sample.drv:cups-common \
            ps2pdf:ghostscript pdftotext:poppler-utils pdfinfo:poppler-utils pdftoppm:poppler-utils; do
  what=${need%%:*}
  if [ "${what#/}" != "$what" ]; then [ -e "$what" ] || missing+=("$what (${need##*:})")
  else command -v "$what" >/dev/null || missing+=("$what (${need##*:})"); fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "with-cups.sh: the print tests cannot run without: ${missing[*]}; bash scripts/setup.sh installs them" >&2
  exit 1
fi

stop_cups "$build"
mkdir -p "$build/cups"
rm -rf "$build/cups/pdf"
mkdir -p "$build/cups/pdf"
home=$(mktemp -d /tmp/corvane-cups.XXXXXX) || { echo "with-cups.sh: no folder in /tmp" >&2; exit 1; }
echo "$home" >"$build/cups/home"
trap 'stop_cups "$build"' EXIT
trap 'exit 143' TERM INT HUP
# Open to the filters' user when cupsd runs as root; nothing in it is secret.
chmod 755 "$home"
mkdir -p "$home"/{conf,spool,cache,state,tmp,log,out}
chmod 755 "$home/out"
sock="$home/cups.sock"

cat >"$home/conf/cupsd.conf" <<EOF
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
  JobPrivateAccess all
  JobPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$home/conf/cups-files.conf" <<EOF
ServerRoot $home/conf
RequestRoot $home/spool
CacheDir $home/cache
StateDir $home/state
TempDir $home/tmp
ErrorLog $home/log/error_log
AccessLog $home/log/access_log
PageLog $home/log/page_log
Printcap $home/state/printcap
FileDevice Yes
EOF

/usr/sbin/cupsd -f -c "$home/conf/cupsd.conf" -s "$home/conf/cups-files.conf" </dev/null >"$home/log/cupsd.out" 2>&1 &
echo $! >"$home/cupsd.pid"

export CUPS_SERVER="$sock"
for _ in $(seq 1 100); do
  lpstat -r 2>/dev/null | grep -q "is running" && break
  sleep 0.1
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "with-cups.sh: cupsd did not start" >&2
  cat "$home/log/cupsd.out" "$home/log/error_log" >&2 2>/dev/null
  exit 1
fi

# Every job of the scheduler, oldest first: id, state, name, and the scheduler's message for it.
cat >"$home/jobs.test" <<'EOF'
{
  OPERATION Get-Jobs
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR keyword which-jobs all
  ATTR keyword requested-attributes job-id,job-state,job-name,job-printer-state-message
  DISPLAY job-id
  DISPLAY job-state
  DISPLAY job-name
  DISPLAY job-printer-state-message
}
EOF

export CORVANE_PRINT_QUEUE="$queue"
export CORVANE_PRINT_OUTPUT="$home/out/job.ps"
# What makes a queue, after "lpadmin -p <name>": here and in the tests that add one.
export CORVANE_PRINT_QUEUE_OPTIONS="-v file://$CORVANE_PRINT_OUTPUT -E -m drv:///sample.drv/generic.ppd -o PageSize=A4"
export CORVANE_PRINT_PDF_DIR="$build/cups/pdf"
export CORVANE_PRINT_JOBS_QUERY="ipptool -c ipp://$(printf '%s' "$sock" | sed 's#/#%2F#g')/ $home/jobs.test"
export CORVANE_PRINT_LOG="$home/log/error_log"
# lpadmin's note that printer drivers are deprecated is of no use here.
# shellcheck disable=SC2086 # the options are words of their own
if ! lpadmin -p "$queue" $CORVANE_PRINT_QUEUE_OPTIONS 2>"$home/log/lpadmin.out"; then
  echo "with-cups.sh: the queue could not be made:" >&2
  grep -v deprecated "$home/log/lpadmin.out" >&2
  exit 1
fi

"$wine_run" "$exe" --gtest_filter='-PrintWithoutPrinter.*' "$@"
with_queue=$?
lpadmin -x "$queue" 2>/dev/null
"$wine_run" "$exe" --gtest_filter='PrintWithoutPrinter.*' "$@"
without=$?

if [ "$with_queue" -ne 0 ] || [ "$without" -ne 0 ]; then
  echo "== cupsd's log"; grep -v "Limiting Get-Jobs" "$home/log/error_log" | tail -n 60
  exit 1
fi
exit 0

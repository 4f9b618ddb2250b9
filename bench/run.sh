#!/usr/bin/env bash
# Builds the Windows program as users run it (Release) and the benchmark, then (bench/session.sh)
# prepares the build's Wine prefix (with the simulated mount registered) on a private Xvfb display
# and runs corvane_bench.exe, which starts Corvane.exe and its floor program, drives them in turns and
# prints each figure beside its floor. Arguments go to the benchmark (--rounds R, --gotos N,
# --idle-seconds S, --compare <build folder>: the same run in turns with the Corvane.exe of a
# second build, which is used as it is, not built here).
# CORVANE_BENCH_BUILD chooses the build folder (default build/release, which scripts/run-demo.sh
# also uses). A benchmark prints; its figures never fail anything.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

args=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--compare" ] && [ $# -gt 1 ]; then
    other=$(cd "$2" && pwd)
    if [ ! -f "$other/Corvane.exe" ]; then
      echo "bench: no Corvane.exe in $other" >&2
      exit 2
    fi
    args+=(--compare "$other")
    shift 2
  else
    args+=("$1")
    shift
  fi
done

bash scripts/setup.sh >/dev/null
win="${CORVANE_BENCH_BUILD:-$root/build/release}"
case "$win" in /*) ;; *) win="$root/$win" ;; esac
cmake -S . -B "$win" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake --no-warn-unused-cli >/dev/null
cmake --build "$win" -j "$(nproc)" --target Corvane AscomSim corvane_bench >/dev/null

# Corvane.exe's ports are fixed (10000, 10002, 10003): where this machine allows it, the run gets a
# network of its own (loopback only), so that other Wine runs here neither take those ports nor
# answer the benchmark's client, and the benchmark's program holds up none of theirs.
session=(bash bench/session.sh "$win" "${args[@]}")
if command -v ip >/dev/null 2>&1 && unshare -n true 2>/dev/null; then
  unshare -n bash -c 'ip link set lo up && exec "$@"' bash "${session[@]}"
else
  "${session[@]}"
fi

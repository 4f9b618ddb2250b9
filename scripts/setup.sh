#!/usr/bin/env bash
# Installs everything the build, the tests and the demo need on a fresh Debian machine.
# Safe to run again: packages already present are left alone.
set -euo pipefail

# fonts-wine holds the font Wine draws the title bars' minimise, maximise and close symbols with
# (the Wine prefix set-up puts it where Wine finds it); it is only a recommendation of wine, which
# --no-install-recommends leaves out.
# The print tests need a CUPS scheduler with its generic PostScript driver, ipptool to ask it about
# its jobs, Wine's CUPS library (32-bit), ghostscript to turn a job into a PDF and poppler's tools to
# read the PDF back; the tests start and stop the scheduler they use themselves.
PKGS=(g++ cmake ninja-build googletest nlohmann-json3-dev python3
      g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686
      wine wine32:i386 fonts-wine xvfb xauth groff
      cups cups-ipp-utils libcups2:i386 ghostscript poppler-utils)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
  need_update=1
fi
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ] || [ "${need_update:-0}" = 1 ]; then
  $SUDO apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: all packages present"

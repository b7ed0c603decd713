#!/usr/bin/env bash
# Installs Debian packages, only those missing:
#   install-deps.sh run          what the program needs to build and run
#   install-deps.sh test         that, and what only the tests need
#   install-deps.sh <package>... the packages named
# Run as yourself: only the installation itself runs as root, through sudo
# (root installs directly).
set -euo pipefail

# The build tools, Qt with its own translations (the standard buttons and
# file dialogs in the desktop's language), the X client library with which
# the program finds out whether it can reach a display, and a font.
run_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libgl-dev libxcb1-dev
  qt6-translations-l10n
  fonts-liberation2
)

# Only the tests and the benchmarks: GoogleTest, Google Benchmark, clang and
# its sanitizer runtime for the fuzz targets, pdftotext to read the printed
# PDFs, a CUPS scheduler with the cups-pdf printer for the print-queue test,
# Xvfb, openbox and xdotool for the end-to-end tests, and desktop-file-utils,
# with which the install test checks the menu entry.
test_packages=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-dev
  poppler-utils
  cups-daemon cups-client printer-driver-cups-pdf
  xvfb openbox xdotool
  desktop-file-utils
)

if [ $# -eq 0 ]; then
  echo "usage: $0 run | test | <package>..." >&2
  exit 2
fi
case "$1" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) packages=("$@") ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "These packages are missing, and sudo is not there to install them:" >&2
      echo "  ${missing[*]}" >&2
      echo "Install them as root (apt-get install ${missing[*]}), or install sudo, then run this again." >&2
      exit 1
    fi
    SUDO="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

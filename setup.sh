#!/usr/bin/env bash
# Set-up on a fresh Debian 12 machine.
#   ./setup.sh run    install what is missing, build, start the editor
#   ./setup.sh test   install what is missing, build with sanitizers, run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(g++ make cmake pkgconf qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libxkbcommon-dev
  libvlc-dev libvlc-bin vlc-plugin-base vlc-plugin-video-output libbenchmark-dev qt6-svg-dev
  xvfb xauth imagemagick fonts-dejavu-core fonts-liberation2)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

case "${1:-}" in
  run)
    install_packages
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKALVENTO_TESTS=OFF
    cmake --build build -j "$jobs"
    exec ./build/bin/kalvento
    ;;
  test)
    install_packages
    cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DKALVENTO_SANITIZE=ON
    cmake --build build-test -j "$jobs"
    export QT_QPA_PLATFORM=offscreen
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build-test --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Set-up on a fresh Debian 12 machine.
#   ./setup.sh run    install what is missing, build, start the editor
#   ./setup.sh test   install what is missing; build with g++ (address and undefined-behaviour
#                     sanitizers) and with clang, run every test of both; run the fuzzers a
#                     minute each (KALVENTO_FUZZ_SECONDS)
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the editor needs.
run_packages=(g++ make cmake pkgconf qt6-base-dev libqt6sql6-sqlite libsqlite3-dev libxkbcommon-dev
  libvlc-dev libvlc-bin vlc-plugin-base vlc-plugin-video-output qt6-svg-dev qt6-translations-l10n
  fonts-dejavu-core fonts-liberation2 zlib1g-dev bubblewrap)
# What only the tests, the second compiler, the fuzzers and the benchmarks need (Qt's private
# headers: tests that give input as the window system does; LLVM's linker: clang's test
# programs link in an eighth of the time).
test_packages=(libbenchmark-dev xvfb xauth imagemagick clang libclang-rt-14-dev llvm lld
  qt6-base-private-dev)

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# KALVENTO_JOBS: fewer build and test jobs on a machine shared with others.
jobs=${KALVENTO_JOBS:-$(nproc 2>/dev/null || echo 2)}

# Builds the tests in their own folder with the given C and C++ compilers and runs them.
build_and_test() {
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=Debug -DKALVENTO_SANITIZE=ON -DKALVENTO_TEST_BUILD=ON \
    -DKALVENTO_UNITY_BUILD=ON -DCMAKE_C_COMPILER="$2" -DCMAKE_CXX_COMPILER="$3"
  cmake --build "$1" -j "$jobs"
  ctest --test-dir "$1" --output-on-failure -j "$jobs"
}

case "${1:-}" in
  run)
    install_packages "${run_packages[@]}"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKALVENTO_TESTS=OFF
    cmake --build build -j "$jobs"
    exec ./build/bin/kalvento
    ;;
  test)
    install_packages "${run_packages[@]}" "${test_packages[@]}"
    export QT_QPA_PLATFORM=offscreen
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # A second compiler reads the same code differently (argument evaluation order, other
    # warnings and sanitizer checks).
    build_and_test build-test gcc g++
    build_and_test build-clang clang clang++
    # The fuzzers: clang with libFuzzer, only the libraries and the five targets.
    cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DKALVENTO_SANITIZE=ON -DKALVENTO_FUZZ=ON \
      -DKALVENTO_TESTS=OFF -DKALVENTO_UNITY_BUILD=ON -DCMAKE_C_COMPILER=clang \
      -DCMAKE_CXX_COMPILER=clang++
    cmake --build build-fuzz -j "$jobs" --target fuzz_m3u_reader fuzz_ini_reader fuzz_collation \
      fuzz_merge fuzz_relayed_text
    fuzz/smoke.sh build-fuzz "${KALVENTO_FUZZ_SECONDS:-60}"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

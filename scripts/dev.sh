#!/usr/bin/env bash
# Sets up a Debian 12 machine for Kovrant, builds it, and runs it or its tests.
#   scripts/dev.sh run    build and start kovrant on emulated devices, whose memory
#                         stays in the user's state folder from one run to the next
#   scripts/dev.sh test   build and run every test
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KOVRANT_BUILD_DIR:-$root/build}"
mode="${1:-run}"

install_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -v '^\s*#' "$root/packaging/debian-packages.txt" | grep -v '^\s*$')
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    # Clones in other folders share the compiler cache: paths are hashed relative to the
    # clone, and the working directory (only in debug info) is left out of the hash.
    export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j "$(nproc)"
}

install_packages
build
case "$mode" in
run)
    "$build/src/app/kovrant" --simulate all \
        --sim-state "${XDG_STATE_HOME:-$HOME/.local/state}/kovrant/sim"
    ;;
test)
    cd "$build"
    # X11 pieces run against their own virtual server; -noreset keeps it from restarting
    # whenever its last client leaves, which would refuse the next test's connection.
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$(nproc)"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

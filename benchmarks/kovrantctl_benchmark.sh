#!/bin/sh
# Whole-process timings of kovrantctl's RV31 read and apply on the emulated mouse, as a
# user runs them: every run starts the program, takes the instance lock, reads or writes
# the mouse and saves the profiles. Prints minimum, median and maximum in milliseconds.
#   benchmarks/kovrantctl_benchmark.sh <build>/src/cli/kovrantctl [RUNS]
# Run it for two builds one after the other on the same machine to compare them.
set -eu
kovrantctl=$(realpath "$1")
runs=${2:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export KOVRANT_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/xdg"
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset DISPLAY WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE
sim="--simulate RV31 --sim-state $work/sim"

time_runs() { # label, then the words
    label=$1
    shift
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$(date +%s%N)
        "$kovrantctl" $sim "$@" >/dev/null
        end=$(date +%s%N)
        echo $(((end - start) / 1000))
        i=$((i + 1))
    done | sort -n | awk -v label="$label" '
        { t[NR] = $1 }
        END { printf "%-22s min %7.1f  median %7.1f  max %7.1f ms  (%d runs)\n",
                     label, t[1] / 1000, t[int((NR + 1) / 2)] / 1000, t[NR] / 1000, NR }'
}

"$kovrantctl" $sim RV31 read >/dev/null # the profiles exist before the first timed run
time_runs "RV31 read" RV31 read
time_runs "RV31 apply --activate" RV31 apply --activate

#!/usr/bin/env bash
# Installs the dependencies, builds Nimbrel with its tests and runs the whole suite
# headless, then the bounded fuzz runs. It stops when ArduPilot's parameter documentation
# or ArduPlane SITL is absent (see the README), so that no run passes on an empty
# documentation table or without the real aircraft.
# Each step's wall time and CPU time (user and system, of every process it ran) are
# printed at the end, for the README's figures.
set -euo pipefail
cd "$(dirname "$0")/.."
timings=()
ticks=$(getconf CLK_TCK)
# The CPU seconds of the processes this shell has waited for, their own children included.
children_cpu() {
    local stat
    read -r -a stat </proc/$$/stat
    echo $(((stat[15] + stat[16]) / ticks))
}
step() {
    local name=$1 start=$SECONDS cpu
    cpu=$(children_cpu)
    shift
    "$@"
    timings+=("$name $((SECONDS - start)) s, CPU $(($(children_cpu) - cpu)) s")
}
trap 'printf "%s\n" "${timings[@]}"' EXIT
step install scripts/install-deps.sh
step build scripts/build.sh -DNIMBREL_BUILD_TESTS=ON -DNIMBREL_REQUIRE_PARAMETER_DOCS=ON -DNIMBREL_REQUIRE_SITL=ON

work=$(mktemp -d)
trap 'rm -rf "$work"; printf "%s\n" "${timings[@]}"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
export HOME="$work/home" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen QML_DISABLE_DISK_CACHE=1
mkdir -p "$HOME" "$TMPDIR"

# One test program per core: the suites wait on state, not on time, so a loaded machine
# only makes them slower. The time-out only catches a program that hangs: it is twice
# the longest entry's time on a loaded machine, and more on a machine of few cores.
cores=$(nproc)
timeout=$((cores >= 4 ? 600 : 1200))
step tests bash -c "cd build && ctest --output-on-failure -j$cores --timeout $timeout"

if [ -x fuzz/run.sh ]; then
    step fuzz fuzz/run.sh
fi

#!/usr/bin/env bash
# Installs the dependencies, builds Nimbrel with its tests and runs the whole suite
# headless, then the bounded fuzz runs. It stops when ArduPilot's parameter documentation
# is absent (see the README), so that no run passes on an empty documentation table.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DNIMBREL_BUILD_TESTS=ON -DNIMBREL_REQUIRE_PARAMETER_DOCS=ON

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 0700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
export HOME="$work/home" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen QML_DISABLE_DISK_CACHE=1
mkdir -p "$HOME" "$TMPDIR"

(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300)

if [ -x fuzz/run.sh ]; then
    fuzz/run.sh
fi

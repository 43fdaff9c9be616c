#!/usr/bin/env bash
# Configures and builds Nimbrel into ./build (Release with debug info). With ccache
# installed, compiles go through it, keyed on paths relative to the checkout, so that a
# fresh clone in another folder reuses what an earlier build compiled; the sloppiness lets
# it cache the units that read a precompiled header.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
    export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
cmake --build build -j"$(nproc)"

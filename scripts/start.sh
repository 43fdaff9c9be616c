#!/usr/bin/env bash
# Installs the dependencies, builds Nimbrel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DNIMBREL_BUILD_TESTS=OFF
exec build/src/nimbrel "$@"

#!/usr/bin/env bash
# Installs the dependencies, builds Nimbrel (with its tools and benchmarks, without the test
# suites) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh -DNIMBREL_BUILD_TESTS=OFF -DNIMBREL_REQUIRE_PARAMETER_DOCS=OFF
exec build/src/nimbrel "$@"

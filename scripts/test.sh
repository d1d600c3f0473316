#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test; the window's tests run headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
scripts/build.sh -DZINDRAL_WERROR=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"

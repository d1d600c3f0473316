#!/usr/bin/env bash
# The web page's load and command times in headless chromium, beside the same core under node
# and zindral-cli (Release, build-perf/), on raid.txt and a long battle of 1 MB.
#   scripts/measure-web.sh [RUNS]      default 9; prints medians
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
scripts/web.sh build >/dev/null
scripts/deps.sh webtest
cmake -S . -B build-perf -DCMAKE_BUILD_TYPE=Release -DZINDRAL_BUILD_APP=OFF -DZINDRAL_BUILD_TESTS=OFF >/dev/null
cmake --build build-perf -j "$(nproc)" --target zindral-cli >/dev/null
node bench/web.mjs --site build-web/site --cli build-perf/cli/zindral-cli --source . --runs "$runs"

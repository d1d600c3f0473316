#!/usr/bin/env bash
# The web page's load time and the main command's time in headless chromium, beside the same
# work natively (zindral_bench's BM_PageCommand, Release, build-perf/) and as WebAssembly under
# node, on raid.txt, on a long battle of 1 MB and on the raid of every report language
# (tests/data/reports/languages/*-raid.txt); then big input: an 8 MB report file opened and the
# same 8 MB pasted with Ctrl+V, each with the longest task on the page's thread meanwhile.
#   scripts/measure-web.sh [RUNS]      default 9 browser starts; prints medians
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
scripts/web.sh build >/dev/null
scripts/deps.sh webtest
cmake -S . -B build-perf -DCMAKE_BUILD_TYPE=Release -DZINDRAL_BUILD_APP=OFF -DZINDRAL_BUILD_TESTS=OFF >/dev/null
cmake --build build-perf -j "$(nproc)" --target zindral_bench >/dev/null
native=$(mktemp)
trap 'rm -f "$native"' EXIT
build-perf/bench/zindral_bench --benchmark_filter=BM_PageCommand --benchmark_min_time=0.5 \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_out_format=json --benchmark_out="$native" >/dev/null
node bench/web.mjs --site build-web/site --native "$native" --source . --runs "$runs"

#!/usr/bin/env bash
# How long the window takes to appear, against an empty Qt window started the same way.
#   scripts/measure-start.sh [PROGRAM] [RUNS]      default: build/app/zindral, 15 runs
# Both programs run under one Xvfb server from the examples folder; a preloaded shim notes the
# wall-clock time at which the program asks the X server to map its first window, and the
# program is then ended. Prints each program's median time from exec to that moment, and the
# ratio. Builds its two helpers (the shim and the empty window) into build-perf/start/.
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/app/zindral}")
runs=${2:-15}
out=build-perf/start
scripts/deps.sh measure
mkdir -p "$out"

cat >"$out/mapshim.c" <<'EOF'
// Notes the time of the first xcb_map_window call in the file named by ZINDRAL_MAP_STAMP.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
typedef struct { unsigned int sequence; } cookie_t;
cookie_t xcb_map_window(void* c, uint32_t window) {
  static int done;
  if (!done) {
    done = 1;
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    FILE* f = fopen(getenv("ZINDRAL_MAP_STAMP"), "w");
    if (f) { fprintf(f, "%lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec); fclose(f); }
  }
  cookie_t (*real)(void*, uint32_t) = (cookie_t (*)(void*, uint32_t))dlsym(RTLD_NEXT, "xcb_map_window");
  return real(c, window);
}
EOF
cat >"$out/empty_window.cpp" <<'EOF'
// An empty Qt window of the narrow main window's size: the yardstick for start-up time.
#include <QApplication>
#include <QWidget>
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(445, 500);
  window.show();
  return app.exec();
}
EOF
cc -O2 -shared -fPIC -o "$out/mapshim.so" "$out/mapshim.c" -ldl
# shellcheck disable=SC2046
c++ -O2 -std=c++17 -fPIC -o "$out/empty_window" "$out/empty_window.cpp" $(pkg-config --cflags --libs Qt6Widgets)

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

# Milliseconds from exec to the first map request, one run.
one_run() {
  local stamp=$out/stamp
  rm -f "$stamp"
  local start
  start=$(date +%s%N)
  (cd examples && DISPLAY=$display QT_QPA_PLATFORM=xcb ZINDRAL_MAP_STAMP=$(realpath -m "../$stamp") \
    LD_PRELOAD=$(realpath "../$out/mapshim.so") exec "$1") >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 2000); do [ -s "$stamp" ] && break; sleep 0.005; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -s "$stamp" ] || { echo "no window from $1" >&2; exit 1; }
  echo $((($(cat "$stamp") - start) / 1000000))
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

one_run "$program" >/dev/null  # warm the file cache for both
one_run "$(realpath "$out/empty_window")" >/dev/null
app_times=() empty_times=()
for _ in $(seq "$runs"); do
  app_times+=("$(one_run "$program")")
  empty_times+=("$(one_run "$(realpath "$out/empty_window")")")
done
app=$(printf '%s\n' "${app_times[@]}" | median)
empty=$(printf '%s\n' "${empty_times[@]}" | median)
echo "zindral:      median ${app} ms  (runs: ${app_times[*]})"
echo "empty window: median ${empty} ms  (runs: ${empty_times[*]})"
awk -v a="$app" -v e="$empty" 'BEGIN {printf "ratio: %.2f\n", a / e}'

#!/usr/bin/env bash
# scripts/run.sh on a machine without a display: one line, in German and English, that says how
# to start it, and exit status 1, before anything is installed or built.
set -uo pipefail
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$1" 2>&1)
status=$?
printf '%s\n' "$out"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
[ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || { echo "not one line"; exit 1; }
[[ $out == *Bildschirm* && $out == *display* && $out == *scripts/run.sh* ]] || { echo "unclear"; exit 1; }

#!/usr/bin/env bash
# Builds the window (nothing else) and starts it from the examples folder, so the first start
# finds default.tpl there. The settings file lives beside the program, as zindral.ini; the
# link build/app/Beispiele leads the file dialogs to the example templates.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Kein Bildschirm (DISPLAY ist leer): scripts/run.sh in einer grafischen Sitzung starten · No display (DISPLAY is empty): run scripts/run.sh from a graphical session" >&2
  exit 1
fi
scripts/deps.sh
cmake -S . -B build
cmake --build build -j "$(nproc)" --target zindral
[ -e build/app/zindral.ini ] || cp examples/zindral.ini build/app/zindral.ini
[ -e build/app/Beispiele ] || ln -s ../../examples build/app/Beispiele
cd examples
exec ../build/app/zindral "$@"

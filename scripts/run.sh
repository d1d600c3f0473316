#!/usr/bin/env bash
# Builds Zindral and starts the window from the examples folder, so the first start finds
# default.tpl there. The settings file lives beside the program, as zindral.ini.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
[ -e build/app/zindral.ini ] || cp examples/zindral.ini build/app/zindral.ini
cd examples
exec ../build/app/zindral "$@"

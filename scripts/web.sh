#!/usr/bin/env bash
# Zindral as a web page: installs what is missing from Debian (emscripten and its node),
# compiles the core to WebAssembly into build-web/ and serves build-web/site on 127.0.0.1.
#   scripts/web.sh [PORT]   build and serve (from port 8080, or PORT, the first one free)
#   scripts/web.sh build    build only; build-web/site is the folder to host
#   scripts/web.sh test     build, build zindral-cli natively, and run the page's tests
#                           (its core under node, the page in headless chromium)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=serve
port=8080
case ${1:-} in
  build | test) mode=$1 ;;
  '') ;;
  *[!0-9]*) echo "Usage: scripts/web.sh [PORT | build | test]" >&2; exit 2 ;;
  *) port=$1 ;;
esac

if [ "$mode" = test ]; then
  scripts/deps.sh webtest
else
  scripts/deps.sh web
fi

# Debian's emscripten finds its JavaScript helpers where Debian's node looks for modules; a
# node from elsewhere has to be told.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZINDRAL_CLI="$(pwd)/build/cli/zindral-cli" >/dev/null
cmake --build build-web -j "$(nproc)"

case $mode in
  build)
    echo "The page is in $(pwd)/build-web/site"
    ;;
  test)
    # The reference: zindral-cli of the native build (configured as scripts/build.sh does).
    [ -f build/CMakeCache.txt ] || cmake -S . -B build >/dev/null
    cmake --build build -j "$(nproc)" --target zindral-cli
    # axe-core, the accessibility checker the page's test runs in chromium: a test tool, never
    # part of the page. Fetched once into build-web/test-tools.
    axe=build-web/test-tools/node_modules/axe-core/axe.min.js
    if [ ! -f "$axe" ]; then
      command -v npm >/dev/null || scripts/deps.sh npm
      npm install --prefix build-web/test-tools --no-save --no-audit --no-fund --loglevel=error axe-core@4.10.2
    fi
    ctest --test-dir build-web --output-on-failure
    ;;
  serve)
    exec python3 - "$port" build-web/site <<'PY'
import functools, http.server, sys
first, folder = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
for port in range(first, first + 20):
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        break
    except OSError:
        continue
else:
    sys.exit(f"web.sh: no free port from {first} to {first + 19}")
print(f"Zindral in the browser: http://127.0.0.1:{port}/   (Ctrl+C stops the server)", flush=True)
try:
    server.serve_forever()
except KeyboardInterrupt:
    pass
PY
    ;;
esac

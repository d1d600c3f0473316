#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need and the machine lacks.
#   scripts/deps.sh          the build (window, tool, tests and benchmark)
#   scripts/deps.sh test     also a browser, an X server without a screen and aha, for running the tests
#   scripts/deps.sh fuzz     also clang with libFuzzer, for scripts/fuzz.sh
#   scripts/deps.sh measure  also GNU time and an X server without a screen, for scripts/measure-*.sh
#   scripts/deps.sh web      also emscripten and python3, for scripts/web.sh
#   scripts/deps.sh webtest  also emscripten and chromium, for scripts/web.sh test
#   scripts/deps.sh npm      also npm, for the test tools scripts/web.sh test fetches
set -euo pipefail

packages=(
  build-essential cmake
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n
  fonts-liberation fonts-dejavu-core
  dpkg-dev
)
for extra in "$@"; do
  case $extra in
    # The --html page checked in a real browser and its colours on screen; an X server for the
    # tests that need one (the clipboard without an owner); aha, a converter of ANSI colours to
    # HTML, for the post as a Discord ```ansi block.
    test) packages+=(chromium imagemagick xvfb xauth aha) ;;
    fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
    measure) packages+=(time xvfb x11-utils pkg-config) ;;
    web) packages+=(emscripten nodejs python3) ;;
    webtest) packages+=(emscripten nodejs chromium) ;;
    # npm, for axe-core in the page's accessibility test; web.sh asks for it only where node
    # came without it (Debian's own nodejs).
    npm) packages+=(npm) ;;
    *) echo "deps.sh: unknown package list $extra" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
# Another program may be installing (an update, a second build): wait for it rather than fail,
# and let apt-get wait too for a lock taken between the check and its start.
scripts=$(dirname "$0")
"$scripts/wait-apt.sh"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update
"$scripts/wait-apt.sh"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"

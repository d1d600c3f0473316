#!/usr/bin/env bash
# The installed tree: cmake --install into a scratch prefix, every file in its place, and the
# installed zindral-cli, started from a folder without templates and with an empty home, finds
# the shipped template and colours. The menu entry passes desktop-file-validate when it is there.
#   install_test.sh BUILD-DIR TEST-DATA
set -u
build=$1
data=$2
failures=0
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

prefix=$tmp/moved/usr
cmake --install "$build" --prefix "$tmp/usr" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
# Moved as a whole after installing: the programs must find their files relative to themselves.
mkdir -p "$tmp/moved" && mv "$tmp/usr" "$prefix"

for f in bin/zindral-cli share/applications/zindral.desktop \
         share/icons/hicolor/scalable/apps/zindral.svg share/man/man1/zindral-cli.1.gz \
         share/doc/zindral/README.md share/doc/zindral/docs/templates.de.md; do
  [ -s "$prefix/$f" ] || fail "missing $f"
done
# The shipped templates and colours: whatever examples/ holds of them, as it holds them, and
# nothing else of the folder.
examples=$data/../../examples
shipped=$(cd "$examples" && ls -- *.tpl zindral.ini)
installed=$(cd "$prefix/share/zindral" && ls)
[ "$installed" = "$shipped" ] || fail "share/zindral holds $(echo $installed), examples/ $(echo $shipped)"
for f in $shipped; do
  cmp -s "$examples/$f" "$prefix/share/zindral/$f" || fail "share/zindral/$f differs from examples/$f"
done
if [ -e "$build/app/zindral" ] && [ ! -x "$prefix/bin/zindral" ]; then fail "missing bin/zindral"; fi
gzip -dc "$prefix/share/man/man1/zindral-cli.1.gz" | grep -q '^\.TH ZINDRAL-CLI 1' || fail "man page"

# As installed from a package: the program's folder cannot be written (root goes by share/zindral).
chmod a-w "$prefix/bin"
mkdir -p "$tmp/home" "$tmp/work"
(
  cd "$tmp/work" &&
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$tmp/home" \
    "$prefix/bin/zindral-cli" "$data/reports/raid.txt" >"$tmp/post" 2>"$tmp/err"
) || fail "installed zindral-cli: $(cat "$tmp/err")"
cmp -s "$tmp/post" "$data/expected/raid-default.post" ||
  fail "installed zindral-cli: post differs from the shipped template with the shipped colours"
[ -z "$(ls -A "$tmp/home")" ] || fail "zindral-cli wrote into the home folder"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/zindral.desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate not installed: menu entry not validated"
fi

[ "$failures" -eq 0 ] && echo "installed tree passed"
exit $((failures > 0))

#!/usr/bin/env bash
# zindral-cli --html in a real browser. Every shipped template on every test report gives a
# page; headless Chromium then loads pages and what it shows is checked: the post's text, its
# colours on screen on a light and on a dark page, and a player name made of markup that stays
# text and runs nothing.
#   html_browser_test.sh CLI DATA-DIR EXAMPLES-DIR CHROMIUM
set -u
cli=$1
data=$2
examples=$3
browser=${4:-}
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ -z "$browser" ] || [ ! -x "$browser" ]; then
  echo "FAIL: Chromium not found (scripts/deps.sh installs it)"
  exit 1
fi

# browse ARGS... URL: one headless run with a profile of its own, nothing from the network.
browse() {
  local profile
  profile=$(mktemp -d "$tmp/profile.XXXX")
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
    --disable-background-networking --disable-component-update --disable-sync \
    --user-data-dir="$profile" "$@" 2>>"$tmp/browser.log"
}

# histogram PNG: one line "COUNT R G B" per colour of the screenshot.
histogram() {
  convert "$1" -alpha off -depth 8 -format %c histogram:info:- |
    sed -nE 's/^ *([0-9]+): *\( *([0-9]+), *([0-9]+), *([0-9]+).*/\1 \2 \3 \4/p'
}

# pixels PNG R G B: how many pixels have exactly that colour.
pixels() { histogram "$1" | awk -v r="$2" -v g="$3" -v b="$4" '$2 == r && $3 == g && $4 == b { n += $1 } END { print n + 0 }'; }

ini=$examples/zindral.ini

# Every template on every report: a whole page each time.
for tpl in "$examples"/*.tpl "$data"/templates/*.tpl; do
  for report in "$data"/reports/*.txt; do
    name="$(basename "$tpl" .tpl)-$(basename "$report" .txt)"
    if ! "$cli" --html -s "$ini" -t "$tpl" -o "$tmp/$name.html" "$report" 2>"$tmp/err"; then
      fail "$name: exit status ($(cat "$tmp/err"))"
    elif [ "$(head -c 15 "$tmp/$name.html")" != "<!DOCTYPE html>" ] || ! tail -n 1 "$tmp/$name.html" | grep -q '^</html>$'; then
      fail "$name: not a whole page"
    fi
  done
done

# The text as the browser has it after parsing, and the colours the post gave it.
dom=$tmp/kurz.dom
browse --dump-dom "file://$tmp/kurz-raid.html" >"$dom"
grep -qF '<b>Raid vom 11-25 um 14:39:26: Tarvok, Miral vs. Keldor</b> – Der Angreifer gewinnt.' "$dom" || fail "kurz: heading not in the page"
grep -qF '<span style="--bb-c:#95a5a6"><span class="bb-color" style="color:#95a5a6">12.345</span></span> Metall' "$dom" ||
  fail "kurz: coloured loot not in the page"

# A player whose name is markup: shown as text, no element made of it, no script run.
sed "s/Alpha/<script>document.title=\"pwned\"<\/script><img src=x onerror=\"document.title='img'\">\"onload=/" \
  "$data/reports/small.txt" >"$tmp/hostile.txt"
"$cli" --html -s "$ini" -t "$examples/kurz.tpl" -o "$tmp/hostile.html" "$tmp/hostile.txt" || fail "hostile: exit status"
browse --dump-dom "file://$tmp/hostile.html" >"$tmp/hostile.dom"
grep -qF "Angreifer: &lt;script&gt;document.title=\"pwned\"&lt;/script&gt;&lt;img src=x onerror=\"document.title='img'\"&gt;\"onload=, " \
  "$tmp/hostile.dom" || fail "hostile: name not shown as text"
grep -qiE '<script|<img' "$tmp/hostile.dom" && fail "hostile: markup from the report became an element"
grep -qF '<title>Zindral - Vorschau</title>' "$tmp/hostile.dom" || fail "hostile: the title changed"

# Colours on screen. Large bold letters, so that their strokes hold pixels of the exact colour.
printf '%s\r\n' '[size=32][b][color=#C0392B]MMMMMMMM[/color][/b][/size]' \
  '[size=32][b][color=#000000]MMMMMMMM[/color][/b][/size]' >"$tmp/colours.tpl"
"$cli" --html -s "$ini" -t "$tmp/colours.tpl" -o "$tmp/colours.html" "$data/reports/small.txt" || fail "colours: exit status"

browse --window-size=900,400 --screenshot="$tmp/light.png" "file://$tmp/colours.html" >/dev/null
[ "$(pixels "$tmp/light.png" 192 57 43)" -ge 100 ] || fail "light page: no text in #C0392B"
[ "$(pixels "$tmp/light.png" 0 0 0)" -ge 100 ] || fail "light page: no text in #000000"
[ "$(pixels "$tmp/light.png" 255 255 255)" -ge 10000 ] || fail "light page: the post is not on white"

# On a dark page black text would vanish: it is lightened to a readable grey.
browse --force-dark-mode --blink-settings=preferredColorScheme=0 --window-size=900,400 \
  --screenshot="$tmp/dark.png" "file://$tmp/colours.html" >/dev/null
[ "$(pixels "$tmp/dark.png" 36 37 38)" -ge 10000 ] || fail "dark page: the post is not on #242526"
[ "$(pixels "$tmp/dark.png" 0 0 0)" -eq 0 ] || fail "dark page: black text on the dark background"
greys=$(histogram "$tmp/dark.png" | awk '$2 == $3 && $3 == $4 && $2 >= 140 && $2 < 255 && $1 >= 100' | wc -l)
[ "$greys" -ge 1 ] || fail "dark page: no light grey text"

if [ "$failures" -gt 0 ]; then
  echo "--- browser messages"
  tail -n 20 "$tmp/browser.log"
  exit 1
fi
echo "all passed"

#!/usr/bin/env bash
# zindral-cli end to end: reports and templates from tests/data in, posts compared byte for byte
# with the expected files; the error paths with their messages and exit codes.
set -u
cli=$1
data=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Counted in a file, so that a failure inside a (cd …) subshell counts too.
fail() { echo "FAIL: $*"; echo x >>"$tmp/failures"; }

# same_output NAME EXPECTED-FILE ARGS...: runs the tool in the current folder
same_output() {
  local name=$1 expected=$2
  shift 2
  if ! "$cli" "$@" >"$tmp/out" 2>"$tmp/err"; then
    fail "$name: exit $? ($(cat "$tmp/err"))"
  elif ! cmp -s "$tmp/out" "$expected"; then
    fail "$name: output differs from $expected"
    diff <(od -c "$expected") <(od -c "$tmp/out") | head -n 10
  fi
}

# fails_with NAME STATUS MESSAGE ARGS...
fails_with() {
  local name=$1 status=$2 message=$3
  shift 3
  "$cli" "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit $got, expected $status"
  grep -qF -- "$message" "$tmp/err" || fail "$name: stderr lacks '$message': $(cat "$tmp/err")"
  [ -s "$tmp/out" ] && fail "$name: wrote to stdout"
  return 0
}

r=$data/reports t=$data/templates e=$data/expected
ini=$data/../../examples/zindral.ini
tpl=$data/../../examples/default.tpl

same_output "post, Windows-1252 report" "$e/raid-default.post" -s "$ini" -t "$tpl" "$r/raid.txt"
same_output "post, UTF-8 report with LF lines" "$e/raid-default.post" -s "$ini" -t "$tpl" "$r/raid-utf8.txt"
for example in kurz geschichte tabelle bilanz; do
  same_output "post, example $example" "$e/raid-$example.post" -s "$ini" -t "$data/../../examples/$example.tpl" "$r/raid.txt"
done
# Each language's template with a report in its language: the post in that language throughout,
# one expected post <code>-raid-<template>.post for each.
for expected in "$e"/*-raid-*.post; do
  name=${expected##*/} name=${name%.post}
  language=${name%%-raid-*} example=${name#*-raid-}
  same_output "post, example $example" "$expected" \
    -s "$ini" -t "$data/../../examples/$example.tpl" "$r/languages/$language-raid.txt"
done
# The loot line without commas: the figures built on the loot stay empty.
same_output "post, example bilanz, loot line without commas" "$e/raid-ohne-komma-bilanz.post" \
  -s "$ini" -t "$data/../../examples/bilanz.tpl" "$r/raid-ohne-komma.txt"
same_output "post, UTF-8 template" "$e/raid-story.post" -s "$data/settings/plain.ini" -t "$t/story-utf8.tpl" "$r/raid.txt"
same_output "condensed" "$e/raid.condensed" -c "$r/raid.txt"
same_output "condensed, long option" "$e/raid.condensed" --condensed "$r/raid.txt"
# -c --html is the page of the condensed report: the same page as the condensed report used as
# a template (it holds no "§").
"$cli" --html -s "$ini" -t "$e/raid.condensed" "$r/raid.txt" >"$tmp/condensed.html" || fail "page of the condensed text"
same_output "condensed as a page" "$tmp/condensed.html" -c --html "$r/raid.txt"
same_output "report from stdin" "$e/raid.condensed" -c - <"$r/raid.txt"
same_output "report from stdin, no operand" "$e/raid.condensed" -c <"$r/raid.txt"
same_output "worked example" "$e/small-worked.post" --settings "$data/settings/plain.ini" --template "$t/worked.tpl" "$r/small.txt"
same_output "CR-only report" "$e/small-worked.post" -s "$data/settings/plain.ini" -t "$t/worked.tpl" "$r/small-cr.txt"
# Without -t the remembered name is looked up in the current folder.
(cd "$t" && same_output "template named by the settings" "$e/small-worked.post" -s "../settings/plain.ini" "../reports/small.txt")

fails_with "missing template" 1 "Datei $tmp/none.tpl kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden" \
  -s "$ini" -t "$tmp/none.tpl" "$r/raid.txt"
(cd "$tmp" && fails_with "missing template, relative" 1 "Datei $tmp/none.tpl kann nicht geöffnet werden." \
  -s "$ini" -t none.tpl "$r/raid.txt")
fails_with "report is a folder" 1 "Datei $tmp kann nicht geöffnet werden. Ist ein Verzeichnis" -c "$tmp"
fails_with "missing settings" 1 "Datei $tmp/none.ini kann nicht geöffnet werden." -s "$tmp/none.ini" -c "$r/raid.txt"
fails_with "unknown option" 2 "unbekannte Option -x" -x
fails_with "option without its file" 2 "braucht einen Dateinamen" -t
# Several reports are one text: a missing one is said by its name.
fails_with "two reports, the second missing" 1 "Datei $tmp/b kann nicht geöffnet werden." -c "$r/raid.txt" "$tmp/b"
fails_with "--haupt 0" 2 "--haupt braucht eine positive ganze Zahl" --haupt 0 "$r/raid.txt"
fails_with "--treibstoff with a comma" 2 "--treibstoff braucht eine Zahl" --treibstoff 1,5 "$r/raid.txt"

# Special files are refused at once, never read for ever or waited on (the test's timeout).
mkfifo "$tmp/fifo"
fails_with "template is a FIFO" 1 "Datei $tmp/fifo kann nicht geöffnet werden. Keine gewöhnliche Datei, sondern eine benannte Pipe" \
  -s "$ini" -t "$tmp/fifo" "$r/raid.txt"
fails_with "settings are a FIFO" 1 "Datei $tmp/fifo kann nicht geöffnet werden." -s "$tmp/fifo" -c "$r/raid.txt"
fails_with "report is a FIFO" 1 "Datei $tmp/fifo kann nicht geöffnet werden." -c "$tmp/fifo"
fails_with "report is /dev/zero" 1 "Datei /dev/zero kann nicht geöffnet werden. Keine gewöhnliche Datei, sondern ein Gerät" -c /dev/zero
fails_with "template is /dev/zero" 1 "Datei /dev/zero kann nicht geöffnet werden." -s "$ini" -t /dev/zero "$r/raid.txt"
"$cli" -c - </dev/zero >"$tmp/out" 2>"$tmp/err"
[ $? -eq 1 ] && grep -qxF "Die Standardeingabe kann nicht gelesen werden. Größer als 64 MiB" "$tmp/err" ||
  fail "endless standard input: $(cat "$tmp/err")"

# Standard output that takes nothing: a German message and status 1.
for args in "-c $r/raid.txt" "--help" "--version"; do
  # shellcheck disable=SC2086
  "$cli" $args >/dev/full 2>"$tmp/err"
  [ $? -eq 1 ] && grep -qxF "In die Standardausgabe kann nicht geschrieben werden. Auf dem Gerät ist kein Speicherplatz mehr verfügbar" "$tmp/err" ||
    fail "write error on standard output ($args): $(cat "$tmp/err")"
done

# -o: the same bytes as on standard output, through the window's save.
same_output "post into a file" /dev/null -s "$ini" -t "$tpl" -o "$tmp/post.txt" "$r/raid.txt"
cmp -s "$tmp/post.txt" "$e/raid-default.post" || fail "-o: file differs from the post"
same_output "condensed into a file, long option" /dev/null --output="$tmp/post.txt" -c "$r/raid.txt"
cmp -s "$tmp/post.txt" "$e/raid.condensed" || fail "--output: file differs from the condensed report"
ln -s post.txt "$tmp/link.txt"
same_output "post through a link" /dev/null -s "$ini" -t "$tpl" --output "$tmp/link.txt" "$r/raid.txt"
{ [ -L "$tmp/link.txt" ] && cmp -s "$tmp/post.txt" "$e/raid-default.post"; } || fail "-o through a link"
fails_with "-o onto a FIFO" 1 "Datei \"$tmp/fifo\" kann nicht erstellt werden. Keine gewöhnliche Datei" -c -o "$tmp/fifo" "$r/raid.txt"
[ -p "$tmp/fifo" ] || fail "-o replaced the FIFO"
ln -s nowhere "$tmp/dangling"
fails_with "-o onto a dangling link" 1 "Datei \"$tmp/dangling\" kann nicht erstellt werden." -c -o "$tmp/dangling" "$r/raid.txt"
[ -L "$tmp/dangling" ] && [ ! -e "$tmp/nowhere" ] || fail "-o followed a dangling link"
cp "$e/raid.condensed" "$tmp/readonly.txt" && chmod 444 "$tmp/readonly.txt"
fails_with "-o onto a read-only file" 1 "Datei \"$tmp/readonly.txt\" kann nicht erstellt werden. Keine Berechtigung" \
  -s "$ini" -t "$tpl" -o "$tmp/readonly.txt" "$r/raid.txt"
cmp -s "$tmp/readonly.txt" "$e/raid.condensed" || fail "-o changed a read-only file"
fails_with "-o without its file" 2 "braucht einen Dateinamen" -c -o

# -v names a language other than German on stderr; the output stays the same, and without -v
# or for a German report stderr stays empty.
l=$r/languages
for case in "en:Bericht auf Englisch erkannt." "de:"; do
  lang=${case%%:*} said=${case#*:}
  "$cli" -s "$ini" -t "$tpl" "$l/$lang-raid.txt" >"$tmp/plain.out" 2>"$tmp/plain.err" || fail "$lang report: exit $?"
  [ -s "$tmp/plain.err" ] && fail "$lang report without -v: stderr $(cat "$tmp/plain.err")"
  same_output "-v, $lang report" "$tmp/plain.out" -v -s "$ini" -t "$tpl" "$l/$lang-raid.txt"
  if [ -n "$said" ]; then
    printf '%s\n' "$said" | cmp -s - "$tmp/err" || fail "-v, $lang report: stderr '$(cat "$tmp/err")'"
  else
    [ -s "$tmp/err" ] && fail "-v, $lang report: stderr '$(cat "$tmp/err")'"
  fi
done
same_output "--verbose, condensed" "$e/raid.condensed" --verbose -c "$r/raid.txt"

# A report that is not whole is said on stderr, with or without -v, one "Warnung:" line each;
# the post is made all the same and the exit status is 0. A whole report says nothing.
head -n 40 "$l/en-raid.txt" >"$tmp/cut.txt"
printf 'Hallo\r\n' >"$tmp/hallo.txt"
for case in "cut.txt:Warnung: Der Bericht ist unvollständig: das Ergebnis fehlt." \
            "hallo.txt:Warnung: Kein Kampfbericht erkannt (kein Teilnehmer)."; do
  file=${case%%:*} said=${case#*:}
  for flags in "" "-c"; do
    # shellcheck disable=SC2086
    "$cli" $flags -s "$ini" -t "$tpl" "$tmp/$file" >"$tmp/out" 2>"$tmp/err" || fail "$file $flags: exit $?"
    printf '%s\n' "$said" | cmp -s - "$tmp/err" || fail "$file $flags: stderr '$(cat "$tmp/err")'"
    [ -s "$tmp/out" ] || fail "$file $flags: no output"
  done
done
for report in "$l"/*.txt "$r"/raid*.txt "$r"/small.txt; do
  "$cli" -s "$ini" -t "$tpl" "$report" >/dev/null 2>"$tmp/err" || fail "$report: exit $?"
  [ -s "$tmp/err" ] && fail "$report, whole: stderr '$(cat "$tmp/err")'"
done

# Several messages, one post: files in any order give what one text of them gives, the main
# battle by damage unless --haupt names one, -v says what was found.
printf '%s\r\n%s\r\n' "11-02 07:00:00	Fleet	Intelligence" \
  "The 21 recyclers have a total capacity of 420.000. The debris field contains 212.100 metal and 194.700 crystal. Recycled 212.100 metal and 194.700 crystal." \
  >"$tmp/harvest.txt"
printf '%s' '§Datum§|§Kaempfe§|§Recyclerberichte§|§Abgebaut_Gesamt§|§Serie_Gewinn_Angreifer§|§Wenn Serie§S§Wenn Ende§' \
  | iconv -f UTF-8 -t WINDOWS-1252 >"$tmp/serie.tpl"
cat "$l/de-raid.txt" "$tmp/harvest.txt" "$l/en-raid.txt" >"$tmp/paste.txt"
for args in "$tmp/paste.txt" "$l/en-raid.txt $tmp/harvest.txt $l/de-raid.txt"; do
  # shellcheck disable=SC2086
  "$cli" -v -t "$tmp/serie.tpl" --treibstoff 1.000 $args >"$tmp/out" 2>"$tmp/err" || fail "series $args: exit $?"
  printf '11-02|2|1|406.800|1.224.670|S' | cmp -s - "$tmp/out" || fail "series $args: post '$(cat "$tmp/out")'"
  printf '%s\n' "2 Kampfberichte und 1 Recyclerbericht erkannt, Hauptkampf 11-02 06:45:10" "Bericht auf Englisch erkannt." \
    | cmp -s - "$tmp/err" || fail "series $args: stderr '$(cat "$tmp/err")'"
done
"$cli" -t "$tmp/serie.tpl" --haupt=1 "$tmp/paste.txt" >"$tmp/out" 2>"$tmp/err" || fail "--haupt 1: exit $?"
printf '03-14|2|1|406.800|1.225.670|S' | cmp -s - "$tmp/out" || fail "--haupt 1: post '$(cat "$tmp/out")'"
[ -s "$tmp/err" ] && fail "--haupt 1: stderr '$(cat "$tmp/err")'"
# Every shipped template has a part for a series: one report's post stays as it was, a series
# adds its totals and the other battles' short lines behind it.
for shipped in "$data"/../../examples/*.tpl; do
  name=${shipped##*/}
  "$cli" -s "$ini" -t "$shipped" "$l/en-raid.txt" >"$tmp/single" 2>/dev/null || fail "$name, one report: exit $?"
  "$cli" -s "$ini" -t "$shipped" "$tmp/paste.txt" >"$tmp/series" 2>/dev/null || fail "$name, series: exit $?"
  head -c "$(stat -c %s "$tmp/single")" "$tmp/series" | cmp -s - "$tmp/single" || fail "$name: the series' post does not begin with the report's"
  grep -qF "03-14 21:07:55 · Nachtfalke vs. Gorbag" "$tmp/series" || fail "$name: no short line of the other battle"
  grep -qF "§" "$tmp/series" && fail "$name: a placeholder left in the series' post"
  [ "$(stat -c %s "$tmp/series")" -gt "$(stat -c %s "$tmp/single")" ] || fail "$name: nothing added for the series"
done
"$cli" -t "$tmp/serie.tpl" "$tmp/harvest.txt" >"$tmp/out" 2>"$tmp/err" || fail "harvest alone: exit $?"
grep -qxF "Warnung: Kein Kampfbericht erkannt, nur Recyclerberichte." "$tmp/err" || fail "harvest alone: stderr '$(cat "$tmp/err")'"

# --ohne-koordinaten: the listings' header lines lose their coordinates and nothing else changes.
# OhneKoordinaten=1 in the settings does the same; the option wins over a file that shows them.
sed 's/ ([0-9:]*)\r$/\r/' "$e/raid-default.post" >"$tmp/ohne.post"
cmp -s "$tmp/ohne.post" "$e/raid-default.post" && fail "raid-default.post holds no coordinates to hide"
same_output "--ohne-koordinaten" "$tmp/ohne.post" --ohne-koordinaten -s "$ini" -t "$tpl" "$r/raid.txt"
for value in 1 0; do
  { cat "$ini"; printf 'OhneKoordinaten=%s\r\n' "$value"; } >"$tmp/ohne-$value.ini"
done
cp "$tmp/ohne-0.ini" "$tmp/ohne-0.before"
same_output "OhneKoordinaten=1 in the settings" "$tmp/ohne.post" -s "$tmp/ohne-1.ini" -t "$tpl" "$r/raid.txt"
same_output "OhneKoordinaten=0 in the settings" "$e/raid-default.post" -s "$tmp/ohne-0.ini" -t "$tpl" "$r/raid.txt"
same_output "--ohne-koordinaten over OhneKoordinaten=0" "$tmp/ohne.post" \
  -s "$tmp/ohne-0.ini" --ohne-koordinaten -t "$tpl" "$r/raid.txt"
cmp -s "$tmp/ohne-0.ini" "$tmp/ohne-0.before" || fail "--ohne-koordinaten changed the settings file"
"$cli" --help | grep -q -- "--ohne-koordinaten" || fail "--help lacks --ohne-koordinaten"

# --discord: the post as Markdown in Discord messages, "\n\f\n" between two, "\n" after the last.
same_output "--discord" "$e/raid-default.discord.md" --discord -s "$ini" -t "$tpl" "$r/raid.txt"
same_output "--discord into a file" /dev/null --discord -s "$ini" -t "$tpl" -o "$tmp/post.md" "$r/raid.txt"
cmp -s "$tmp/post.md" "$e/raid-default.discord.md" || fail "--discord -o: file differs"
"$cli" --discord -s "$ini" -t "$e/raid.condensed" "$r/raid.txt" >"$tmp/condensed.md" || fail "condensed text for Discord"
same_output "--discord of the condensed report" "$tmp/condensed.md" -c --discord "$r/raid.txt"
: >"$tmp/empty.tpl"
same_output "--discord, empty post: no message at all" /dev/null --discord -s "$ini" -t "$tmp/empty.tpl" "$r/raid.txt"
"$cli" --discord-farbig -s "$ini" -t "$tpl" "$r/raid.txt" >"$tmp/ansi" || fail "--discord-farbig: exit $?"
{ [ "$(head -n 1 "$tmp/ansi")" = '```ansi' ] && grep -q $'\e\\[' "$tmp/ansi"; } ||
  fail "--discord-farbig: no \`\`\`ansi block with colours"

# --limit 300 cuts the post into messages of at most 300 characters: the form-feed lines split
# the output into non-empty parts, and the parts together hold the lines of the single message
# (but for the "||" with which a spoiler is closed and opened again where a part ends).
# Characters are counted as the bytes that start one in UTF-8, whatever the locale.
chars() { LC_ALL=C tr -d '\200-\277' <"$1" | wc -c; }
printf 'äöü' >"$tmp/umlauts" && [ "$(chars "$tmp/umlauts")" -eq 3 ] || fail "chars counts bytes"
for format in --discord --discord-farbig; do
  "$cli" "$format" --limit=300 -s "$ini" -t "$tpl" "$r/raid.txt" >"$tmp/limited" || fail "$format --limit: exit $?"
  rm -f "$tmp"/part.*
  LC_ALL=C awk -v dir="$tmp" '$0 == "\f" { ++n; next } { print > (dir "/part." n + 0) }' "$tmp/limited"
  parts=$(grep -cx $'\f' "$tmp/limited")
  [ "$parts" -ge 2 ] || fail "$format --limit 300: $((parts + 1)) part(s)"
  for ((n = 0; n <= parts; ++n)); do
    part=$tmp/part.$n
    [ -s "$part" ] || { fail "$format --limit 300: part $n is empty"; continue; }
    # Less the line feed after the part.
    [ $(($(chars "$part") - 1)) -le 300 ] || fail "$format --limit 300: part $n has $(($(chars "$part") - 1)) characters"
    if [ "$format" = --discord-farbig ]; then
      [ "$(head -n 1 "$part")" = '```ansi' ] && [ "$(tail -n 1 "$part")" = '```' ] ||
        fail "$format --limit 300: part $n is no closed \`\`\`ansi block"
    fi
  done
done
lines() { sed 's/||//g' | grep -vx -e '' -e $'\f'; }
"$cli" --discord --limit 300 -s "$ini" -t "$tpl" "$r/raid.txt" | lines >"$tmp/lines.limited"
lines <"$e/raid-default.discord.md" | cmp -s - "$tmp/lines.limited" || fail "--discord --limit 300 lost or changed lines"

for case in "0" "-1" "+5" "5x" "" "99999999999999999999999"; do
  fails_with "--limit '$case'" 2 "--limit braucht eine positive ganze Zahl" --discord --limit "$case" "$r/raid.txt"
done
fails_with "--limit without its number" 2 "Option --limit braucht eine Zahl" --discord --limit
fails_with "--limit without --discord" 2 "--limit gilt nur mit --discord oder --discord-farbig" --limit 300 "$r/raid.txt"
fails_with "--discord with --html" 2 "--discord und --html schließen einander aus" --discord --html "$r/raid.txt"
fails_with "--html with --discord-farbig" 2 "--html und --discord-farbig schließen einander aus" --html --discord-farbig
fails_with "--discord with --discord-farbig" 2 "schließen einander aus" -c --discord --discord-farbig "$r/raid.txt"
"$cli" --help | grep -q -- "--discord-farbig" || fail "--help lacks --discord-farbig"

# Hidden coordinates are hidden in the condensed report too, of one report and of a series.
"$cli" -c --ohne-koordinaten "$r/languages/de-raid.txt" "$r/languages/en-raid.txt" >"$tmp/out" || fail "-c --ohne-koordinaten: exit $?"
grep -q '\[x:x:x\]' "$tmp/out" || fail "-c --ohne-koordinaten: no [x:x:x]"
grep -qE '\[[0-9]+:[0-9]+:[0-9]+\]' "$tmp/out" && fail "-c --ohne-koordinaten: a coordinate is left"
"$cli" -c "$r/languages/de-raid.txt" | grep -qF '[3:214:8]' || fail "-c: the coordinates are gone"

# A name with the terminal's control characters: shown on a terminal, as they are into a pipe.
sed "s/Nachtfalke/Nacht$(printf '\033')]0;pwned$(printf '\007')falke/" "$r/languages/de-raid.txt" >"$tmp/escape.txt"
printf '%s' '§Angreifer§' >"$tmp/names.tpl"
"$cli" -t "$tmp/names.tpl" "$tmp/escape.txt" | od -An -c | tr -s ' ' | grep -qF '033 ] 0 ; p w n e d \a' ||
  fail "into a pipe the bytes are not the report's"
if command -v script >/dev/null; then
  script -qec "'$cli' -t '$tmp/names.tpl' '$tmp/escape.txt'" /dev/null >"$tmp/terminal" </dev/null
  grep -qF 'Nacht^[]0;pwned^Gfalke' "$tmp/terminal" || fail "on a terminal: '$(cat -A "$tmp/terminal")'"
  LC_ALL=C grep -q "$(printf '[\033\007]')" "$tmp/terminal" && fail "on a terminal a raw control character"
fi

# UTF-16 without a byte-order mark that is broken (a lone surrogate) is refused, as a settings
# file and on standard input alike.
printf 'a\0b\0c\0d\0e\0f\0g\0h\0\0\330x\0' >"$tmp/bad16"
fails_with "-s broken UTF-16" 1 "Beschädigtes UTF-16 ohne Byte-Order-Mark" -s "$tmp/bad16" -c "$r/raid.txt"
"$cli" -c - <"$tmp/bad16" >"$tmp/out" 2>"$tmp/err" && fail "broken UTF-16 on stdin: exit 0"
grep -qF "Die Standardeingabe kann nicht gelesen werden. Beschädigtes UTF-16" "$tmp/err" || fail "broken UTF-16 on stdin: '$(cat "$tmp/err")'"

"$cli" --version | grep -qx "zindral-cli Version Beta 1.0" || fail "--version"
"$cli" --help | grep -q "^Aufruf: zindral-cli" || fail "--help"

failures=$(cat "$tmp/failures" 2>/dev/null | wc -l)
[ "$failures" -eq 0 ] && echo "all zindral-cli cases passed"
exit $((failures > 0))

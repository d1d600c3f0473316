#!/usr/bin/env bash
# zindral on the terminal: --help and --version answer in German with no display at all, a wrong
# option is named, and without a display there is one German line on standard error and status 1
# (not Qt's English lines and an abort).
set -uo pipefail
zindral=$1
fail() { echo "$*"; exit 1; }
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

out=$("${nodisplay[@]}" "$zindral" --help 2>&1) || fail "--help: status $?"
[[ $out == "Aufruf: zindral [DATEI …]"* && $out == *--version* ]] || fail "--help: $out"
out=$("${nodisplay[@]}" "$zindral" -v 2>&1) || fail "-v: status $?"
[[ $out =~ ^Zindral\ Version\ [^$'\n']+$ ]] || fail "-v: $out"

out=$(QT_QPA_PLATFORM=offscreen "$zindral" --hilfe 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || fail "--hilfe: status $status"
[[ $out == *"unbekannte Option „--hilfe“"* ]] || fail "--hilfe: $out"

for display in "" ":987"; do
  if [ -z "$display" ]; then
    err=$("${nodisplay[@]}" QT_QPA_PLATFORM=xcb "$zindral" 2>&1 >/dev/null)
  else
    err=$(env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY="$display" "$zindral" 2>&1 >/dev/null)
  fi
  status=$?
  [ "$status" -eq 1 ] || fail "display '$display': status $status, $err"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "display '$display': not one line: $err"
  [[ $err == "zindral: kein Bildschirm erreichbar"* ]] || fail "display '$display': $err"
done
echo ok

#!/usr/bin/env bash
# zindral-cli's messages and the hard cases of its files (issue 20): German, valid UTF-8 and one
# line whatever the locale (a German one built here with localedef, C.UTF-8, POSIX); a German
# message and exit 1 under every memory limit and past the file-size limit; a warning for an
# unreadable zindral.ini; links that another user planted in a shared sticky folder; relative
# paths in a folder deeper than PATH_MAX; -o onto a pipe; UTF-16 files with a byte-order mark.
set -u
cli=$1
data=$2
tmp=$(mktemp -d)
chmod 755 "$tmp"  # "nobody" works in here too
trap 'rm -rf "$tmp"' EXIT

fail() { echo "FAIL: $*"; echo x >>"$tmp/failures"; }
skip() { echo "SKIP: $*"; }
valid_utf8() { iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; }

r=$data/reports e=$data/expected
ini=$data/../../examples/zindral.ini
tpl=$data/../../examples/default.tpl

# said NAME STATUS MESSAGE -- COMMAND...: the command's exit status and its whole standard error,
# which must be valid UTF-8: the message as one line, or nothing for an empty MESSAGE.
said() {
  local name=$1 status=$2 message=$3
  shift 4
  "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  local got=$?
  [ "$got" -eq "$status" ] || fail "$name: exit $got, expected $status ($(cat "$tmp/err"))"
  valid_utf8 "$tmp/err" || fail "$name: standard error is not valid UTF-8: $(od -c "$tmp/err" | head -n 3)"
  if [ -z "$message" ]; then
    [ -s "$tmp/err" ] && fail "$name: standard error '$(cat "$tmp/err")', expected nothing"
  else
    printf '%s\n' "$message" | cmp -s - "$tmp/err" || fail "$name: standard error '$(cat "$tmp/err")', expected '$message'"
  fi
  return 0
}

# --- Every message German and valid UTF-8, whatever the locale ----------------------------------

locales=(C POSIX C.UTF-8)
export LOCPATH=$tmp/locales
mkdir "$LOCPATH"
if localedef -i de_DE -f UTF-8 "$LOCPATH/de_DE.UTF-8" >/dev/null 2>&1 &&
  localedef -i de_DE -f ISO-8859-1 "$LOCPATH/de_DE.ISO-8859-1" >/dev/null 2>&1; then
  locales+=(de_DE.UTF-8 de_DE.ISO-8859-1 "LC_MESSAGES=de_DE.UTF-8")
  # The locale is real: the system's own texts are German there (and "?" where the character
  # set lacks them), which is what the program must not rely on.
  LC_ALL=de_DE.UTF-8 ls "$tmp/none" 2>&1 | grep -q "Datei oder Verzeichnis nicht gefunden" ||
    skip "the German locale built here has no German system texts (no libc translations)"
else
  skip "localedef cannot build de_DE here: German locales not tried"
fi
bad=$tmp/b$'\xf6'se$'\n'.tpl  # Latin-1 "ö" and a line break in a file name
for locale in "${locales[@]}"; do
  if [ "${locale%%=*}" = LC_MESSAGES ]; then
    env=(env -u LC_ALL -u LANG "$locale" LC_CTYPE=C)  # the case that gave "Ger?t"
  else
    env=(env LC_ALL="$locale")
  fi
  for args in "-c $r/raid.txt" "--help" "--version"; do
    # shellcheck disable=SC2086
    "${env[@]}" "$cli" $args >/dev/full 2>"$tmp/err"
    [ $? -eq 1 ] && valid_utf8 "$tmp/err" &&
      grep -qxF "In die Standardausgabe kann nicht geschrieben werden. Auf dem Gerät ist kein Speicherplatz mehr verfügbar" "$tmp/err" ||
      fail "$locale: full disk ($args): $(cat "$tmp/err")"
  done
  said "$locale: missing template" 1 "Datei $tmp/none.tpl kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden" -- \
    "${env[@]}" "$cli" -s "$ini" -t "$tmp/none.tpl" "$r/raid.txt"
  said "$locale: file name of any bytes" 1 "Datei $tmp/b�se�.tpl kann nicht geöffnet werden. Datei oder Verzeichnis nicht gefunden" -- \
    "${env[@]}" "$cli" -s "$ini" -t "$bad" "$r/raid.txt"
  "${env[@]}" "$cli" -x$'\xff' >"$tmp/out" 2>"$tmp/err"
  [ $? -eq 2 ] && valid_utf8 "$tmp/err" && grep -qxF "zindral-cli: unbekannte Option -x�" "$tmp/err" ||
    fail "$locale: unknown option of any bytes: $(cat "$tmp/err")"
  "${env[@]}" "$cli" --help | valid_utf8 /dev/stdin || fail "$locale: --help is not valid UTF-8"
done
unset LOCPATH

# --- Memory and file-size limits: a German message and exit 1, never an abort --------------------

# Every limit from where the system can just load the program up: a clean success (the right
# post), or the German message and exit 1. Below that the system's loader refuses to start it at
# all ("error while loading shared libraries", exit 127), before any of the program runs.
loaded=0
sizes="$(seq 3000 250 12000) $(seq 13000 1000 40000) 60000 100000"
if grep -qa __asan_init "$cli"; then
  skip "ulimit -v: AddressSanitizer needs terabytes of address space for its shadow memory"
  sizes="" loaded=1
fi
for kb in $sizes; do
  for out in stdout file; do
    rm -f "$tmp/post.txt"
    if [ $out = stdout ]; then
      (ulimit -v "$kb" && exec "$cli" -s "$ini" -t "$tpl" "$r/raid.txt") >"$tmp/post.txt" 2>"$tmp/err"
    else
      (ulimit -v "$kb" && exec "$cli" -s "$ini" -t "$tpl" -o "$tmp/post.txt" "$r/raid.txt") >/dev/null 2>"$tmp/err"
    fi
    status=$?
    case $status in
      0) cmp -s "$tmp/post.txt" "$e/raid-default.post" || fail "ulimit -v $kb ($out): exit 0 with a wrong post" ;;
      1) grep -qxF "Nicht genug Arbeitsspeicher für diesen Schritt" "$tmp/err" ||
        fail "ulimit -v $kb ($out): exit 1 with '$(cat "$tmp/err")'" ;;
      127) [ $loaded -eq 0 ] && grep -q "error while loading shared libraries" "$tmp/err" ||
        fail "ulimit -v $kb ($out): exit 127 after a larger limit ran: $(cat "$tmp/err")" ;;
      *) fail "ulimit -v $kb ($out): exit $status ($(cat "$tmp/err"))" ;;
    esac
    [ $status -ne 127 ] && loaded=1
  done
done
[ $loaded -eq 1 ] || fail "ulimit -v: the program never started"

# Past the file-size limit (ulimit -f, in KiB): the German message and exit 1, not SIGXFSZ; the
# file that was there stays whole and no temporary is left.
printf 'alt\n' >"$tmp/klein.txt"
said "ulimit -f, -o" 1 "Datei \"$tmp/klein.txt\" kann nicht erstellt werden. Die Datei ist zu groß" -- \
  bash -c 'ulimit -f 1 && exec "$@"' - "$cli" -s "$ini" -t "$tpl" -o "$tmp/klein.txt" "$r/raid.txt"
[ "$(cat "$tmp/klein.txt")" = alt ] || fail "ulimit -f: the old file changed"
ls -A "$tmp" | grep -q zindral-tmp && fail "ulimit -f: a temporary is left: $(ls -A "$tmp")"
said "ulimit -f, standard output" 1 "In die Standardausgabe kann nicht geschrieben werden. Die Datei ist zu groß" -- \
  bash -c 'ulimit -f 1 && exec "$@" >"'"$tmp/stdout.txt"'"' - "$cli" -s "$ini" -t "$tpl" "$r/raid.txt"

# --- An unreadable zindral.ini: a warning, and the defaults ------------------------------------

mkdir "$tmp/prog"
cp "$cli" "$tmp/prog/zindral-cli"
mkdir "$tmp/prog/zindral.ini"  # a folder where the file should be
said "zindral.ini that is a folder" 0 \
  "zindral-cli: Warnung: Datei $tmp/prog/zindral.ini kann nicht geöffnet werden. Ist ein Verzeichnis. Es gelten die Voreinstellungen" -- \
  "$tmp/prog/zindral-cli" -c "$r/raid.txt"
cmp -s "$tmp/out" "$e/raid.condensed" || fail "zindral.ini that is a folder: wrong output"
rmdir "$tmp/prog/zindral.ini"
: >"$tmp/prog/zindral.ini"
said "readable zindral.ini: no warning" 0 "" -- "$tmp/prog/zindral-cli" -c "$r/raid.txt"

# --- Links in a shared sticky folder --------------------------------------------------------------

# as_user UID COMMAND...: the command as that user (root only).
as_user() {
  local uid=$1
  shift
  if [ "$uid" -eq 0 ]; then "$@"; else setpriv --reuid="$uid" --regid="$uid" --clear-groups "$@"; fi
}
if [ "$(id -u)" -ne 0 ]; then
  skip "links planted by another user: needs root to plant them"
elif ! command -v setpriv >/dev/null; then
  skip "links planted by another user: no setpriv"
else
  cp "$r/raid.txt" "$tmp/raid.txt"
  chmod 644 "$tmp/raid.txt"
  for saver in 0 65534; do
    case=$tmp/links-$saver
    mkdir -p "$case/home" "$case/shared"
    chmod 755 "$case"
    chmod 1777 "$case/shared"
    printf 'kostbar\n' >"$case/home/victim.txt"
    chown -R "$saver:$saver" "$case/home"
    ln -s ../home/victim.txt "$case/shared/post.txt"
    chown -h 1:1 "$case/shared/post.txt"  # planted by "daemon"
    said "link planted by another user, saved by uid $saver" 1 \
      "Datei \"$case/shared/post.txt\" kann nicht erstellt werden. Der Link liegt in einem Ordner, in den alle schreiben dürfen (Sticky-Bit), und gehört einem anderen Benutzer: ihm wird nicht gefolgt" -- \
      as_user "$saver" "$tmp/prog/zindral-cli" -c -o "$case/shared/post.txt" "$tmp/raid.txt"
    [ "$(cat "$case/home/victim.txt")" = kostbar ] || fail "uid $saver: the link's target was replaced"
    [ -L "$case/shared/post.txt" ] || fail "uid $saver: the link was replaced"
    [ "$(ls -A "$case/shared")" = post.txt ] || fail "uid $saver: the shared folder changed: $(ls -A "$case/shared")"
    # The user's own link in the same folder is followed, as the kernel would follow it.
    chown -h "$saver:$saver" "$case/shared/post.txt"
    said "own link, saved by uid $saver" 0 "" -- \
      as_user "$saver" "$tmp/prog/zindral-cli" -c -o "$case/shared/post.txt" "$tmp/raid.txt"
    cmp -s "$case/home/victim.txt" "$e/raid.condensed" || fail "uid $saver: own link not followed"
  done
fi

# --- Relative paths in a folder deeper than PATH_MAX; -o onto a pipe ------------------------------

(
  cd "$tmp" || exit
  name=$(printf 'd%.0s' $(seq 200))
  for _ in $(seq 25); do mkdir "$name" && cd "$name" || exit; done
  said "-o, relative, 5000 characters deep" 0 "" -- "$cli" -c -o post.txt "$r/raid.txt"
  cmp -s post.txt "$e/raid.condensed" || fail "-o, relative, deep: wrong file"
  said "-o, replacing a relative file deep down" 0 "" -- "$cli" -c -o ./post.txt "$r/raid.txt"
  said "-o, ../, deep" 0 "" -- "$cli" -c -o ../post.txt "$r/raid.txt"
  # post.txt is a condensed report: the rounds' lines that the German words read it by are gone.
  said "reading a relative file deep down" 0 "Warnung: Kein Kampfbericht erkannt (kein Teilnehmer)." -- \
    "$cli" -c post.txt
)
"$cli" -c -o /dev/stdout "$r/raid.txt" 2>"$tmp/err" | cat >"$tmp/out"
[ "${PIPESTATUS[0]}" -eq 1 ] &&
  grep -qxF 'Datei "/dev/stdout" kann nicht erstellt werden. Keine gewöhnliche Datei, sondern eine Pipe' "$tmp/err" ||
  fail "-o /dev/stdout onto a pipe: $(cat "$tmp/err")"
said "-o onto a device" 1 'Datei "/dev/null" kann nicht erstellt werden. Keine gewöhnliche Datei, sondern ein Gerät' -- \
  "$cli" -c -o /dev/null "$r/raid.txt"

# --- UTF-16 with a byte-order mark: reports, templates and zindral.ini ----------------------------

utf16() {  # ENCODING FILE OUT: the Windows-1252 file as UTF-16 with its byte-order mark
  case $1 in LE) printf '\377\376' ;; BE) printf '\376\377' ;; esac >"$3"
  iconv -f WINDOWS-1252 -t "UTF-16$1" "$2" >>"$3"
}
for enc in LE BE; do
  utf16 $enc "$r/raid.txt" "$tmp/raid-$enc.txt"
  utf16 $enc "$tpl" "$tmp/default-$enc.tpl"
  utf16 $enc "$ini" "$tmp/zindral-$enc.ini"
  said "UTF-16$enc report" 0 "" -- "$cli" -s "$ini" -t "$tpl" -o "$tmp/post-$enc.txt" "$tmp/raid-$enc.txt"
  cmp -s "$tmp/post-$enc.txt" "$e/raid-default.post" || fail "UTF-16$enc report: wrong post"
  said "UTF-16$enc template and settings" 0 "" -- \
    "$cli" -s "$tmp/zindral-$enc.ini" -t "$tmp/default-$enc.tpl" -o "$tmp/post-$enc.txt" "$r/raid.txt"
  cmp -s "$tmp/post-$enc.txt" "$e/raid-default.post" || fail "UTF-16$enc template and settings: wrong post"
done

failures=$(cat "$tmp/failures" 2>/dev/null | wc -l)
[ "$failures" -eq 0 ] && echo "all zindral-cli message cases passed"
exit $((failures > 0))

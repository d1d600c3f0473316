#!/usr/bin/env bash
# Time and peak memory of zindral-cli on 8 MB reports, realistic (in every language of the core's
# table) and hostile, with the example template and colours; then zindral-cli against iconv
# turning the German realistic report into UTF-8, in paired runs.
# Builds the Release tree build-perf/ first. Seconds are wall clock; "cpu" is user + system time,
# the steadier figure on a machine that is busy with other work.
#   scripts/measure-cli.sh [RUNS]      default 3; prints the median of the runs, and of as many
#                                      pairs against iconv (at least 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
scripts/deps.sh measure
cmake -S . -B build-perf -DCMAKE_BUILD_TYPE=Release -DZINDRAL_BUILD_APP=OFF -DZINDRAL_BUILD_TESTS=OFF >/dev/null
cmake --build build-perf -j "$(nproc)" --target zindral-cli zindral_long_battles >/dev/null
cli=build-perf/cli/zindral-cli
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

size=$((8 << 20))
# A long battle: a report's rounds repeated between its header and its last round. The words
# are the language's: the attacking fleet's fire, the attacker's win, the attacker's slot line.
long_battle() {  # REPORT FIRES WON ATTACKER OUT
  local raid=$1 first result last rounds=$tmp/rounds copies
  first=$(LC_ALL=C grep -abo -- "$2" "$raid" | head -n1 | cut -d: -f1)
  result=$(LC_ALL=C grep -abo -- "$3" "$raid" | head -n1 | cut -d: -f1)
  last=$(head -c "$result" "$raid" | LC_ALL=C grep -abo -- "$4 " | tail -n1 | cut -d: -f1)
  tail -c +$((first + 1)) "$raid" | head -c $((last - first)) >"$rounds"
  copies=$((size / $(stat -c %s "$rounds") + 1))
  while [ "$(stat -c %s "$rounds")" -lt $((copies * (last - first))) ]; do
    cat "$rounds" "$rounds" >"$rounds.2" && mv "$rounds.2" "$rounds"
  done
  {
    head -c "$first" "$raid"
    head -c $((copies * (last - first))) "$rounds"
    tail -c +$((last + 1)) "$raid"
  } >"$5"
}
long_battle tests/data/reports/raid.txt 'Die angreifende Flotte' 'Der Angreifer hat die Schlacht' Angreifer \
  "$tmp/realistic.txt"
# The same in every language of ReportLanguages that has its raid among the fixtures
# (languages/<code>-raid.txt), with a known header line, made by the core's own table: languages/
# <code>.txt (UTF-8: in most languages an 8 MB file holds fewer characters than bytes).
languages=tests/data/reports/languages
mkdir "$tmp/languages"
build-perf/bench/zindral_long_battles "$tmp/languages" "$size" >/dev/null
# The same with LF line ends, as a report saved on Linux has them: every line break is mended.
tr -d '\r' <"$tmp/realistic.txt" >"$tmp/realistic-lf.txt"
# No marker at all: the whole text is the result section.
head -c "$size" /dev/zero | tr '\0' 'x' >"$tmp/no-marker.txt"
# "Die angreifende " over and over: every pass of the last-round cut finds another one.
{ yes -- 'Die angreifende ' || true; } | tr -d '\n' | head -c "$size" >"$tmp/attack-openers.txt" || true
# One participant whose block is the whole report, with a "Typ" row of a million columns.
{
  printf 'Angreifer A (1:1:1)\r\nTyp\t'
  { yes -- 'Kreuzer' || true; } | tr '\n' '\t' | head -c $((size / 2)) || true
  printf 'Rak.\r\nAnz.\t'
  head -c $((size / 2)) /dev/zero | tr '\0' '1'
  printf '\r\nBewaff.\r\nVerteidiger B (2:2:2)\r\nDie angreifende Flotte'
} >"$tmp/wide-type-row.txt"

# Aimed at the reader of known reports: an English header, a slot each, the attacker's win and
# then one line of 8 MB of near matches of the loot pattern; the same header and one line of
# digits and full stops; a slot line of 8 MB; the header at the very end, behind 8 MB of
# near-headers.
known() {  # UNIT OUT: the header, the slots and the win, then UNIT repeated on one line
  {
    printf 'At 11-02 06:45:10 the following fleets met in battle::\r\n\r\n'
    printf 'Attacker A ([1:1:1])\r\nType\tS.Cargo\r\nTotal\t1\r\n\r\nDefender B ([2:2:2])\r\ndestroyed\r\n\r\n'
    printf 'The attacker has won the battle!\r\n'
    { yes -- "$1" || true; } | tr -d '\n' | head -c "$size" || true
  } >"$2"
}
known '1.000 metal, 2.000 crystal, and 3.000 ' "$tmp/known-loot-line.txt"
known '1.2.3.4.5.6.7.8.9.0.' "$tmp/known-digits-line.txt"
{
  printf 'At 11-02 06:45:10 the following fleets met in battle::\r\n\r\nAttacker '
  { yes -- 'A ([1:1:1]) The attacking fleet fires ' || true; } | tr -d '\n' | head -c "$size" || true
  printf ')'
} >"$tmp/known-enormous-line.txt"
{
  { yes -- 'At 11-02 06:45:10 the following fleets met in ' || true; } | tr -d '\n' | head -c "$size" || true
  printf '\r\n'
  cat $languages/en-raid.txt
} >"$tmp/header-at-end.txt"

# Median of the runs of a command: prints "seconds cpu peak-KB".
measure() {
  local results=()
  for _ in $(seq "$runs"); do
    results+=("$(/usr/bin/time -f '%e %U %S %M' "$@" 2>&1 >/dev/null | tail -n1)")
  done
  printf '%s\n' "${results[@]}" | awk '{print $1, $2 + $3, $4}' | sort -n -k2 | sed -n "$(((runs + 1) / 2))p"
}

# CPU seconds (user + system) of ten runs of a command in a row: finer than one run's.
cpu_of_ten() {
  /usr/bin/time -f '%U %S' bash -c 'for _ in 1 2 3 4 5 6 7 8 9 10; do "$@" >/dev/null; done' _ "$@" 2>&1 |
    tail -n1 | awk '{print $1 + $2}'
}

printf '%-19s %10s %8s %6s %9s %11s %14s\n' input bytes seconds cpu "peak KB" "bytes/input" "limit KB"
inputs=(realistic realistic-lf no-marker attack-openers wide-type-row)
for file in "$tmp"/languages/*.txt; do inputs+=("languages/$(basename "$file" .txt)"); done
inputs+=(known-loot-line known-digits-line known-enormous-line header-at-end)
for input in "${inputs[@]}"; do
  file=$tmp/$input.txt
  bytes=$(stat -c %s "$file")
  read -r seconds cpu peak <<<"$(measure "$cli" -s examples/zindral.ini -t examples/default.tpl "$file")"
  # The goal: 12 bytes of memory per input byte and 30 MB.
  awk -v n="$input" -v b="$bytes" -v s="$seconds" -v c="$cpu" -v p="$peak" \
    'BEGIN {printf "%-19s %10d %8s %6.2f %9d %11.1f %14d\n", n, b, s, c, p, p * 1024 / b, 12 * b / 1024 + 30720}'
done

# zindral-cli against iconv on the realistic report: pairs of ten runs of each, one right after
# the other, so that both of a pair meet the same load on a busy machine; the ratio of each pair,
# and their median. The goal: at most 5x.
file=$tmp/realistic.txt
pairs=$((runs < 5 ? 5 : runs))
ratios=()
for _ in $(seq "$pairs"); do
  ours=$(cpu_of_ten "$cli" -s examples/zindral.ini -t examples/default.tpl "$file")
  theirs=$(cpu_of_ten iconv -f WINDOWS-1252 -t UTF-8 "$file")
  ratio=$(awk -v o="$ours" -v t="$theirs" 'BEGIN {printf "%.2f", (t > 0 ? o / t : 0)}')
  echo "realistic, cpu of 10 runs: zindral-cli $ours s, iconv $theirs s: ${ratio}x"
  ratios+=("$ratio")
done
printf '%s\n' "${ratios[@]}" | sort -n | awk '{r[NR] = $1}
  END {printf "zindral-cli / iconv, median of %d pairs: %.2fx (goal: at most 5x)\n", NR, (NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2)}'

#!/usr/bin/env bash
# Time and peak memory of zindral-cli on 8 MB reports, realistic and hostile, with the example
# template and colours, and the same time for iconv turning the realistic report into UTF-8.
# Builds the Release tree build-perf/ first. Seconds are wall clock; "cpu" is user + system time,
# the steadier figure on a machine that is busy with other work.
#   scripts/measure-cli.sh [RUNS]      default 3; prints the median of the runs
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
scripts/deps.sh measure
cmake -S . -B build-perf -DCMAKE_BUILD_TYPE=Release -DZINDRAL_BUILD_APP=OFF -DZINDRAL_BUILD_TESTS=OFF >/dev/null
cmake --build build-perf -j "$(nproc)" --target zindral-cli >/dev/null
cli=build-perf/cli/zindral-cli
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

size=$((8 << 20))
raid=tests/data/reports/raid.txt
# A long battle: the raid's rounds repeated between its header and its last round.
first=$(grep -bo 'Die angreifende Flotte' "$raid" | head -n1 | cut -d: -f1)
result=$(grep -bo 'Der Angreifer hat die Schlacht' "$raid" | head -n1 | cut -d: -f1)
last=$(head -c "$result" "$raid" | grep -bo 'Angreifer ' | tail -n1 | cut -d: -f1)
rounds=$tmp/rounds
tail -c +$((first + 1)) "$raid" | head -c $((last - first)) >"$rounds"
copies=$((size / $(stat -c %s "$rounds") + 1))
while [ "$(stat -c %s "$rounds")" -lt $((copies * (last - first))) ]; do
  cat "$rounds" "$rounds" >"$rounds.2" && mv "$rounds.2" "$rounds"
done
{
  head -c "$first" "$raid"
  head -c $((copies * (last - first))) "$rounds"
  tail -c +$((last + 1)) "$raid"
} >"$tmp/realistic.txt"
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

# Median of the runs of a command: prints "seconds cpu peak-KB".
measure() {
  local results=()
  for _ in $(seq "$runs"); do
    results+=("$(/usr/bin/time -f '%e %U %S %M' "$@" 2>&1 >/dev/null | tail -n1)")
  done
  printf '%s\n' "${results[@]}" | awk '{print $1, $2 + $3, $4}' | sort -n -k2 | sed -n "$(((runs + 1) / 2))p"
}

printf '%-18s %10s %9s %6s %11s %13s\n' input bytes seconds cpu "peak KB" "bytes/input"
for input in realistic no-marker attack-openers wide-type-row; do
  file=$tmp/$input.txt
  bytes=$(stat -c %s "$file")
  read -r seconds cpu peak <<<"$(measure "$cli" -s examples/zindral.ini -t examples/default.tpl "$file")"
  awk -v n="$input" -v b="$bytes" -v s="$seconds" -v c="$cpu" -v p="$peak" \
    'BEGIN {printf "%-18s %10d %9s %6.2f %11d %13.1f\n", n, b, s, c, p, p * 1024 / b}'
  if [ "$input" = realistic ]; then
    read -r iseconds icpu _ <<<"$(measure iconv -f WINDOWS-1252 -t UTF-8 "$file")"
    awk -v s="$iseconds" -v c="$icpu" -v cs="$seconds" -v cc="$cpu" \
      'BEGIN {printf "%-18s %10s %9s %6.2f   zindral-cli/iconv: %.1fx wall, %.1fx cpu\n", "  iconv", "", s, c, cs / s, (c > 0 ? cc / c : 0)}'
  fi
done

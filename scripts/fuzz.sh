#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer on)
# into build-fuzz/ and runs each for SECONDS (default 60), one after the other, on its corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: fuzz_process fuzz_known fuzz_settings fuzz_codec
#                                              fuzz_file fuzz_discord
# The corpora grow in build-fuzz/corpus/TARGET, seeded from tests/data and examples/. A crash,
# sanitizer report, leak or an input slower than 1 s stops the run and is saved in
# build-fuzz/findings/; turn it into a regression case in tests/robustness/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_process fuzz_known fuzz_settings fuzz_codec fuzz_file fuzz_discord)

scripts/deps.sh fuzz
cmake -S . -B build-fuzz -DZINDRAL_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZINDRAL_WERROR=ON -DZINDRAL_BUILD_APP=OFF -DZINDRAL_BUILD_TESTS=OFF -DZINDRAL_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}" fuzz_known_seeds

# Seeds: every report (those of every language too) and template pair joined by a NUL for the
# processing run; for the known-report reader each language's reports without their header
# line, behind the byte that puts the header of their language in front (its place in
# ReportLanguages, which fuzz_known_seeds takes from the table); the settings files for the
# settings target, every fixture for the decoding, each kind of save target with a template for
# the file layer; for the Discord messages the posts of fuzz/discord_seeds and every template on
# the raid, behind two bytes for the limit (64, 200 and 2000).
seeds=build-fuzz/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/fuzz_process "$seeds"/fuzz_known "$seeds"/fuzz_settings "$seeds"/fuzz_codec "$seeds"/fuzz_file \
  "$seeds"/fuzz_discord
build-fuzz/fuzz/fuzz_known_seeds tests/data/reports/languages "$seeds/fuzz_known" >/dev/null
for report in tests/data/reports/* tests/data/reports/languages/*; do
  [ -f "$report" ] || continue
  cp "$report" "$seeds/fuzz_process/$(basename "$report")"
  for templ in tests/data/templates/*.tpl tests/data/settings/*.tpl examples/*.tpl; do
    { cat "$report"; printf '\0'; cat "$templ"; } >"$seeds/fuzz_process/$(basename "$report")-$(basename "$templ")"
  done
done
# Several messages in one text: every language's raid, a harvest report, every language's draw.
{
  cat tests/data/reports/languages/*-raid.txt
  printf '%s\r\n' "11-02 07:00:00	Fleet	Intelligence" "The 21 recyclers have a total capacity of 420.000. The debris field contains 212.100 metal and 194.700 crystal. Recycled 212.100 metal and 194.700 crystal."
  cat tests/data/reports/languages/*-draw.txt
} >"$seeds/fuzz_process/series.txt"
cp tests/data/settings/*.ini examples/zindral.ini "$seeds/fuzz_settings/"
# The same as Windows editors save "Unicode": UTF-16 with a byte-order mark, both byte orders.
for ini in tests/data/settings/*.ini examples/zindral.ini; do
  { printf '\377\376'; iconv -f WINDOWS-1252 -t UTF-16LE "$ini"; } >"$seeds/fuzz_settings/$(basename "$ini").utf16le"
  { printf '\376\377'; iconv -f WINDOWS-1252 -t UTF-16BE "$ini"; } >"$seeds/fuzz_codec/$(basename "$ini").utf16be"
done
for kind in 0 1 2 3 4 5 6 7 8; do
  { printf "\\$(printf '%03o' "$kind")"; cat examples/kurz.tpl; } >"$seeds/fuzz_file/kind-$kind"
done
find tests/data examples -type f -size -64k -exec cp --backup=numbered {} "$seeds/fuzz_codec/" \;
for limit in '\000\000' '\000\210' '\007\220'; do
  for post in fuzz/discord_seeds/*; do
    { printf "$limit"; cat "$post"; } >"$seeds/fuzz_discord/$(basename "$post")-$(printf "$limit" | od -An -tu1 | tr -d ' ')"
  done
  for templ in tests/data/templates/*.tpl examples/*.tpl; do
    { printf "$limit"; cat tests/data/reports/raid.txt; printf '\0'; cat "$templ"; } \
      >"$seeds/fuzz_discord/raid-$(basename "$templ")-$(printf "$limit" | od -An -tu1 | tr -d ' ')"
  done
done

mkdir -p build-fuzz/findings
passed=0 failed=0
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  # Only the corpus folder is written to; the seeds are read.
  # Inputs may grow past 64 KB for the file layer and the decoding (the settings target pads
  # some inputs past its 1 MiB limit itself); the processing run keeps 64 KB, where a long
  # name repeated by the template is slow enough already.
  case $target in
    fuzz_settings | fuzz_codec | fuzz_file) max_len=131072 ;;
    # Its checks try every place of the input with every header, and every line with every
    # pattern.
    fuzz_known) max_len=16384 ;;
    *) max_len=65536 ;;
  esac
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "build-fuzz/fuzz/$target" "$corpus" "$seeds/$target" -max_total_time="$seconds" -timeout=1 \
      -rss_limit_mb=2048 -max_len="$max_len" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/findings/$target-" 2>"build-fuzz/$target.log"; then
    failed=$((failed + 1))
    tail -n 60 "build-fuzz/$target.log"
  else
    passed=$((passed + 1))
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+ *DONE' "build-fuzz/$target.log" || true
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

// Long battles of every report language for scripts/measure-cli.sh: the rounds of
// tests/data/reports/languages/<code>-raid.txt repeated until the file has at least BYTES, in
// the fixture's encoding, written as FOLDER/<code>.txt. The languages are ReportLanguages', so a
// language added there is measured once its raid is among the fixtures.
//   zindral_long_battles FOLDER BYTES

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/languages.h"
#include "parse/codec.h"

using namespace zindral;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: zindral_long_battles FOLDER BYTES\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const size_t bytes = std::strtoull(argv[2], nullptr, 10);
  for (const ReportLanguage* l : ReportLanguages) {
    const std::string raid = LanguageFixture(*l, "raid");
    if (!HasFixture(raid)) continue;
    const EncodedText fixture = DecodeBytes(test::DataBytes(raid));
    const TextView rounds = BattleRounds(*l, fixture.text);
    const size_t roundsBytes = EncodeBytes(rounds, fixture.encoding).bytes.size();
    const size_t chars = (bytes / roundsBytes + 1) * rounds.size();
    const std::string out = (folder / (std::string(l->code) + ".txt")).string();
    std::ofstream file(out, std::ios::binary);
    file << EncodeBytes(LongBattle(*l, fixture.text, chars), fixture.encoding).bytes;
    if (!file) {
      std::fprintf(stderr, "zindral_long_battles: cannot write %s\n", out.c_str());
      return 1;
    }
    std::puts(out.c_str());
  }
  return 0;
}

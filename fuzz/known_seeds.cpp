// Seeds for fuzz_known, one for each report of each language in tests/data/reports/languages/
// (<code>-<shape>.txt): the report without its header line, behind the byte that makes the
// target put that language's header in front, its place in ReportLanguages. Taken from the
// table, so a language added there brings its seeds with its fixtures.
//   fuzz_known_seeds REPORTS_FOLDER SEEDS_FOLDER

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "parse/language.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: fuzz_known_seeds REPORTS_FOLDER SEEDS_FOLDER\n", stderr);
    return 2;
  }
  const fs::path reports = argv[1];
  const fs::path seeds = argv[2];
  fs::create_directories(seeds);
  int written = 0;
  for (size_t index = 0; index < zindral::ReportLanguages.size(); ++index) {
    const std::string prefix = std::string(zindral::ReportLanguages[index]->code) + "-";
    for (const fs::directory_entry& entry : fs::directory_iterator(reports)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || !name.starts_with(prefix) || !name.ends_with(".txt")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string report{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const size_t body = report.find('\n');
      std::ofstream out(seeds / name, std::ios::binary);
      out << static_cast<char>(index) << (body == std::string::npos ? std::string() : report.substr(body + 1));
      if (!out) {
        std::fprintf(stderr, "fuzz_known_seeds: cannot write %s\n", (seeds / name).c_str());
        return 1;
      }
      ++written;
    }
  }
  std::printf("fuzz_known_seeds: %d seeds\n", written);
  return 0;
}

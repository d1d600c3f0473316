// zindral-cli: the main command without a window, for scripts and batch use.
//   zindral-cli [-s SETTINGS] [-t TEMPLATE] [-c] [REPORT]

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "parse/codec.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/render.h"
#include "settings/places.h"
#include "settings/settings.h"
#include "zindral_version.h"

namespace {

using namespace zindral;

// The usage line heads the help and follows every message about a wrong call.
constexpr std::string_view kUsage = "Aufruf: zindral-cli [-s EINSTELLUNGEN] [-t TEMPLATE] [-c] [BERICHT]\n";

// The help behind the usage line.
constexpr std::string_view kHelp =
    "\n"
    "Liest einen OGame-Kampfbericht, kürzt ihn und füllt mit seinen Werten eine\n"
    "Textvorlage (*.tpl); der fertige Forenbeitrag geht nach stdout (UTF-8).\n"
    "\n"
    "  BERICHT                    Datei mit dem Kampfbericht; ohne oder \"-\": stdin\n"
    "  -s, --settings DATEI       Einstellungsdatei (sonst zindral.ini neben dem Programm,\n"
    "                             installiert ~/.config/zindral/zindral.ini)\n"
    "  -t, --template DATEI       Textvorlage (sonst die Vorlage aus den Einstellungen,\n"
    "                             im aktuellen Verzeichnis gesucht, installiert auch in\n"
    "                             ~/.local/share/zindral/templates und den mitgelieferten)\n"
    "  -c, --condensed            nur den gekürzten Bericht ausgeben, keine Vorlage\n"
    "  -h, --help                 diese Hilfe\n"
    "      --version              Versionsangabe\n";

struct Options {
  std::optional<std::filesystem::path> settings;
  std::optional<std::filesystem::path> templ;
  bool condensed = false;
  std::string report = "-";
};

[[noreturn]] void Usage(const std::string& message) {
  std::cerr << "zindral-cli: " << message << "\n"
            << kUsage
            << "Mehr mit: zindral-cli --help\n";
  std::exit(2);
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  bool reportGiven = false;
  bool onlyOperands = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view name) -> std::string {
      if (i + 1 >= argc) Usage("Option " + std::string(name) + " braucht einen Dateinamen");
      return argv[++i];
    };
    if (!onlyOperands && arg == "--") {
      onlyOperands = true;
    } else if (!onlyOperands && (arg == "-h" || arg == "--help")) {
      std::cout << kUsage << kHelp;
      std::exit(0);
    } else if (!onlyOperands && arg == "--version") {
      std::cout << "zindral-cli " << kVersionText << "\n";
      std::exit(0);
    } else if (!onlyOperands && (arg == "-s" || arg == "--settings")) {
      options.settings = value(arg);
    } else if (!onlyOperands && arg.starts_with("--settings=")) {
      options.settings = std::string(arg.substr(11));
    } else if (!onlyOperands && (arg == "-t" || arg == "--template")) {
      options.templ = value(arg);
    } else if (!onlyOperands && arg.starts_with("--template=")) {
      options.templ = std::string(arg.substr(11));
    } else if (!onlyOperands && (arg == "-c" || arg == "--condensed")) {
      options.condensed = true;
    } else if (!onlyOperands && arg.size() > 1 && arg[0] == '-') {
      Usage("unbekannte Option " + std::string(arg));
    } else if (reportGiven) {
      Usage("nur ein Bericht auf einmal");
    } else {
      options.report = arg;
      reportGiven = true;
    }
  }
  return options;
}

Text ReadStandardInput() {
  std::string bytes((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  return NormaliseLineBreaks(DecodeBytes(bytes));
}

// UTF-8 on standard output in pieces, never a whole copy.
void WriteUtf8(TextView text) {
  constexpr size_t kPiece = size_t{1} << 16;
  for (size_t i = 0; i < text.size(); i += kPiece) {
    const std::string bytes = EncodeUtf8(text.substr(i, kPiece));
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  }
}

int Run(const Options& options) {
  // The same places as the window: beside the program, or the XDG folders when installed.
  const Places places = FindPlaces(ExecutableDirectory());
  if (options.settings) {
    ReadFileBytes(*options.settings);  // a settings file named on purpose must exist
    LoadSettings(*options.settings);
  } else {
    LoadSettings(places);
  }

  Text report = options.report == "-" ? ReadStandardInput() : ReadTextFile(options.report).text;
  Text templ;
  if (!options.condensed) {
    // Like the window: the remembered name is used as it stands, a bare name in the current
    // folder (installed, also in the user's and the shipped template folders).
    const std::filesystem::path path = options.templ ? *options.templ : FindTemplate(places, Settings.Template);
    templ = ReadTextFile(path).text;
  }

  // The run takes the report over and holds it once: the condensed report is written straight
  // from its pieces, and without -c it is never built.
  ParseReport(std::move(report));
  if (options.condensed) {
    for (const TextView piece : CondensedPieces()) WriteUtf8(piece);
  } else {
    WriteUtf8(ExpandTemplate(templ));
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_MESSAGES, "");  // the system's error texts in the user's language
  std::ios::sync_with_stdio(false);
  const Options options = ParseArguments(argc, argv);
  try {
    return Run(options);
  } catch (const FileError& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}

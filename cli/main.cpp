// zindral-cli: the main command without a window, for scripts and batch use.
//   zindral-cli [-s SETTINGS] [-t TEMPLATE] [-c] [--html | --discord | --discord-farbig] [--limit N]
//               [--ohne-koordinaten] [-o FILE] [-v] [REPORT]

#include <signal.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/terminal.h"
#include "file/fileerror.h"
#include "file/readfile.h"
#include "file/savefile.h"
#include "parse/codec.h"
#include "parse/language.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/bbcode.h"
#include "render/discord.h"
#include "render/figures.h"
#include "render/render.h"
#include "render/series.h"
#include "settings/places.h"
#include "settings/settings.h"
#include "zindral_version.h"

namespace {

using namespace zindral;

// The usage line heads the help and follows every message about a wrong call.
constexpr std::string_view kUsage =
    "Aufruf: zindral-cli [-s EINSTELLUNGEN] [-t TEMPLATE] [-c] [--ohne-koordinaten]\n"
    "                    [--html | --discord | --discord-farbig] [--limit N]\n"
    "                    [--haupt N] [--treibstoff N] [-o DATEI] [-v] [BERICHT …]\n";

// The last resort, for an error that no part of the program expects.
constexpr const char* kUnexpectedErrorMessage = "zindral-cli: unerwarteter Fehler im Programm";

// The help behind the usage line.
constexpr std::string_view kHelp =
    "\n"
    "Liest einen OGame-Kampfbericht, kürzt ihn und füllt mit seinen Werten eine\n"
    "Textvorlage (*.tpl); der fertige Forenbeitrag geht nach stdout (UTF-8).\n"
    "Mehrere Kampfberichte (Nachwellen, Raids) und Recyclerberichte, in einem Text\n"
    "oder in mehreren Dateien, ergeben einen Beitrag über den Hauptkampf mit den\n"
    "Summen der Serie.\n"
    "\n"
    "  BERICHT …                  Dateien mit den Berichten, als ein Text in dieser\n"
    "                             Reihenfolge; ohne oder \"-\": stdin\n"
    "  -s, --settings DATEI       Einstellungsdatei (sonst zindral.ini neben dem Programm,\n"
    "                             installiert ~/.config/zindral/zindral.ini)\n"
    "  -t, --template DATEI       Textvorlage (sonst die Vorlage aus den Einstellungen,\n"
    "                             im aktuellen Verzeichnis gesucht, installiert auch in\n"
    "                             ~/.local/share/zindral/templates und den mitgelieferten)\n"
    "  -c, --condensed            nur den gekürzten Bericht ausgeben, keine Vorlage\n"
    "      --html                 als HTML-Seite ausgeben, so wie das Forum den Beitrag\n"
    "                             zeigt (Farben, fett, Zitate …), statt als BBCode\n"
    "      --discord              für Discord ausgeben: Markdown statt BBCode, geteilt\n"
    "                             in Nachrichten zu höchstens 2000 Zeichen, zwischen\n"
    "                             zwei Nachrichten eine Zeile mit nur einem\n"
    "                             Seitenvorschub (\\f)\n"
    "      --discord-farbig       wie --discord, aber mit Farben in einem ```ansi-Block\n"
    "      --limit N              höchstens N Zeichen je Discord-Nachricht (sonst 2000;\n"
    "                             ein N unter 64 gilt als 64)\n"
    "      --ohne-koordinaten     die Koordinaten der Teilnehmer im Beitrag weglassen,\n"
    "                             was immer die Einstellungen sagen\n"
    "      --haupt N              der N-te Kampf nach der Zeit ist der Hauptkampf (sonst\n"
    "                             der mit dem meisten Schaden)\n"
    "      --treibstoff N         das Deuterium für die Flüge, für §Treibstoff§ und\n"
    "                             §Serie_Gewinn_Angreifer§\n"
    "  -o, --output DATEI         in DATEI schreiben statt nach stdout; sie wird als\n"
    "                             Ganzes ersetzt, nie halb geschrieben\n"
    "  -v, --verbose              nach stderr melden, in welcher Sprache der Bericht\n"
    "                             erkannt wurde, wenn nicht Deutsch, und bei mehreren\n"
    "                             Berichten, was erkannt wurde\n"
    "  -h, --help                 diese Hilfe\n"
    "      --version              Versionsangabe\n";

// What the post (or the condensed report) is written as.
enum class Format { BBCode, Html, DiscordMarkdown, DiscordAnsi };

struct Options {
  std::optional<std::filesystem::path> settings;
  std::optional<std::filesystem::path> templ;
  bool condensed = false;
  Format format = Format::BBCode;
  std::optional<size_t> limit;  // characters per Discord message
  bool hideCoords = false;
  std::optional<std::filesystem::path> output;
  bool verbose = false;
  std::vector<std::string> reports;  // none: stdin
  std::optional<size_t> main;        // --haupt
  std::optional<uint64_t> fuel;      // --treibstoff
};

// A line on standard error, as valid UTF-8 whatever the bytes of the file names and arguments
// it quotes (ReadableText); written directly, so that no locale and no stream buffer stands
// between the program and the message. Never throws: out of memory, the message of that.
void Say(std::string_view message) noexcept {
  try {
    // A warning may quote the report (a battle's date and time): on a terminal, no control
    // character of it is obeyed.
    static const bool terminal = IsTerminal(STDERR_FILENO);
    const std::string readable = ReadableText(message);
    WriteAll(STDERR_FILENO, (terminal ? VisibleControls(readable) : readable) + "\n");
  } catch (...) {
    WriteAll(STDERR_FILENO, kOutOfMemoryMessage);
    WriteAll(STDERR_FILENO, "\n");
  }
}

// The last resort: whatever ends the program by std::terminate (an exception thrown where none
// may pass, or before main's handlers are reached) gives the German message and exit 1, never
// an abort. Nothing here allocates.
[[noreturn]] void Terminate() noexcept {
  // Without an exception at hand, the one way here is an exception that could not be made:
  // memory ran out even for that (and for the system's reserve for it).
  const char* message = kOutOfMemoryMessage;
  if (const std::exception_ptr error = std::current_exception()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
    } catch (...) {
      message = kUnexpectedErrorMessage;
    }
  }
  WriteAll(STDERR_FILENO, message);
  WriteAll(STDERR_FILENO, "\n");
  ::_exit(1);
}

// Installed before any static object of the program is made, so that even their failure ends
// as Terminate says.
[[gnu::constructor(101)]] void InstallTerminate() { std::set_terminate(Terminate); }

// Throws FileError (WriteOutput) when standard output takes no more, e.g. a full disk.
void WriteStandardOutput(std::string_view bytes) {
  if (const int err = WriteAll(STDOUT_FILENO, bytes); err != 0) throw FileError(FileOperation::WriteOutput, {}, err);
}

// All of output as UTF-8, in pieces, never as a whole copy; on a terminal its control
// characters shown, not obeyed (the post and -c hold the report's text as it is).
void WriteStandardOutput(TextView output) {
  static const bool terminal = IsTerminal(STDOUT_FILENO);
  constexpr size_t kPiece = size_t{1} << 16;
  for (size_t i = 0; i < output.size(); i += kPiece) {
    const std::string utf8 = EncodeUtf8(output.substr(i, kPiece));
    WriteStandardOutput(terminal ? VisibleControls(utf8) : utf8);
  }
}

// --help and --version: the text, then the end of the program.
// Thrown to end the program with a code once everything it says is said; main's handler
// returns it, so that every way out passes the same handlers.
struct Exit {
  int code;
};

[[noreturn]] void PrintAndExit(std::string_view text) {
  WriteStandardOutput(text);  // its FileError goes to main's handlers
  throw Exit{0};
}

[[noreturn]] void Usage(const std::string& message) {
  Say("zindral-cli: " + message);
  WriteAll(STDERR_FILENO, kUsage);
  WriteAll(STDERR_FILENO, "Mehr mit: zindral-cli --help\n");
  throw Exit{2};
}

// A positive decimal number that fits; nothing for anything else ("", "+5", "0", "5x", "-1").
std::optional<size_t> ParseLimit(std::string_view text) {
  size_t limit = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), limit);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || limit == 0) return std::nullopt;
  return limit;
}

Options ParseArguments(int argc, char** argv) {
  Options options;
  bool onlyOperands = false;
  // Each format option given, to refuse two different ones whatever their order.
  std::vector<std::pair<Format, std::string_view>> formats;
  auto limit = [&](std::string_view text) {
    options.limit = ParseLimit(text);
    if (!options.limit) Usage("--limit braucht eine positive ganze Zahl, nicht \"" + std::string(text) + "\"");
  };
  auto mainBattle = [&](std::string_view text) {
    options.main = ParseLimit(text);
    if (!options.main) Usage("--haupt braucht eine positive ganze Zahl, nicht \"" + std::string(text) + "\"");
  };
  auto fuel = [&](std::string_view text) {
    options.fuel = ReportNumber(DecodeUtf8(text));
    if (!options.fuel) Usage("--treibstoff braucht eine Zahl wie 15000 oder 15.000, nicht \"" + std::string(text) + "\"");
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view name, std::string_view what = "einen Dateinamen") -> std::string {
      if (i + 1 >= argc) Usage("Option " + std::string(name) + " braucht " + std::string(what));
      return argv[++i];
    };
    if (!onlyOperands && arg == "--") {
      onlyOperands = true;
    } else if (!onlyOperands && (arg == "-h" || arg == "--help")) {
      PrintAndExit(std::string(kUsage) + std::string(kHelp));
    } else if (!onlyOperands && arg == "--version") {
      PrintAndExit("zindral-cli " + std::string(kVersionText) + "\n");
    } else if (!onlyOperands && (arg == "-s" || arg == "--settings")) {
      options.settings = value(arg);
    } else if (!onlyOperands && arg.starts_with("--settings=")) {
      options.settings = std::string(arg.substr(11));
    } else if (!onlyOperands && (arg == "-t" || arg == "--template")) {
      options.templ = value(arg);
    } else if (!onlyOperands && arg.starts_with("--template=")) {
      options.templ = std::string(arg.substr(11));
    } else if (!onlyOperands && (arg == "-o" || arg == "--output")) {
      options.output = value(arg);
    } else if (!onlyOperands && arg.starts_with("--output=")) {
      options.output = std::string(arg.substr(9));
    } else if (!onlyOperands && (arg == "-c" || arg == "--condensed")) {
      options.condensed = true;
    } else if (!onlyOperands && arg == "--html") {
      formats.emplace_back(Format::Html, arg);
    } else if (!onlyOperands && arg == "--discord") {
      formats.emplace_back(Format::DiscordMarkdown, arg);
    } else if (!onlyOperands && arg == "--discord-farbig") {
      formats.emplace_back(Format::DiscordAnsi, arg);
    } else if (!onlyOperands && arg == "--limit") {
      limit(value(arg, "eine Zahl"));
    } else if (!onlyOperands && arg.starts_with("--limit=")) {
      limit(arg.substr(8));
    } else if (!onlyOperands && arg == "--ohne-koordinaten") {
      options.hideCoords = true;
    } else if (!onlyOperands && arg == "--haupt") {
      mainBattle(value(arg, "eine Zahl"));
    } else if (!onlyOperands && arg.starts_with("--haupt=")) {
      mainBattle(arg.substr(8));
    } else if (!onlyOperands && arg == "--treibstoff") {
      fuel(value(arg, "eine Zahl"));
    } else if (!onlyOperands && arg.starts_with("--treibstoff=")) {
      fuel(arg.substr(13));
    } else if (!onlyOperands && (arg == "-v" || arg == "--verbose")) {
      options.verbose = true;
    } else if (!onlyOperands && arg.size() > 1 && arg[0] == '-') {
      Usage("unbekannte Option " + std::string(arg));
    } else {
      options.reports.emplace_back(arg);
    }
  }
  for (const auto& [format, name] : formats) {
    if (format != formats.front().first) {
      Usage(std::string(formats.front().second) + " und " + std::string(name) + " schließen einander aus");
    }
  }
  if (!formats.empty()) options.format = formats.front().first;
  const bool discord = options.format == Format::DiscordMarkdown || options.format == Format::DiscordAnsi;
  // Said rather than ignored, so that a forgotten --discord does not pass unnoticed.
  if (options.limit && !discord) Usage("--limit gilt nur mit --discord oder --discord-farbig");
  return options;
}

int Run(const Options& options) {
  // The same places as the window: beside the program, or the XDG folders when installed.
  const Places places = FindPlaces(ExecutableDirectory());
  inirec settings;
  if (options.settings) {
    // A file named on purpose must be read: its error ends the run.
    settings = LoadSettingsFromBytes(ReadDecodableBytes(*options.settings, FileKind::Settings));
  } else {
    LoadedSettings loaded = LoadSettings(places);
    settings = std::move(loaded.settings);
    // The run goes on with every default, but not silently: another template may be used.
    if (!loaded.warning.empty()) Say("zindral-cli: Warnung: " + loaded.warning);
  }
  // For this run only; the file is never written.
  if (options.hideCoords) settings.HideCoords = true;

  // Several files are one text, each decoded as it was written, a line break between them.
  auto read = [](const std::string& name) {
    if (name == "-") {
      // Refused like a file that cannot be read: broken UTF-16 without a mark.
      const std::string bytes = ReadInputBytes(STDIN_FILENO, FileKind::Report);
      RefuseUndecodable(bytes, FileOperation::ReadInput, {});
      return DecodeTextFile(bytes).text;
    }
    return ReadTextFile(name, FileKind::Report).text;
  };
  Text report = read(options.reports.empty() ? std::string("-") : options.reports.front());
  for (size_t i = 1; i < options.reports.size(); ++i) {
    report += U"\r\n";
    report += read(options.reports[i]);
  }
  Text templ;
  if (!options.condensed) {
    // Like the window: the remembered name is used as it stands, a bare name in the current
    // folder (installed, also in the user's and the shipped template folders).
    const std::filesystem::path path = options.templ ? *options.templ : FindTemplate(places, settings.Template);
    templ = ReadTextFile(path, FileKind::Template).text;
  }

  // The run takes the report over and holds it once: the condensed report is written straight
  // from its pieces, and without -c it is never built.
  std::string fileBytes;  // with -o, the whole output, saved at once
  auto write = [&](TextView text) {
    if (options.output) {
      fileBytes += EncodeUtf8(text);
    } else {
      WriteStandardOutput(text);
    }
  };
  // The BBCode turned into the chosen format; Discord's messages one after the other, each but
  // the last followed by "\n\f\n", the last by "\n". A message never holds a form feed (the
  // renderers turn control characters into U+FFFD), so a script can split on those lines.
  auto writeBytes = [&](std::string_view utf8) {
    if (options.output) {
      fileBytes += utf8;
    } else {
      WriteStandardOutput(utf8);
    }
  };
  auto writeAs = [&](TextView bbcode) {
    switch (options.format) {
      case Format::BBCode:
        write(bbcode);
        return;
      case Format::Html:
        // Written as it is made, never held whole (with -o only its UTF-8 is).
        WriteBBCodePage(bbcode, writeBytes);
        return;
      case Format::DiscordMarkdown:
      case Format::DiscordAnsi: {
        const DiscordForm form = options.format == Format::DiscordAnsi ? DiscordForm::Ansi : DiscordForm::Markdown;
        const std::vector<Text> parts = DiscordMessages(bbcode, form, options.limit.value_or(kDiscordLimit));
        for (size_t i = 0; i < parts.size(); ++i) {
          if (i > 0) writeBytes("\n\f\n");  // the separator a script splits on, also on a terminal
          write(parts[i]);
        }
        if (!parts.empty()) write(U"\n");
        return;
      }
    }
  };
  Series series = ReadSeries(std::move(report));
  if (options.main) ChooseMainBattle(series, options.main);
  if (options.condensed) {
    // Each battle's condensed report and each harvest sentence in time order; for one report
    // the condensed report as always. As BBCode it is written straight from its pieces; the
    // converters need it whole.
    Text whole;
    for (TextView text : SeriesCondensed(series)) {
      // Hidden means hidden in what is copied too; no coordinate stands across two pieces.
      Text hidden;
      if (settings.HideCoords) text = hidden = WithoutCoordinates(text);
      if (options.format == Format::BBCode) {
        write(text);
      } else {
        whole += text;
      }
    }
    if (options.format != Format::BBCode) writeAs(whole);
  } else {
    writeAs(ExpandTemplate(templ, series, settings, options.fuel));
  }
  if (options.output) {
    // The same save as the window's: the file is replaced whole or left as it was.
    WriteFileAtomically(*options.output, fileBytes);
  }
  // On stderr, so that the output stays the post alone. A report that is not whole is said
  // always: the post is made, but its values may be missing.
  for (const Text& warning : SeriesWarnings(series)) Say(EncodeUtf8(warning));
  if (options.verbose) {
    if (IsSeries(&series)) Say(EncodeUtf8(SeriesNote(series)));
    const ReportLanguage* language = series.mainRun.data.Language;
    if (const Text note = LanguageNote(language); !note.empty()) Say(EncodeUtf8(note));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // InstallTerminate has run; this repeats it for a program linked without that constructor.
  std::set_terminate(Terminate);
  // A write past the file-size limit (ulimit -f) fails with EFBIG and is reported like a full
  // disk, instead of the signal ending the program without a word. SIGPIPE keeps its default:
  // a closed pipe ends the program silently, as it does other Unix tools.
  ::signal(SIGXFSZ, SIG_IGN);
  // No locale is set: every message is the program's own German UTF-8, the system's reasons
  // included (SystemErrorText), and nothing else depends on one.
  try {
    return Run(ParseArguments(argc, argv));
  } catch (const Exit& exit) {
    return exit.code;
  } catch (const std::bad_alloc&) {
    Say(kOutOfMemoryMessage);
  } catch (const FileError& e) {
    Say(e.what());
  } catch (const PostTooLarge& e) {
    Say(e.what());
  } catch (...) {
    // Anything else is a fault of the program; the user still gets a sentence, not an abort.
    Say(kUnexpectedErrorMessage);
  }
  return 1;
}

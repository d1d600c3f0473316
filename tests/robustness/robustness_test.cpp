// Bad and extreme input, through zindral-cli and through the core: every case ends with a clear
// result or a German message, never with a crash or a hang (ctest's TIMEOUT guards the latter).

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "parse/codec.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/render.h"
#include "settings/settings.h"
#include "support/file_helpers.h"

namespace zindral {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

const fs::path kData = ZINDRAL_TEST_DATA;
const fs::path kExamples = ZINDRAL_EXAMPLES;
const std::string kBanner = "=== Knall Bumm Peng ===\r\n\r\n";

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs zindral-cli with args in the C locale (the system's reasons are German all the same),
// standard input from /dev/null, and collects both output streams.
// addressSpace, when not 0, limits the child's memory (RLIMIT_AS) in bytes.
CliResult RunCli(const std::vector<std::string>& args, const std::string& cli = ZINDRAL_CLI,
                 rlim_t addressSpace = 0) {
  int outPipe[2], errPipe[2];
  if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    ::setenv("LC_ALL", "C", 1);
    if (addressSpace != 0) {
      const rlimit limit{addressSpace, addressSpace};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    std::vector<char*> argv{const_cast<char*>(cli.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(cli.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  CliResult result;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  std::vector<char> buffer(1 << 16);
  for (int open = 2; open > 0;) {
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        sinks[i]->append(buffer.data(), static_cast<size_t>(n));
      } else {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  std::string out;
  for (size_t pos = 0;;) {
    const size_t found = s.find(from, pos);
    out.append(s, pos, found == std::string::npos ? std::string::npos : found - pos);
    if (found == std::string::npos) return out;
    out += to;
    pos = found + from.size();
  }
}

std::string RaidBytes() { return ReadBytes(kData / "reports" / "raid.txt"); }

// A battle of many rounds: the rounds of the raid repeated up to about size bytes, between its
// header and its last round. First and last round stay the raid's, and so does the post.
std::string LongBattle(size_t size) {
  const std::string raid = RaidBytes();
  const size_t firstShot = raid.find("Die angreifende Flotte");
  const size_t result = raid.find("Der Angreifer hat die Schlacht");
  const size_t lastRound = raid.rfind("Angreifer ", result);
  const std::string rounds = raid.substr(firstShot, lastRound - firstShot);
  std::string out = raid.substr(0, firstShot);
  out.reserve(size + raid.size());
  while (out.size() < size) out += rounds;
  out += raid.substr(lastRound);
  return out;
}

std::string RandomBytes(size_t size) {
  std::mt19937 random(20240611);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// What the tool prints for a text without any report marker: the banner, then all of the text
// as the result section (the rule that keeps a text without markers whole).
std::string AllAsResult(const std::string& windows1252) {
  return kBanner + EncodeUtf8(NormaliseLineBreaks(DecodeWindows1252(windows1252)));
}

// ---------------------------------------------------------------------------------------------
// Reports: each case's file goes through "zindral-cli -c" and through the core as the window
// uses it; both must give the expected condensed report. Where a post is expected, the full
// run with the example template and colours must give it too.

struct ReportCase {
  std::string name;
  std::function<std::string()> bytes;
  std::function<std::string()> condensed;  // UTF-8, as the tool prints it
  std::function<std::string()> post;       // empty function: only "exit 0" and the message below
  // On stderr: nothing for a whole report; the warning that no battle report is in the text.
  bool noReport = false;
};

constexpr std::string_view kNoReport = "Warnung: Kein Kampfbericht erkannt (kein Teilnehmer).\n";

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

const std::vector<ReportCase>& ReportCases() {
  static const std::vector<ReportCase> cases = {
      {"Empty", [] { return std::string(); }, [] { return kBanner; }, nullptr, true},
      {"NulBytes", [] { return std::string(65536, '\0'); },
       [] { return kBanner + std::string(65536, '\0'); }, nullptr, true},
      {"RandomBinary", [] { return RandomBytes(1 << 20); }, [] { return AllAsResult(RandomBytes(1 << 20)); },
       nullptr, true},
      // A UTF-8 "ü", then bytes that are not UTF-8: the whole file is read as Windows-1252, so
      // the two bytes of the "ü" come out as the two characters they stand for there.
      {"InvalidUtf8FallsBackLosingNoByte", [] { return std::string("M\xC3\xBCller \xFC \xC3( \x80\x81\x9F\xFF"); },
       [] { return kBanner + "M\u00C3\u00BCller \u00FC \u00C3( \u20AC\u0081\u0178\u00FF"; }, nullptr, true},
      {"Utf8WithByteOrderMark",
       [] { return "\xEF\xBB\xBF" + ReadBytes(kData / "reports" / "raid-utf8.txt"); },
       [] { return ReadBytes(kData / "expected" / "raid.condensed"); },
       [] { return ReadBytes(kData / "expected" / "raid-default.post"); }},
      {"LfOnly", [] { return Replace(RaidBytes(), "\r\n", "\n"); },
       [] { return ReadBytes(kData / "expected" / "raid.condensed"); },
       [] { return ReadBytes(kData / "expected" / "raid-default.post"); }},
      {"CrOnly", [] { return Replace(RaidBytes(), "\r\n", "\r"); },
       [] { return ReadBytes(kData / "expected" / "raid.condensed"); },
       [] { return ReadBytes(kData / "expected" / "raid-default.post"); }},
      {"FiftyMegabytes", [] { return LongBattle(50u << 20); },
       [] { return ReadBytes(kData / "expected" / "raid.condensed"); },
       [] { return ReadBytes(kData / "expected" / "raid-default.post"); }},
      // The result section runs to the end of the text, so the second copy stays whole behind
      // the first one's result; the values come from the first copy, and the post is the same.
      {"PastedTwice", [] { return RaidBytes() + RaidBytes(); },
       [] { return ReadBytes(kData / "expected" / "raid.condensed") + EncodeUtf8(DecodeWindows1252(RaidBytes())); },
       [] { return ReadBytes(kData / "expected" / "raid-default.post"); }},
  };
  return cases;
}

class BadReport : public ::testing::TestWithParam<ReportCase> {
 protected:
  void SetUp() override {
    report_ = dir_ / "bericht.txt";
    WriteBytes(report_, GetParam().bytes());
  }
  TempDir dir_;
  fs::path report_;
};

TEST_P(BadReport, CommandLineToolCondensesIt) {
  const CliResult result = RunCli({"-c", report_.string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, GetParam().noReport ? kNoReport : "");
  EXPECT_TRUE(result.out == GetParam().condensed()) << "output of " << result.out.size() << " bytes differs";
}

TEST_P(BadReport, CommandLineToolWritesThePost) {
  const CliResult result = RunCli({"-s", (kExamples / "zindral.ini").string(), "-t",
                                   (kExamples / "default.tpl").string(), report_.string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, GetParam().noReport ? kNoReport : "");
  if (GetParam().post) {
    EXPECT_EQ(result.out, GetParam().post());
  }
}

TEST_P(BadReport, CoreCondensesItAndExpandsTheTemplate) {
  const inirec settings = LoadSettings(PortablePlaces(kExamples)).settings;
  ReportRun run;
  const Text report = ReadTextFile(report_, FileKind::Report).text;
  const Text templ = ReadTextFile(kExamples / "default.tpl", FileKind::Template).text;
  const std::string condensed = EncodeUtf8(ProcessReport(report, run));
  EXPECT_TRUE(condensed == GetParam().condensed()) << "condensed report of " << condensed.size() << " bytes differs";
  const std::string post = EncodeUtf8(ExpandTemplate(templ, run, settings));
  if (GetParam().post) {
    EXPECT_EQ(post, GetParam().post());
  }
}

INSTANTIATE_TEST_SUITE_P(Robustness, BadReport, ::testing::ValuesIn(ReportCases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Templates of 4 MB whose blocks never close: each opener without an end marker takes the ten
// characters after it and yields nothing, so only what follows those ten is left.

struct TemplateCase {
  std::string name;
  std::string piece;     // repeated to 4 MB (Windows-1252)
  std::string expected;  // what each piece leaves, UTF-8
};

void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class UnclosedBlocks : public ::testing::TestWithParam<TemplateCase> {};

std::string Repeated(const std::string& piece, size_t size) {
  std::string out;
  out.reserve(size + piece.size());
  while (out.size() < size) out += piece;
  return out;
}

TEST_P(UnclosedBlocks, FourMegabyteTemplate) {
  const size_t copies = ((4u << 20) + GetParam().piece.size() - 1) / GetParam().piece.size();
  const std::string templ = Repeated(GetParam().piece, 4u << 20);
  std::string expected;
  for (size_t i = 0; i < copies; ++i) expected += GetParam().expected;

  TempDir dir;
  WriteBytes(dir / "gross.tpl", templ);
  WriteBytes(dir / "bericht.txt", RaidBytes());
  const CliResult result = RunCli({"-s", (kExamples / "zindral.ini").string(), "-t",
                                   (dir / "gross.tpl").string(), (dir / "bericht.txt").string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(result.out == expected) << "post of " << result.out.size() << " bytes, expected " << expected.size();

  const inirec settings = LoadSettings(PortablePlaces(kExamples)).settings;
  ReportRun run;
  ProcessReport(DecodeBytes(RaidBytes()).text, run);
  EXPECT_TRUE(EncodeUtf8(ExpandTemplate(DecodeBytes(templ).text, run, settings)) == expected);
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, UnclosedBlocks,
    ::testing::Values(
        // The raid's attacker won: the block is met, but its body is empty.
        TemplateCase{"SiegerAngreifer", "\xA7Wenn Sieger Angreifer\xA7" "abcdefghijKLM", "KLM"},
        // A moon forms in the raid: the empty body still gets the moon's colour tags.
        TemplateCase{"Mondentstehung", "\xA7Wenn Mondentstehung\xA7" "0123456789\xA7Zeit\xA7|",
                     "[color=#A569BD][/color]14:39:26|"},
        TemplateCase{"UnknownCondition", "\xA7Wenn Regen\xA7" "abcdefghij", ""}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Settings files that are huge or odd in shape: read as the private-profile rules say, and
// saved without losing a byte of what was there.

std::string ManySections() {
  std::string ini;
  for (int i = 0; i < 10000; ++i) ini += "[Abschnitt " + std::to_string(i) + "]\r\ncolor=#" + std::to_string(i) + "\r\n";
  ini += "[kl Trans]\r\ncolor=#ABCDEF\r\n";
  return ini;
}

std::string LongLines() {
  return "; " + std::string(100000, 'K') + "\r\n[" + std::string(100000, 'S') + "]\r\ncolor=#1\r\n" +
         "[kl Trans]\r\ncolor=" + std::string(100000, 'L') + "\r\n";
}

std::string LongQuotedValue() { return "[KL TRANS]\r\ncolor=\"" + std::string(5000, 'Q') + "\"\r\n"; }

struct SettingsCase {
  std::string name;
  std::function<std::string()> bytes;
  std::u32string klTrans;  // the colour the slot "kl Trans" reads
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class HugeSettings : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(HugeSettings, ReadsTheSlotAndSavesWithoutLoss) {
  inirec settings;
  TempDir dir;
  const Places places = PortablePlaces(dir.path());
  const auto& ini = places.settingsFile;
  const std::string before = GetParam().bytes();
  WriteBytes(ini, before);

  settings = LoadSettings(places).settings;
  EXPECT_TRUE(settings.Styles[0].Color == GetParam().klTrans);
  EXPECT_EQ(settings.Styles[8].Color, U"#000000");
  EXPECT_EQ(settings.Template, U"default.tpl");

  SaveSettings(settings, WideWindowWidth, places);
  EXPECT_TRUE(ReadBytes(ini) == before + "[Options]\r\nTemplate=default.tpl\r\nShow=1\r\n");

  // The tool reads the same file: the raid's small transporters in that colour.
  WriteBytes(dir / "bericht.txt", RaidBytes());
  WriteBytes(dir / "flotten.tpl", "\xA7" "Angreifer_Flotten_Start\xA7");
  const CliResult result =
      RunCli({"-s", ini.string(), "-t", (dir / "flotten.tpl").string(), (dir / "bericht.txt").string()});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const std::string colour = EncodeUtf8(GetParam().klTrans);
  EXPECT_NE(result.out.find("[color=" + colour + "]10 kleine Transporter[/color]"), std::string::npos) << result.out.substr(0, 200);
}

// A save never writes a zindral.ini that the next start would refuse to read: at the limit the
// save is refused with a message and the file stays as it is, colours and all; one byte short of
// it the save goes through and reads back.
TEST(HugeSettings, SaveThatWouldPassTheReadLimitIsRefused) {
  inirec settings;
  const size_t limit = MaxFileSize(FileKind::Settings);
  const std::string head = "[kl Trans]\r\ncolor=#ABCDEF\r\n;";
  const std::string tail = "\r\n[Options]\r\nTemplate=a.tpl\r\nShow=1\r\n";
  for (const size_t size : {limit, limit - 1}) {
    SCOPED_TRACE(size);
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    const auto& ini = places.settingsFile;
    const std::string before = head + std::string(size - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(before.size(), size);
    WriteBytes(ini, before);
    EXPECT_EQ(test::LoadSettingsInto(settings, places), "");
    ASSERT_EQ(settings.Styles[0].Color, U"#ABCDEF");
    settings.Template = U"ab.tpl";  // one byte longer
    try {
      SaveSettings(settings, WideWindowWidth, places);
      EXPECT_EQ(size, limit - 1) << "saved past the limit";
    } catch (const FileError& e) {
      EXPECT_EQ(size, limit);
      EXPECT_EQ(e.error(), EFBIG);
      EXPECT_EQ(std::string(e.what()), "In " + ini.string() +
                                           " kann nicht geschrieben werden. Die Datei würde größer als 1 MiB, die "
                                           "Grenze beim Lesen; sie bleibt, wie sie ist");
    }
    const std::string after = ReadBytes(ini);
    EXPECT_EQ(after.size(), limit);
    EXPECT_TRUE(size == limit ? after == before : after.ends_with("Template=ab.tpl\r\nShow=1\r\n"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"zindral.ini"});
    settings = inirec{};
    EXPECT_EQ(test::LoadSettingsInto(settings, places), "");
    EXPECT_EQ(settings.Styles[0].Color, U"#ABCDEF");
    EXPECT_EQ(settings.Template, size == limit ? U"a.tpl" : U"ab.tpl");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, HugeSettings,
    ::testing::Values(SettingsCase{"TenThousandSections", ManySections, U"#ABCDEF"},
                      // A value is cut to its first 2047 characters.
                      SettingsCase{"LinesOf100000Characters", LongLines, std::u32string(2047, U'L')},
                      SettingsCase{"QuotedValueOf5000Characters", LongQuotedValue, std::u32string(2047, U'Q')}),
    [](const auto& info) { return info.param.name; });

TEST(HugeSettings, FolderThatCannotBeWrittenKeepsTheOldFile) {
  TempDir dir;
  const fs::path folder = dir / "programm";
  const Places places = PortablePlaces(folder);
  const auto& ini = places.settingsFile;
  fs::create_directory(folder);
  const std::string before = ManySections();
  WriteBytes(ini, before);
  fs::permissions(ini, fs::perms(0644));
  fs::permissions(folder, fs::perms(0755));  // root's folder and file: "nobody" may only read
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder another user cannot write";

  const auto message = test::SaveSettingsUnprivileged(folder, [&] { return LoadSettings(places).settings; });
  if (!message) GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(*message, "In " + ini.string() + " kann nicht geschrieben werden. Keine Berechtigung");
  EXPECT_TRUE(ReadBytes(ini) == before);
  EXPECT_EQ(test::Entries(folder), std::vector<std::string>{"zindral.ini"});
}

// ---------------------------------------------------------------------------------------------
// Templates and reports that cannot be opened: the message of the window, exit status 1, and
// nothing on standard output.

struct OpenFailure {
  std::string name;
  bool templ;         // the template fails (else the report)
  std::string kind;   // "folder", "missing" or "unreadable"
  std::string reason; // the C locale's error text
};

void PrintTo(const OpenFailure& c, std::ostream* os) { *os << c.name; }

class CannotOpen : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(CannotOpen, GermanMessageAndStatusOne) {
  TempDir dir;
  const fs::path bad = dir / (GetParam().templ ? "vorlage.tpl" : "bericht.txt");
  if (GetParam().kind == "folder") fs::create_directory(bad);
  if (GetParam().kind == "unreadable") {
    WriteBytes(bad, "x");
    fs::permissions(bad, fs::perms(0200));
  }
  const fs::path good = dir / (GetParam().templ ? "bericht.txt" : "vorlage.tpl");
  WriteBytes(good, RaidBytes());
  const fs::path& templ = GetParam().templ ? bad : good;
  const fs::path& report = GetParam().templ ? good : bad;
  // The checkout may lie where "nobody" cannot reach (root's home): the child gets copies.
  const fs::path cli = dir / "zindral-cli";
  fs::copy_file(ZINDRAL_CLI, cli);
  fs::copy_file(kExamples / "zindral.ini", dir / "zindral.ini");
  const std::vector<std::string> args{"-s", (dir / "zindral.ini").string(), "-t", templ.string(), report.string()};

  const auto outcome = test::RunUnprivileged([&]() -> std::string {
    const CliResult result = RunCli(args, cli.string());
    return std::to_string(result.status) + "|" + result.out + "|" + result.err;
  });
  if (!outcome) GTEST_SKIP() << "cannot drop root privileges here";
  const std::string message = "Datei " + bad.string() + " kann nicht ge\u00F6ffnet werden. " + GetParam().reason;
  EXPECT_EQ(*outcome, "1||" + message + "\n");

  // The core gives the same message to the window.
  const auto core = test::RunUnprivileged([&]() -> std::string {
    try {
      ReadTextFile(bad, GetParam().templ ? FileKind::Template : FileKind::Report);
    } catch (const FileError& e) {
      return e.what();
    }
    return "no error";
  });
  ASSERT_TRUE(core);
  EXPECT_EQ(*core, message);
}

INSTANTIATE_TEST_SUITE_P(Robustness, CannotOpen,
                         ::testing::Values(OpenFailure{"TemplateIsAFolder", true, "folder", "Ist ein Verzeichnis"},
                                           OpenFailure{"TemplateMissing", true, "missing",
                                                       "Datei oder Verzeichnis nicht gefunden"},
                                           OpenFailure{"TemplateUnreadable", true, "unreadable", "Keine Berechtigung"},
                                           OpenFailure{"ReportIsAFolder", false, "folder", "Ist ein Verzeichnis"},
                                           OpenFailure{"ReportUnreadable", false, "unreadable", "Keine Berechtigung"}),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// A small input that makes a huge post: a name of a million characters, repeated by the
// template. Past 64 million characters the post is refused; short of that, memory that runs out
// ends the run with a message too, never with an abort.

struct HugePost {
  std::string name;
  int copies;          // of "§Angreifer§" in the template
  size_t tail;         // characters of plain text after them
  rlim_t memory;       // the child's address space, 0 for no limit
  std::string message;
};

void PrintTo(const HugePost& c, std::ostream* os) { *os << c.name; }

class HugePosts : public ::testing::TestWithParam<HugePost> {};

TEST_P(HugePosts, EndWithAGermanMessage) {
#if defined(__SANITIZE_ADDRESS__)
  if (GetParam().memory != 0) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
#endif
  TempDir dir;
  WriteBytes(dir / "bericht.txt", Replace(RaidBytes(), "Tarvok", std::string(1000000, 'T')));
  std::string templ;
  for (int i = 0; i < GetParam().copies; ++i) templ += "\xA7" "Angreifer\xA7|";
  templ += std::string(GetParam().tail, 'x');
  WriteBytes(dir / "namen.tpl", templ);
  const CliResult result =
      RunCli({"-s", (kExamples / "zindral.ini").string(), "-t", (dir / "namen.tpl").string(),
              (dir / "bericht.txt").string()},
             ZINDRAL_CLI, GetParam().memory);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.out.empty()) << result.out.size() << " bytes on standard output";
  EXPECT_EQ(result.err, GetParam().message + "\n");
}

// A post of millions of characters is measured before it is built (and built in one buffer of
// its size): the same post as one built straight away.
TEST(HugePosts, MeasuredFirstIsTheSamePost) {
  TempDir dir;
  WriteBytes(dir / "bericht.txt", Replace(RaidBytes(), "Tarvok", std::string(1000000, 'T')));
  std::string once;
  for (const int copies : {1, 6}) {
    std::string templ;
    for (int i = 0; i < copies; ++i) templ += "\xA7" "Angreifer\xA7|";
    WriteBytes(dir / "namen.tpl", templ);
    const CliResult result = RunCli({"-s", (kExamples / "zindral.ini").string(), "-t", (dir / "namen.tpl").string(),
                                     (dir / "bericht.txt").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    if (copies == 1) {
      once = result.out;
      ASSERT_GT(once.size(), 1000000u);
    } else {
      std::string expected;
      for (int i = 0; i < copies; ++i) expected += once;
      EXPECT_TRUE(result.out == expected) << result.out.size() << " bytes, expected " << expected.size();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, HugePosts,
    ::testing::Values(HugePost{"PastTheLimit", 70, 0, 0, "Der Beitrag w\u00FCrde l\u00E4nger als 64 Millionen Zeichen"},
                      // Just short of the limit after the last placeholder; the text behind it
                      // is what crosses it.
                      HugePost{"PastTheLimitInTheLastText", 63, 2000000, 0,
                               "Der Beitrag w\u00FCrde l\u00E4nger als 64 Millionen Zeichen"},
                      // A post of 30 million characters is 120 MB as text.
                      HugePost{"OutOfMemory", 30, 0, rlim_t{100} << 20,
                               "Nicht genug Arbeitsspeicher f\u00FCr diesen Schritt"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zindral

// The window with a big report: "Einfügen" and "bearbeiten & kopieren" of a long battle of
// 20 MB (raid.txt's rounds repeated), each timed until the window has handled everything the
// command left behind (layout, painting). The window is shown on the platform Qt is given
// (offscreen for a run without a display). Prints the median of --runs runs (default 5).
//
//   build/bench/zindral_window_bench [--runs N] [--megabytes M] [--shape raid|known|series]
// raid: the long battle read by the marker words; known: one of today's German reports, read by
// its language's table; series: whole reports of every language one after the other.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include "app/areatext.h"
#include "app/uiseam.h"
#include "app/zindral.h"
#include "parse/textfile.h"
#include "settings/places.h"

using namespace zindral;

namespace {

// One battle whose rounds are repeated until it has chars characters: read by the marker
// words (raid.txt), or by its language's table (a report of today's servers with its header).
Text LongBattle(size_t chars, bool known) {
  const Text raid = ReadTextFile(known ? ZINDRAL_TEST_DATA "/reports/languages/de-raid.txt"
                                       : ZINDRAL_TEST_DATA "/reports/raid.txt",
                                 FileKind::Report).text;
  const size_t firstShot = raid.find(U"Die angreifende Flotte");
  const size_t result = raid.find(known ? U"Der Angreifer hat die Schlacht gewonnen" : U"Der Angreifer hat die Schlacht");
  const size_t lastRound = raid.rfind(U"Angreifer ", result);
  const TextView rounds = TextView(raid).substr(firstShot, lastRound - firstShot);
  Text t(raid.substr(0, firstShot));
  while (t.size() < chars) t += rounds;
  t += raid.substr(lastRound);
  return t;
}

// Many whole reports of every language one after the other, as a long raid series is pasted.
Text ManyBattles(size_t chars) {
  Text t;
  for (size_t k = 0; t.size() < chars; ++k) {
    static const char* const kLanguages[] = {"de", "en", "fr", "it", "ru", "es"};
    t += ReadTextFile(std::string(ZINDRAL_TEST_DATA "/reports/languages/") + kLanguages[k % 6] + "-raid.txt",
                      FileKind::Report).text;
    t += U"\r\n";
  }
  return t;
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Took {
  double wall, cpu;  // ms
  double stalled;    // ms: the longest time the event loop did not run, so nothing was painted
};

// Runs command, then everything it queued; wall clock and processor time, as a busy machine
// stretches the one but not the other. A timer of 5 ms notes each turn of the event loop.
Took Timed(const std::function<void()>& command) {
  QElapsedTimer timer;
  timer.start();
  qint64 last = 0, stalled = 0;
  QTimer beat;
  beat.setInterval(5);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    stalled = std::max(stalled, timer.nsecsElapsed() - last);
    last = timer.nsecsElapsed();
  });
  beat.start();
  const double cpu = CpuMs();
  command();
  QApplication::processEvents();
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  stalled = std::max(stalled, timer.nsecsElapsed() - last);
  return {static_cast<double>(timer.nsecsElapsed()) / 1e6, CpuMs() - cpu, static_cast<double>(stalled) / 1e6};
}

// Errors to standard error: a box would wait for a click (the start finds no default.tpl).
class BenchUi : public QtUiSeam {
 public:
  void ErrorBox(QWidget*, const QString&, const QString& message) override {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
};

Took Median(std::vector<Took> v) {
  std::sort(v.begin(), v.end(), [](const Took& a, const Took& b) { return a.wall < b.wall; });
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  int runs = 5;
  int megabytes = 20;
  QByteArray shape = "raid";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (QByteArray(argv[i]) == "--runs") runs = std::max(1, atoi(argv[i + 1]));
    if (QByteArray(argv[i]) == "--megabytes") megabytes = std::max(1, atoi(argv[i + 1]));
    if (QByteArray(argv[i]) == "--shape") shape = argv[i + 1];
  }
  const size_t chars = static_cast<size_t>(megabytes) * 1000 * 1000;
  const Text report = shape == "series" ? ManyBattles(chars) : LongBattle(chars, shape == "known");
  const QString pasted = ToAreaString(report);
  const Text templ = ReadTextFile(ZINDRAL_EXAMPLES "/default.tpl", FileKind::Template).text;

  QTemporaryDir dir;
  QFile::copy(QStringLiteral(ZINDRAL_EXAMPLES "/default.tpl"), dir.filePath(QStringLiteral("default.tpl")));
  QDir::setCurrent(dir.path());  // where the start looks for default.tpl
  BenchUi ui;
  TForm1 form(ui, PortablePlaces(dir.path().toStdU32String()));
  form.show();
  QApplication::processEvents();

  std::vector<Took> paste, run;
  for (int i = 0; i < runs; ++i) {
    SetAreaText(*form.Memo1, {});
    SetAreaText(*form.Memo2, templ);
    QGuiApplication::clipboard()->setText(pasted);
    QApplication::processEvents();
    paste.push_back(Timed([&] { form.LMDButton2Click(); }));
    run.push_back(Timed([&] { form.LMDButton1Click(); }));
  }
  std::printf("report: %zu characters (%.1f MB as UTF-8), %d runs\n", report.size(),
              static_cast<double>(pasted.toUtf8().size()) / 1e6, runs);
  const Took p = Median(paste), r = Median(run);
  const auto stalled = [](const std::vector<Took>& v) {
    return std::max_element(v.begin(), v.end(), [](const Took& a, const Took& b) { return a.stalled < b.stalled; })
        ->stalled;
  };
  std::printf("Einfügen:              median %6.0f ms (processor %6.0f ms), longest without painting %4.0f ms\n",
              p.wall, p.cpu, stalled(paste));
  std::printf("bearbeiten & kopieren: median %6.0f ms (processor %6.0f ms), longest without painting %4.0f ms\n",
              r.wall, r.cpu, stalled(run));
  return 0;
}

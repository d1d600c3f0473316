// The window with a big report: "Einfügen" and "bearbeiten & kopieren" of a long battle of
// 20 MB (raid.txt's rounds repeated), each timed until the window has handled everything the
// command left behind (layout, painting). The window is shown on the platform Qt is given
// (offscreen for a run without a display). Prints the median of --runs runs (default 5).
//
//   build/bench/zindral_window_bench [--runs N] [--megabytes M]

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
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

Text LongBattle(size_t chars) {
  const Text raid = ReadTextFile(ZINDRAL_TEST_DATA "/reports/raid.txt", FileKind::Report).text;
  const size_t firstShot = raid.find(U"Die angreifende Flotte");
  const size_t result = raid.find(U"Der Angreifer hat die Schlacht");
  const size_t lastRound = raid.rfind(U"Angreifer ", result);
  const TextView rounds = TextView(raid).substr(firstShot, lastRound - firstShot);
  Text t(raid.substr(0, firstShot));
  while (t.size() < chars) t += rounds;
  t += raid.substr(lastRound);
  return t;
}

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Took {
  double wall, cpu;  // ms
};

// Runs command, then everything it queued; wall clock and processor time, as a busy machine
// stretches the one but not the other.
Took Timed(const std::function<void()>& command) {
  QElapsedTimer timer;
  timer.start();
  const double cpu = CpuMs();
  command();
  QApplication::processEvents();
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  return {static_cast<double>(timer.nsecsElapsed()) / 1e6, CpuMs() - cpu};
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
  for (int i = 1; i + 1 < argc; i += 2) {
    if (QByteArray(argv[i]) == "--runs") runs = std::max(1, atoi(argv[i + 1]));
    if (QByteArray(argv[i]) == "--megabytes") megabytes = std::max(1, atoi(argv[i + 1]));
  }
  const Text report = LongBattle(static_cast<size_t>(megabytes) * 1000 * 1000);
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
  std::printf("Einfügen:              median %6.0f ms (processor %6.0f ms)\n", p.wall, p.cpu);
  std::printf("bearbeiten & kopieren: median %6.0f ms (processor %6.0f ms)\n", r.wall, r.cpu);
  return 0;
}

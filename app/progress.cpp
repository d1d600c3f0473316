/*
 * Throttles progress notes. since_ restarts after each turn, so Step speaks and turns the event
 * loop at most once a beat; turning_ is shared by all instances.
 */
#include "app/progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>

namespace zindral {

Progress::Progress(std::function<void(const QString&)> say, QString what)
    : say_(std::move(say)), what_(std::move(what)) {
  since_.start();
}

void Progress::Step(qsizetype done, qsizetype total) {
  if (since_.elapsed() < kProgressBeatMs) return;
  Turn(QStringLiteral("%1 … %2 von %3 Zeichen").arg(what_, MillionsText(done), MillionsText(total)));
}

void Progress::Turn(const QString& text) {
  say_(text);
  // A counter, so a turn nested in processEvents leaves Turning() true until the outer one ends.
  ++turning_;
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  --turning_;
  since_.restart();
}

QString MillionsText(qsizetype chars) {
  const double millions = static_cast<double>(chars) / 1e6;
  return QLocale(QLocale::German).toString(millions, 'f', millions < 10 ? 1 : 0) + QStringLiteral(" Mio.");
}

}  // namespace zindral

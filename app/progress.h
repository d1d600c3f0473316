#pragma once
// A long step on a big text keeps the window alive: every kProgressBeatMs the event loop turns
// once, for painting and timers only (clicks and keys wait, so no second command starts
// meanwhile), and a note says how far the step is. Used only from kBigText characters on.

#include <QElapsedTimer>
#include <QString>
#include <chrono>
#include <functional>
#include <future>
#include <utility>

namespace zindral {

inline constexpr int kProgressBeatMs = 100;

// "20 Mio." for 20,000,000: a count of characters in a note.
QString MillionsText(qsizetype chars);

// How far a step on a text is: called with the characters done of all.
using ProgressSink = std::function<void(qsizetype done, qsizetype total)>;

class Progress {
 public:
  // say shows a note; what names the step ("Einfügen").
  Progress(std::function<void(const QString&)> say, QString what);

  // done of total characters: once a beat has passed, "Einfügen … 4 von 20 Mio. Zeichen" and
  // a turn of the event loop.
  void Step(qsizetype done, qsizetype total);
  // Whether the event loop is turning for a step right now: what arrives then (a dropped file,
  // the window closed) must wait for the step, which is still at work on the areas.
  static bool Turning() { return turning_ > 0; }

  ProgressSink Sink() {
    return [this](qsizetype done, qsizetype total) { Step(done, total); };
  }

  // work on a thread of its own while the event loop keeps turning, the note saying the step
  // and the characters it works on ("Bericht wird gelesen … 20 Mio. Zeichen"); its result, or
  // what it threw. Nothing else may touch what work reads or writes meanwhile.
  template <typename Work>
  auto Await(Work work, qsizetype chars) {
    auto result = std::async(std::launch::async, std::move(work));
    while (result.wait_for(std::chrono::milliseconds(kProgressBeatMs)) != std::future_status::ready) {
      Turn(QStringLiteral("%1 … %2 Zeichen").arg(what_, MillionsText(chars)));
    }
    return result.get();
  }

 private:
  void Turn(const QString& text);

  static inline int turning_ = 0;
  std::function<void(const QString&)> say_;
  QString what_;
  QElapsedTimer since_;
};


}  // namespace zindral

/*
 * A label that shows a coloured message, keeps it for a while with a single-shot timer, then fades
 * it through an opacity effect animated down to zero. It hides itself once the animation finishes.
 * Each Show restarts the cycle at full opacity, so a new message replaces one that is still
 * fading.
 */
#include "app/note.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace zindral {

TNote::TNote(QWidget* parent)
    : QLabel(parent),
      opacity_(new QGraphicsOpacityEffect(this)),
      fade_(new QPropertyAnimation(opacity_, "opacity", this)) {
  setObjectName(QStringLiteral("Note"));
  setTextFormat(Qt::PlainText);
  setFocusPolicy(Qt::NoFocus);
  // Clicks pass through to the widgets below.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setGraphicsEffect(opacity_);
  hold_.setSingleShot(true);
  connect(&hold_, &QTimer::timeout, this, &TNote::Fade);
  fade_->setStartValue(1.0);
  fade_->setEndValue(0.0);
  connect(fade_, &QPropertyAnimation::finished, this, &QWidget::hide);
  hide();
}

void TNote::Show(const QString& text, Kind kind, QPoint bottomLeft, int maxWidth) {
  kind_ = kind;
  // A call during a fade shows the new text fully; the timer's start below restarts any running
  // hold.
  fade_->stop();
  opacity_->setOpacity(1.0);
  setStyleSheet(kind == Kind::Info
                    ? QStringLiteral("QLabel { background: #e6f4e6; color: #103010;"
                                     " border: 1px solid #4a9a4a; padding: 3px 5px; }")
                    : QStringLiteral("QLabel { background: #fff3c4; color: #402800;"
                                     " border: 1px solid #d08c00; padding: 3px 5px; }"));
  setText(text);
  // One line when it fits, else wrapped at maxWidth.
  setWordWrap(false);
  adjustSize();
  // Measured unwrapped first: a note 500 px wide with maxWidth 300 becomes 300 wide and as tall as
  // the wrapped text needs.
  if (width() > maxWidth) {
    setWordWrap(true);
    resize(maxWidth, heightForWidth(maxWidth));
  }
  // Shifted up by its own height so the bottom edge sits on bottomLeft.
  move(bottomLeft.x(), bottomLeft.y() - height());
  raise();
  show();
  hold_.start(kind == Kind::Info ? holdMs : 2 * holdMs);
}

void TNote::Fade() {
  // Read at each fade, so a change of fadeMs takes effect at the next one.
  fade_->setDuration(fadeMs);
  fade_->start();
}

}  // namespace zindral

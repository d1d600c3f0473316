#include "app/widgets.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTextCursor>

#include "app/areatext.h"

namespace zindral {

QFont DesignFont(const QString& family, int pixelSize, bool bold) {
  QFont font;
  if (family == QLatin1String("Arial")) {
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                      QStringLiteral("DejaVu Sans")});
  } else {
    // MS Sans Serif is a Windows bitmap face; Liberation Sans comes closest in width.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  }
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

namespace {

// The smallest size a caption is shrunk to; below it, a clipped caption reads better.
constexpr int kSmallestCaptionPixels = 7;

template <typename Fits>
void ShrinkUntil(QWidget& control, Fits fits) {
  QFont font = control.font();
  if (font.pixelSize() <= 0 || fits(QFontMetrics(font))) return;
  while (font.pixelSize() > kSmallestCaptionPixels) {
    font.setPixelSize(font.pixelSize() - 1);
    if (fits(QFontMetrics(font))) break;
  }
  control.setFont(font);
}

}  // namespace

void FitCaption(QPushButton& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  const QRect room =
      button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  ShrinkUntil(button, [&](const QFontMetrics& fm) {
    const QSize text = fm.size(Qt::TextShowMnemonic, button.text());
    return text.width() <= room.width() && text.height() <= room.height();
  });
}

void FitCaption(QLabel& label) {
  const QRect room = label.contentsRect();
  ShrinkUntil(label, [&](const QFontMetrics& fm) {
    const QSize text = fm.size(0, label.text());
    return text.width() <= room.width() && text.height() <= room.height();
  });
}

void TButton::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      mods == Qt::NoModifier) {
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(true);
  UpdateTabStops();
}

void TMemo::UpdateTabStops() {
  // Tab stops every eight average characters, as in a plain edit control: the columns of a
  // pasted report then line up as they did in the game.
  setTabStopDistance(8.0 * QFontMetricsF(font()).averageCharWidth());
}

void TMemo::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) UpdateTabStops();
  QPlainTextEdit::changeEvent(event);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  // Shift+Enter would insert a Unicode line separator, a line break that is not one in the
  // saved file; make it the ordinary one.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & Qt::ShiftModifier)) {
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                    event->text(), event->isAutoRepeat(), event->count());
    QPlainTextEdit::keyPressEvent(&plain);
    event->setAccepted(plain.isAccepted());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TMemo::insertFromMimeData(const QMimeData* source) {
  // Under X11 a clipboard that nobody owns arrives as data without any format, and Qt's own
  // insert crashes on it; such a clipboard has nothing to paste.
  if (source == nullptr || source->formats().isEmpty()) return;
  if (source->hasText() && source->text().size() >= kBigText) {
    // A report of megabytes: its lines joined into fewer paragraphs, under the wait cursor.
    const QString text = source->text();
    const BusyCursor busy(text.size());
    QTextCursor cursor = textCursor();
    // One step of the undo history, the area painted only once it is all in.
    setUpdatesEnabled(false);
    cursor.beginEditBlock();
    InsertAreaText(cursor, text, pasting);
    cursor.endEditBlock();
    setUpdatesEnabled(true);
    setTextCursor(cursor);
    ensureCursorVisible();
    return;
  }
  QPlainTextEdit::insertFromMimeData(source);
}

TLMDFill::TLMDFill(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::PointingHandCursor);
}

void TLMDFill::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int bands = std::max(colorCount, 1);
  const int h = height();
  for (int i = 0; i < bands; ++i) {
    const int top = i * h / bands;
    const int bottom = (i + 1) * h / bands;
    if (bottom <= top) continue;
    const double t = bands == 1 ? 0.0 : static_cast<double>(i) / (bands - 1);
    const QColor c = QColor::fromRgbF(
        static_cast<float>(fromColor.redF() + (toColor.redF() - fromColor.redF()) * t),
        static_cast<float>(fromColor.greenF() + (toColor.greenF() - fromColor.greenF()) * t),
        static_cast<float>(fromColor.blueF() + (toColor.blueF() - fromColor.blueF()) * t));
    p.fillRect(0, top, width(), bottom - top, c);
  }
  if (caption.isEmpty()) return;

  p.setRenderHint(QPainter::TextAntialiasing);
  p.setFont(captionFont);
  const QFontMetrics fm(captionFont);
  // Turned by 90 degrees to read upwards: the caption starts at captionPos and runs up, its
  // top facing the left edge. The shadow lies shadowDepth pixels right and below.
  auto draw = [&](QPoint at, const QColor& colour) {
    p.save();
    p.translate(at);
    p.rotate(-90);
    p.setPen(colour);
    p.drawText(0, fm.ascent(), caption);
    p.restore();
  };
  if (shadowDepth > 0) draw(captionPos + QPoint(shadowDepth, shadowDepth), shadowColor);
  draw(captionPos, captionColor);
}

void TLMDFill::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pressed_ = true;
  event->accept();
}

void TLMDFill::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPressed = pressed_;
  pressed_ = false;
  event->accept();
  if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

}  // namespace zindral

#pragma once
// The window's own controls: the text areas, the gradient caption panel and the font mapping
// for the Windows fonts the design names.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "app/progress.h"

namespace zindral {

// The design's font (e.g. "Arial", "MS Sans Serif") mapped to an installed face of the same
// kind: Arial to the metric-compatible Liberation Sans, MS Sans Serif to a plain sans serif.
QFont DesignFont(const QString& family, int pixelSize, bool bold = false);

// Shrinks the font of a control whose caption would be clipped, as it would be when no
// metric-compatible face stands in for the design's font. A caption that fits is left alone.
void FitCaption(QPushButton& button);
void FitCaption(QLabel& label);

// A push button that Return and Enter press when it has the focus, as Space does.
class TButton : public QPushButton {
  Q_OBJECT
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A multi-line text area: wraps at its width, vertical scroll bar only, Tab moves the focus
// on and Enter (with or without Shift) is a plain line break.
class TMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TMemo(QWidget* parent = nullptr);

  // Hears how far a paste of a big text is (areatext.h), so the window can say so.
  ProgressSink pasting;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void UpdateTabStops();
};

// A panel filled with a vertical gradient in a fixed number of bands, carrying a caption
// turned to read upwards, drawn raised with a shadow. Reports clicks.
class TLMDFill : public QWidget {
  Q_OBJECT
 public:
  explicit TLMDFill(QWidget* parent = nullptr);

  QColor fromColor{Qt::black};
  QColor toColor{Qt::blue};
  int colorCount = 236;
  QString caption;
  QFont captionFont;
  QColor captionColor{Qt::white};
  QColor shadowColor{Qt::black};
  int shadowDepth = 3;
  QPoint captionPos{1, 294};  // where the upward-reading caption starts: its top-left corner

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace zindral

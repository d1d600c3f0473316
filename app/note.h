#pragma once
// A short message shown over the window that fades by itself. It takes neither the focus nor
// clicks, so it never gets in the way of the controls below it.

#include <QLabel>
#include <QTimer>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace zindral {

class TNote : public QLabel {
  Q_OBJECT
 public:
  enum class Kind { Info, Warning };

  explicit TNote(QWidget* parent);

  // Shows text with its lower-left corner at bottomLeft, at most maxWidth wide (wrapping
  // words), until it fades: after holdMs for a note, twice that for a warning.
  void Show(const QString& text, Kind kind, QPoint bottomLeft, int maxWidth);
  Kind kind() const { return kind_; }

  int holdMs = 3500;
  int fadeMs = 700;

 private:
  void Fade();

  Kind kind_ = Kind::Info;
  QTimer hold_;
  QGraphicsOpacityEffect* opacity_;
  QPropertyAnimation* fade_;
};

}  // namespace zindral

/*
 * Places top-level windows inside a screen area. FitAxis clamps one coordinate so that a span
 * stays inside a range. FitIntoArea applies it on both axes for KeepOnScreen, and PlaceBeside uses
 * it to line each candidate frame up with main's edge. OuterFrame supplies the frame these
 * measure, so all sizes here are outer sizes.
 */
#include "app/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zindral {

namespace {

// Clamping to limit first and to areaStart last makes the area's start win when the span is longer
// than the area. For example, length 1200 in 0..1000 gives limit -200 and then 0, while length 300
// at start 900 gives 700.
int FitAxis(int start, int length, int areaStart, int areaLength) {
  const int limit = areaStart + areaLength - length;  // the last start that still fits
  return std::max(std::min(start, limit), areaStart);
}

}  // namespace

QPoint FitIntoArea(const QRect& frame, const QRect& area) {
  return {FitAxis(frame.x(), frame.width(), area.x(), area.width()),
          FitAxis(frame.y(), frame.height(), area.y(), area.height())};
}

QRect OuterFrame(const QWidget& window) {
  QRect frame = window.frameGeometry();
  // A frame equal to the client geometry is taken as no frame reported yet, so the assumed margins
  // are added.
  if (frame == window.geometry()) frame = frame.marginsAdded(kAssumedFrame);
  // The frame's top-left is the window's position; geometry() is the client area inside it.
  frame.moveTopLeft(window.pos());
  return frame;
}

void KeepOnScreen(QWidget& window) {
  const QRect frame = OuterFrame(window);
  QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QPoint to = FitIntoArea(frame, screen->availableGeometry());
  if (to != frame.topLeft()) window.move(to);
}

std::optional<QRect> PlaceBeside(const QRect& main, const QRect& area, QSize wanted, QSize least,
                                 int gap) {
  // Along the side the window keeps main's edge where it can (its top beside it, its left
  // below or above it).
  auto beside = [&](bool right, int room) {
    const int w = std::min(wanted.width(), std::max(room, 0));
    const int h = std::min(wanted.height(), area.height());
    // right() is inclusive, hence the +1; a window on the left ends gap pixels before main's left
    // edge.
    const int x = right ? main.right() + 1 + gap : main.left() - gap - w;
    return QRect(x, FitAxis(main.top(), h, area.top(), area.height()), w, h);
  };
  auto over = [&](bool below, int room) {
    const int h = std::min(wanted.height(), std::max(room, 0));
    const int w = std::min(wanted.width(), area.width());
    const int y = below ? main.bottom() + 1 + gap : main.top() - gap - h;
    return QRect(FitAxis(main.left(), w, area.left(), area.width()), y, w, h);
  };
  const QRect sides[] = {
      beside(true, area.right() - main.right() - gap),
      over(true, area.bottom() - main.bottom() - gap),
      beside(false, main.left() - gap - area.left()),
      over(false, main.top() - gap - area.top()),
  };
  for (const QRect& r : sides) {
    if (r.size() == wanted) return r;
  }
  std::optional<QRect> best;
  for (const QRect& r : sides) {
    if (r.width() < least.width() || r.height() < least.height()) continue;
    // The strict comparison keeps the earlier side when areas are equal; sides smaller than least
    // never count, so best stays empty when none is big enough.
    if (!best || r.width() * r.height() > best->width() * best->height()) best = r;
  }
  return best;
}

}  // namespace zindral

#include "app/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zindral {

namespace {

int FitAxis(int start, int length, int areaStart, int areaLength) {
  const int limit = areaStart + areaLength - length;  // the last start that still fits
  return std::max(std::min(start, limit), areaStart);
}

}  // namespace

QPoint FitIntoArea(const QRect& frame, const QRect& area) {
  return {FitAxis(frame.x(), frame.width(), area.x(), area.width()),
          FitAxis(frame.y(), frame.height(), area.y(), area.height())};
}

void KeepOnScreen(QWidget& window) {
  QRect frame = window.frameGeometry();
  if (frame == window.geometry()) frame = frame.marginsAdded(kAssumedFrame);
  // The frame's top-left is the window's position; geometry() is the client area inside it.
  frame.moveTopLeft(window.pos());
  QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QPoint to = FitIntoArea(frame, screen->availableGeometry());
  if (to != frame.topLeft()) window.move(to);
}

}  // namespace zindral

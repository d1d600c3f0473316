#pragma once
// Keeping windows on the screen, whatever its size and scale.

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace zindral {

// The frame assumed around a window whose frame the window system has not reported yet:
// the 6 pixels of the design's outer widths and a title bar.
inline constexpr QMargins kAssumedFrame{3, 26, 3, 3};

// Where a window's outer frame goes inside area: where it is when it fits, otherwise moved in
// just far enough; a frame larger than the area gets the area's top-left corner on that side.
QPoint FitIntoArea(const QRect& frame, const QRect& area);

// Moves a top-level window so that its frame lies inside the available area of the screen at
// its position (the primary screen when none is there). A window that fits stays put.
void KeepOnScreen(QWidget& window);

}  // namespace zindral

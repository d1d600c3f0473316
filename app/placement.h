#pragma once
// Keeping windows on the screen, whatever its size and scale.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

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

// A top-level window's outer frame: as the window system reports it, or with kAssumedFrame
// around the client area while it has reported none.
QRect OuterFrame(const QWidget& window);

// Where a window of outer size wanted goes inside area without covering the frame main: on
// the first side of right, below, left and above where the whole size fits (at least gap
// away), otherwise on the side that leaves the largest window, shrunk to the room there.
// Nothing when no side has room for least.
std::optional<QRect> PlaceBeside(const QRect& main, const QRect& area, QSize wanted, QSize least,
                                 int gap);

}  // namespace zindral

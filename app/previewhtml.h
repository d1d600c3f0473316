#pragma once
// The post as the preview window shows it: the board's colours, and the HtmlPolicy of Qt's rich
// text for the one HTML writer (render/bbcode_html.h), which knows no <details>, no CSS boxes
// and lets text run on after a closing <div>. Quotes, spoilers and code are boxes (one-column
// tables) with their title in a row of its own, centring and alignment are blocks of their
// own, and a spoiler shows its title alone until it is opened.

#include <QString>
#include <set>

#include "parse/text.h"

namespace zindral {

// The board the post is shown on: dark, as the shipped colours are made for, or light.
enum class Board { Dark, Light };

struct BoardColours {
  QString page;       // around the post
  QString post;       // the post's own background
  QString border;     // the post's frame
  QString text;
  QString link;
  QString box;        // quotes, spoilers and code
  QString boxBorder;
  QString boxTitle;   // the title row of a quote or spoiler
};

// The colours of the --html page's dark and light schemes; the box titles have a shade of
// their own.
const BoardColours& ColoursOf(Board board);

// Spoiler titles link to kSpoilerScheme:N, N counting the post's spoilers from 0 in the
// order they open (a spoiler closed and opened again across another tag keeps its number).
inline const QString kSpoilerScheme = QStringLiteral("zindral-spoiler");

// The preview's document for post on board; the spoilers numbered in open are shown open.
QString PreviewHtml(TextView post, Board board, const std::set<int>& open);

}  // namespace zindral

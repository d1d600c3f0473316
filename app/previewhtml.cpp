/*
 * Builds the preview's whole HTML document. ColoursOf picks one of two fixed colour sets, and
 * PreviewHtml turns it into an HtmlPolicy for PostHtml, then wraps the returned body in a single
 * framed table cell on the page colour. Colours are kept as QString for Qt and converted to UTF-32
 * Text where the policy needs them; the open spoiler numbers reach the policy as a pointer to the
 * caller's set.
 */
#include "app/previewhtml.h"

#include "render/bbcode_html.h"

namespace zindral {

namespace {

const BoardColours kDark{.page = QStringLiteral("#18191a"),
                         .post = QStringLiteral("#242526"),
                         .border = QStringLiteral("#3e4042"),
                         .text = QStringLiteral("#e4e6eb"),
                         .link = QStringLiteral("#8ab4f8"),
                         .box = QStringLiteral("#2f3031"),
                         .boxBorder = QStringLiteral("#55585c"),
                         .boxTitle = QStringLiteral("#3a3b3c")};
const BoardColours kLight{.page = QStringLiteral("#e9ebee"),
                          .post = QStringLiteral("#ffffff"),
                          .border = QStringLiteral("#ccd0d5"),
                          .text = QStringLiteral("#1d2129"),
                          .link = QStringLiteral("#1a5fb4"),
                          .box = QStringLiteral("#f3f4f6"),
                          .boxBorder = QStringLiteral("#d0d4d9"),
                          .boxTitle = QStringLiteral("#e4e6eb")};

Text ToText(const QString& s) { return s.toStdU32String(); }

}  // namespace

// Any board other than Light gets the dark colours.
const BoardColours& ColoursOf(Board board) { return board == Board::Light ? kLight : kDark; }

QString PreviewHtml(TextView post, Board board, const std::set<int>& open) {
  const BoardColours& c = ColoursOf(board);
  // What Qt's rich text can show: tables for boxes, a colour without its custom property,
  // spoilers that fold, breaks held back where Qt would show an empty line.
  const HtmlPolicy policy{.tables = HtmlPolicy::TableColours{.background = ToText(c.box),
                                                             .border = ToText(c.boxBorder),
                                                             .title = ToText(c.boxTitle),
                                                             .text = ToText(c.text)},
                          .colourProperty = false,
                          .linkRel = false,
                          .holdBreaks = true,
                          .openSpoilers = &open,
                          .spoilerLink = ToText(kSpoilerScheme)};
  const Text body = PostHtml(post, policy);
  // The multi-argument arg fills %1 to %5 with the link, text, page, border and post colours; the
  // % in width="100%" is followed by a quote, not a digit, so it is left alone.
  QString html = QStringLiteral(
                     "<html><head><style>a { color: %1; }</style></head>"
                     "<body style=\"color:%2\" bgcolor=\"%3\">"
                     "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"12\" border=\"1\" "
                     "style=\"border-collapse:collapse; border-style:solid; border-color:%4; "
                     "background-color:%5\"><tr><td>")
                     .arg(c.link, c.text, c.page, c.border, c.post);
  // The length is passed explicitly, so the UTF-32 body is converted whole without relying on a
  // terminator.
  html += QString::fromUcs4(body.data(), static_cast<qsizetype>(body.size()));
  // Closes the cell, row and table opened above, around the post.
  html += QStringLiteral("</td></tr></table></body></html>");
  return html;
}

}  // namespace zindral

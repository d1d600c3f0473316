#pragma once
// The text areas hold Qt strings with "\n" line breaks; the core works on Text with CR LF.
// These are the only places the two meet, and every other code point passes unchanged.

#include <QString>
#include <filesystem>

#include "app/progress.h"
#include "parse/text.h"

class QPlainTextEdit;
class QTextCursor;

namespace zindral {

// A text as Qt's string, every code point as it is (no line breaks changed).
inline QString ToQString(TextView text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}
// A file name from Qt as a path.
inline std::filesystem::path ToPath(const QString& name) { return std::filesystem::path(name.toStdU32String()); }

// CR LF, and a CR standing alone, become "\n" (a text area makes a line break of a lone CR
// in any case, so it could not stay visible as a CR).
QString ToAreaString(TextView text);
// "\n" and the text document's paragraph separator (U+2029) become CR LF.
Text FromAreaString(const QString& text);

// A big text (from kBigText characters on) goes into an area with kLinesPerBlock lines to a
// paragraph, the lines within one joined by line separators (U+2028): the area shows the same
// lines, but Qt's document makes a paragraph of each line break, and the hundreds of thousands
// of them in a report of megabytes take seconds to insert and to remove, where a few thousand
// take a tenth of that. From then on the area reads its line separators as line breaks.
inline constexpr qsizetype kBigText = qsizetype{1} << 20;
inline constexpr int kLinesPerBlock = 64;

// Inserts text ("\n", "\r\n" or "\r" line breaks) at cursor as Qt's paste does, a big text
// in the way above, in pieces of whole lines; given progress, it hears before each piece how
// far the text is in, so the window can be painted between them.
void InsertAreaText(QTextCursor& cursor, const QString& text, const ProgressSink& progress = {});

// The wait cursor, while the object lives, when the work is on a big text of chars
// characters; nothing for a small one.
class BusyCursor {
 public:
  explicit BusyCursor(qsizetype chars);
  ~BusyCursor();
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool shown_;
};

// The area's whole text, read without the document's plain-text clean-ups (which would turn
// no-break spaces into blanks).
Text AreaText(const QPlainTextEdit& area);
// The same with "\n" line breaks, as it goes to the clipboard.
QString AreaClipboardText(const QPlainTextEdit& area);
// Sets the text as a new start: the area's undo history begins afresh.
void SetAreaText(QPlainTextEdit& area, TextView text);
// Replaces the whole text as one step of the area's undo history, so Ctrl+Z brings the old
// text back. Afterwards the caret stands at the start, as after SetAreaText.
// Given progress, as InsertAreaText; the area is painted only once the text is all in.
void ReplaceAreaText(QPlainTextEdit& area, TextView text, const ProgressSink& progress = {});

}  // namespace zindral

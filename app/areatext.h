#pragma once
// The text areas hold Qt strings with "\n" line breaks; the core works on Text with CR LF.
// These are the only places the two meet, and every other code point passes unchanged.

#include <QString>

#include "parse/text.h"

class QPlainTextEdit;

namespace zindral {

// CR LF, and a CR standing alone, become "\n" (a text area makes a line break of a lone CR
// in any case, so it could not stay visible as a CR).
QString ToAreaString(TextView text);
// "\n" and the text document's paragraph separator (U+2029) become CR LF.
Text FromAreaString(const QString& text);

// The area's whole text, read without the document's plain-text clean-ups (which would turn
// no-break spaces into blanks).
Text AreaText(const QPlainTextEdit& area);
// The same with "\n" line breaks, as it goes to the clipboard.
QString AreaClipboardText(const QPlainTextEdit& area);
// Sets the text as a new start: the area's undo history begins afresh.
void SetAreaText(QPlainTextEdit& area, TextView text);
// Replaces the whole text as one step of the area's undo history, so Ctrl+Z brings the old
// text back. Afterwards the caret stands at the start, as after SetAreaText.
void ReplaceAreaText(QPlainTextEdit& area, TextView text);

}  // namespace zindral

#include "app/areatext.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace zindral {

namespace {

// Set on a document once a big text has gone in, line separators and all.
constexpr const char* kJoinedLines = "zindralJoinedLines";

bool JoinsLines(const QTextDocument& document) {
  return document.property(kJoinedLines).toBool();
}

// "\n" and U+2029 as CR LF, and U+2028 too where the area has taken in a big text; UTF-16
// pairs as one character. The first pass sizes the result, so a text of megabytes is written
// once, straight into its memory.
Text FromDocument(const QTextDocument& document) {
  const bool joined = JoinsLines(document);
  const QString raw = document.toRawText();
  const char16_t* const units = reinterpret_cast<const char16_t*>(raw.utf16());
  const qsizetype n = raw.size();
  auto breaks = [joined](char16_t c) { return c == u'\n' || c == u'\u2029' || (joined && c == u'\u2028'); };
  // At most a character for each unit and one more for each line break: pairs make it less.
  size_t size = static_cast<size_t>(n);
  for (qsizetype i = 0; i < n; ++i) size += breaks(units[i]) ? 1 : 0;
  Text out(size, U'\0');
  char32_t* to = out.data();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = units[i];
    if (breaks(c)) {
      *to++ = U'\r';
      *to++ = U'\n';
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      *to++ = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00);
      ++i;
    } else {
      *to++ = c;
    }
  }
  out.resize(static_cast<size_t>(to - out.data()));
  return out;
}

// Puts text in at cursor. A big one goes in in pieces that end with a line, each with its CR LF
// and lone CR made "\n" and its lines kLinesPerBlock to a paragraph, the rest of its breaks line
// separators; progress hears before each piece, so the window can be painted between them. Done
// piece by piece, the text is copied once, a piece at a time, not whole three times over.
void Insert(QTextCursor& cursor, const QString& text, const ProgressSink& progress = {}) {
  if (text.size() < kBigText) {
    cursor.insertText(text);
    return;
  }
  cursor.document()->setProperty(kJoinedLines, true);
  int lines = 0;
  for (qsizetype at = 0; at < text.size();) {
    qsizetype end = std::min(text.size(), at + kBigText);
    while (end < text.size() && text[end - 1] != QLatin1Char('\n') &&
           !(text[end - 1] == QLatin1Char('\r') && text[end] != QLatin1Char('\n'))) {
      ++end;
    }
    QString piece = text.mid(at, end - at);
    piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    piece.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QChar& c : piece) {
      if (c == QLatin1Char('\n') && ++lines % kLinesPerBlock != 0) c = QChar::LineSeparator;
    }
    // Told before each piece: the first one also takes the text it replaces away.
    if (progress) progress(at, text.size());
    cursor.insertText(piece);
    at = end;
  }
}

}  // namespace

void InsertAreaText(QTextCursor& cursor, const QString& text, const ProgressSink& progress) {
  Insert(cursor, text, progress);
}

BusyCursor::BusyCursor(qsizetype chars) : shown_(chars >= kBigText) {
  if (shown_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
  if (shown_) QGuiApplication::restoreOverrideCursor();
}

QString ToAreaString(TextView text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\r') {
      if (i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      out += U'\n';
    } else {
      out += c;
    }
  }
  return QString::fromUcs4(out.data(), static_cast<qsizetype>(out.size()));
}

Text FromAreaString(const QString& text) {
  Text out;
  out.reserve(static_cast<size_t>(text.size()) + 16);
  for (const char32_t c : text.toStdU32String()) {
    if (c == U'\n' || c == U'\u2029') {
      out += U"\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

Text AreaText(const QPlainTextEdit& area) { return FromDocument(*area.document()); }

QString AreaClipboardText(const QPlainTextEdit& area) {
  QString text = area.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  if (JoinsLines(*area.document())) text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

void SetAreaText(QPlainTextEdit& area, TextView text) {
  QString shown = ToAreaString(text);
  if (shown.size() < kBigText) {
    area.setPlainText(shown);
    return;
  }
  // As setPlainText does: a new start, with no undo step for it.
  area.clear();
  area.document()->setUndoRedoEnabled(false);
  QTextCursor cursor(area.document());
  Insert(cursor, std::move(shown));
  area.document()->setUndoRedoEnabled(true);
  area.moveCursor(QTextCursor::Start);
}

void ReplaceAreaText(QPlainTextEdit& area, TextView text, const ProgressSink& progress) {
  QTextCursor cursor(area.document());
  // Painted between the pieces, the area would show a text half gone in.
  const bool updates = area.updatesEnabled();
  if (progress) area.setUpdatesEnabled(false);
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  Insert(cursor, ToAreaString(text), progress);
  cursor.endEditBlock();
  area.setUpdatesEnabled(updates);
  area.moveCursor(QTextCursor::Start);
}

}  // namespace zindral

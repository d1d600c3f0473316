#include "app/areatext.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace zindral {

namespace {

// Set on a document once a big text has gone in, line separators and all.
constexpr const char* kJoinedLines = "zindralJoinedLines";

bool JoinsLines(const QTextDocument& document) {
  return document.property(kJoinedLines).toBool();
}

// "\n" lines, kLinesPerBlock to a paragraph; the rest of the breaks become line separators.
QString JoinLines(QString text) {
  int lines = 0;
  for (QChar& c : text) {
    if (c == QLatin1Char('\n') && ++lines % kLinesPerBlock != 0) c = QChar::LineSeparator;
  }
  return text;
}

// "\n" and U+2029 as CR LF, and U+2028 too where the area has taken in a big text.
Text FromDocument(const QTextDocument& document) {
  const bool joined = JoinsLines(document);
  const QString raw = document.toRawText();
  Text out;
  out.reserve(static_cast<size_t>(raw.size()) + static_cast<size_t>(raw.size()) / 16 + 16);
  for (const char32_t c : raw.toStdU32String()) {
    if (c == U'\n' || c == U'\u2029' || (joined && c == U'\u2028')) {
      out += U"\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Puts text ("\n" lines) in at cursor, a big one with its lines joined.
void Insert(QTextCursor& cursor, QString text) {
  if (text.size() < kBigText) {
    cursor.insertText(text);
    return;
  }
  cursor.document()->setProperty(kJoinedLines, true);
  cursor.insertText(JoinLines(std::move(text)));
}

}  // namespace

void InsertAreaText(QTextCursor& cursor, QString text) {
  if (text.size() >= kBigText) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  Insert(cursor, std::move(text));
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

void ReplaceAreaText(QPlainTextEdit& area, TextView text) {
  QTextCursor cursor(area.document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  Insert(cursor, ToAreaString(text));
  cursor.endEditBlock();
  area.moveCursor(QTextCursor::Start);
}

}  // namespace zindral

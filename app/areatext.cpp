#include "app/areatext.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace zindral {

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

Text AreaText(const QPlainTextEdit& area) { return FromAreaString(area.document()->toRawText()); }

QString AreaClipboardText(const QPlainTextEdit& area) {
  QString text = area.document()->toRawText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

void SetAreaText(QPlainTextEdit& area, TextView text) { area.setPlainText(ToAreaString(text)); }

void ReplaceAreaText(QPlainTextEdit& area, TextView text) {
  QTextCursor cursor(area.document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(ToAreaString(text));
  cursor.endEditBlock();
  area.moveCursor(QTextCursor::Start);
}

}  // namespace zindral

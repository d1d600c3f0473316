// The boundary between the text areas ("\n" line breaks) and the core's texts (CR LF), and
// big texts, which go in with their lines joined into fewer paragraphs.

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/areatext.h"
#include "app/widgets.h"

using namespace zindral;

namespace {

QString Show(TextView text) {
  QString out;
  for (const char32_t c : text) {
    if (c == U'\r') {
      out += QStringLiteral("\\r");
    } else if (c == U'\n') {
      out += QStringLiteral("\\n");
    } else if (c < 0x20 || c > 0x7e) {
      out += QStringLiteral("<U+%1>").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0'));
    } else {
      out += QChar(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace

class AreaTextTest : public QObject {
  Q_OBJECT

 private slots:
  void roundTripThroughArea_data() {
    QTest::addColumn<QString>("in");   // UTF-8 source of the core text
    QTest::addColumn<QString>("out");  // what the area gives back
    auto row = [](const char* name, std::u32string_view in, std::u32string_view out) {
      QTest::newRow(name) << QString::fromStdU32String(std::u32string(in))
                          << QString::fromStdU32String(std::u32string(out));
    };
    row("empty", U"", U"");
    row("crlf lines", U"a\r\nb\r\n", U"a\r\nb\r\n");
    row("blank lines", U"\r\n\r\nx\r\n\r\n", U"\r\n\r\nx\r\n\r\n");
    // Every other code point passes unchanged, the no-break space and tab included.
    row("code points", U"§\u00a0\t€ äß \U0001F600 \u2028 \u0081\u009d",
        U"§\u00a0\t€ äß \U0001F600 \u2028 \u0081\u009d");
    // A lone CR or LF is a line break in the area and comes back as CR LF.
    row("lone cr", U"a\rb\r", U"a\r\nb\r\n");
    row("lone lf", U"a\nb", U"a\r\nb");
    row("cr cr lf", U"a\r\r\nb", U"a\r\n\r\nb");
  }

  void roundTripThroughArea() {
    QFETCH(QString, in);
    QFETCH(QString, out);
    QPlainTextEdit area;
    SetAreaText(area, in.toStdU32String());
    QCOMPARE(Show(AreaText(area)), Show(out.toStdU32String()));
  }

  void clipboardTextKeepsEveryCharacterWithNewlines() {
    QPlainTextEdit area;
    SetAreaText(area, U"[color=#000000]1\u00a0000[/color]\r\n\r\nEnde");
    QCOMPARE(AreaClipboardText(area),
             QString::fromStdU32String(U"[color=#000000]1\u00a0000[/color]\n\nEnde"));
  }

  void typedLineBreaksBecomeCrLf() {
    TMemo memo;
    QTest::keyClicks(&memo, QStringLiteral("a"));
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, QStringLiteral("b"));
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&memo, QStringLiteral("c"));
    QCOMPARE(Show(AreaText(memo)), QStringLiteral("a\\r\\nb\\r\\nc"));
  }

  // A report of megabytes, set, replaced, pasted and undone: the same lines come back, in far
  // fewer paragraphs; a line separator of its own stays one in a small text only.
  void bigTextsKeepTheirLines() {
    Text big;
    for (int i = 0; big.size() < 2 * static_cast<size_t>(kBigText); ++i) {
      big += U"Anz.\t1.234\t\u00a0" + std::u32string(i % 7, U'x') + U"\r\n";
      if (i % 1000 == 0) big += U"\r\n";  // blank lines too
    }
    const int lines = static_cast<int>(std::count(big.begin(), big.end(), U'\n'));

    TMemo area;
    SetAreaText(area, big);
    QVERIFY(AreaText(area) == big);
    QVERIFY(area.document()->blockCount() <= lines / kLinesPerBlock + 1);
    QVERIFY(!area.document()->isUndoAvailable());
    QCOMPARE(AreaClipboardText(area), ToAreaString(big));

    ReplaceAreaText(area, U"kurz\r\n");
    QCOMPARE(Show(AreaText(area)), QStringLiteral("kurz\\r\\n"));
    area.undo();
    QVERIFY(AreaText(area) == big);

    // Pasted over a selection, with Windows line breaks on the clipboard, under the wait cursor.
    SetAreaText(area, U"vorher|nachher");
    QTextCursor cursor = area.textCursor();
    cursor.setPosition(6);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    QString crlf = ToAreaString(big);
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QGuiApplication::clipboard()->setText(crlf);
    // The window hears how far the paste is, piece by piece, from the start.
    QList<qsizetype> heard;
    area.pasting = [&](qsizetype done, qsizetype total) {
      QCOMPARE(total, crlf.size());
      heard << done;
    };
    QList<Qt::CursorShape> shapes;
    connect(&area, &QPlainTextEdit::textChanged, &area, [&] {
      shapes << (QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape()
                                                  : Qt::ArrowCursor);
    });
    area.paste();
    QCOMPARE(shapes, QList<Qt::CursorShape>{Qt::WaitCursor});
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(AreaText(area) == U"vorher" + big + U"nachher");
    QVERIFY(area.document()->blockCount() <= lines / kLinesPerBlock + 2);
    QVERIFY(heard.size() >= 2 && heard.front() == 0);
    QVERIFY(std::is_sorted(heard.begin(), heard.end()) && heard.back() < crlf.size());
    area.undo();  // one step, however many pieces
    QCOMPARE(Show(AreaText(area)), QStringLiteral("vorher|nachher"));
    area.pasting = nullptr;

    // Lone CRs for line breaks (old Mac text): the pieces end at them, each a line break.
    QString cr = ToAreaString(big);
    cr.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    SetAreaText(area, U"");
    QGuiApplication::clipboard()->setText(cr);
    area.paste();
    QVERIFY(AreaText(area) == big);

    // A small paste is Qt's own, and no wait cursor.
    shapes.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb"));
    area.paste();
    QCOMPARE(shapes, QList<Qt::CursorShape>{Qt::ArrowCursor});
  }

  // Work off the window's thread: its result, or what it threw, with the note saying the step
  // for as long as it takes.
  void progressAwaitsWorkAndSaysSo() {
    QStringList said;
    Progress progress([&](const QString& text) { said << text; }, QStringLiteral("Bericht wird gelesen"));
    // What the loop handles meanwhile knows that a step is at work (a dropped file waits).
    bool turning = false;
    QTimer::singleShot(0, [&] { turning = Progress::Turning(); });
    const int result = progress.Await(
        [] {
          std::this_thread::sleep_for(std::chrono::milliseconds(3 * kProgressBeatMs));
          return 42;
        },
        20'000'000);
    QCOMPARE(result, 42);
    QVERIFY(turning);
    QVERIFY(!Progress::Turning());
    QVERIFY(!said.isEmpty());
    QCOMPARE(said.front(), QStringLiteral("Bericht wird gelesen … 20 Mio. Zeichen"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             progress.Await([]() -> int { throw std::runtime_error("kaputt"); }, 1));
    QCOMPARE(MillionsText(4'500'000), QStringLiteral("4,5 Mio."));
  }
};

QTEST_MAIN(AreaTextTest)
#include "areatext_test.moc"

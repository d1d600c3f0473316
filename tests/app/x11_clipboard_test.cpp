// Pasting on a real X server from a clipboard that nobody owns: Qt hands the area data without
// any format, which its own insert crashed on.

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "app/widgets.h"

using namespace zindral;

class X11ClipboardTest : public QObject {
  Q_OBJECT

 private slots:
  void pasteFromAClipboardNobodyOwns() {
    TMemo area;
    area.setPlainText(QStringLiteral("Bericht"));
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    QGuiApplication::clipboard()->setText(QStringLiteral(" und mehr"));
    area.moveCursor(QTextCursor::End);
    area.paste();
    QCOMPARE(area.toPlainText(), QStringLiteral("Bericht und mehr"));

    QGuiApplication::clipboard()->clear();  // gives up the selection: nobody owns it now
    area.paste();
    QTest::keyClick(&area, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(area.toPlainText(), QStringLiteral("Bericht und mehr"));
  }
};

QTEST_MAIN(X11ClipboardTest)
#include "x11_clipboard_test.moc"

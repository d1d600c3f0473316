// A report of megabytes through the window: pasted and run under the wait cursor, with every
// line break intact (the areas hold such a text in fewer, longer paragraphs).

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/areatext.h"
#include "app/zindral.h"
#include "fake_ui.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/render.h"
#include "test_files.h"

using namespace zindral;

namespace {

// raid.txt's rounds repeated: a long battle of some 2 million characters.
Text LongBattle() {
  const Text raid = ReadTextFile(ZINDRAL_TEST_DATA "/reports/raid.txt", FileKind::Report).text;
  const size_t firstShot = raid.find(U"Die angreifende Flotte");
  const size_t result = raid.find(U"Der Angreifer hat die Schlacht");
  const size_t lastRound = raid.rfind(U"Angreifer ", result);
  Text t(raid.substr(0, firstShot));
  while (t.size() < 2 * static_cast<size_t>(kBigText)) t += raid.substr(firstShot, lastRound - firstShot);
  t += raid.substr(lastRound);
  return t;
}

}  // namespace

class BigReportTest : public QObject {
  Q_OBJECT

 private slots:
  void pastedAndRunLikeASmallOne() {
    QTemporaryDir exeDir;
    WriteBytes(exeDir.filePath(QStringLiteral("zindral.ini")), "[Options]\r\nTemplate=\r\nShow=1\r\n");
    FakeUi ui;
    auto form = std::make_unique<TForm1>(ui, PlacesOf(exeDir.path()));
    form->show();
    ui.errors.clear();  // no template file to start with
    const Text templ = U"§Angreifer_Namen§ gegen §Verteidiger_Namen§ am §Datum§";
    SetAreaText(*form->Memo2, templ);

    const Text report = LongBattle();
    QGuiApplication::clipboard()->setText(ToAreaString(report));
    QList<bool> busy;
    connect(form->Memo1, &QPlainTextEdit::textChanged, form.get(), [&] {
      busy << (QGuiApplication::overrideCursor() != nullptr &&
               QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    form->LMDButton2Click();
    QVERIFY(AreaText(*form->Memo1) == report);
    form->LMDButton1Click();
    QCOMPARE(busy, QList<bool>({true, true}));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);

    // What the core makes of the same report, line for line.
    ReportRun run;
    const Text condensed = ProcessReport(report, run);
    const Text post = ExpandTemplate(templ, run, form->Settings);
    QVERIFY(!post.empty() && post.find(U" gegen ") > 0);
    QVERIFY(AreaText(*form->Memo1) == condensed);
    QVERIFY(AreaText(*form->Memo2) == post);
    QCOMPARE(QGuiApplication::clipboard()->text(), ToAreaString(post));

    form->Memo1->undo();
    QVERIFY(AreaText(*form->Memo1) == report);
    QVERIFY(ui.errors.isEmpty());
  }
};

QTEST_MAIN(BigReportTest)
#include "bigreport_test.moc"

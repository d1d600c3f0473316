// One report after another: "Nächster Bericht", another template on the same report, and a run
// that finds no report and leaves everything as it was.

#include <QClipboard>
#include <QTest>
#include <memory>
#include <optional>

#include "app/areatext.h"
#include "app/zindral.h"
#include "context_menu.h"
#include "fake_ui.h"
#include "parse/textfile.h"
#include "render/render.h"
#include "render/series.h"
#include "settings/settings.h"
#include "test_files.h"

using namespace zindral;

namespace {

// Two rounds, the attacker Alpha wins, at the time given (the file's is 14:39:26).
QString Report(const QString& time = QStringLiteral("14:39:26")) {
  QString report = Q(ReadTextFile(ZINDRAL_TEST_DATA "/reports/small.txt", FileKind::Report).text);
  return report.replace(QStringLiteral("14:39:26"), time);
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

Text Fixture(const std::string& name) {
  return ReadTextFile(ZINDRAL_TEST_DATA "/reports/languages/" + name + ".txt", FileKind::Report).text;
}

const Text kHarvest =
    U"11-02 07:00:00\tFleet\tIntelligence\r\nThe 21 recyclers have a total capacity of 420.000. The debris field "
    U"contains 212.100 metal and 194.700 crystal. Recycled 212.100 metal and 194.700 crystal.\r\n";

const QByteArray kSeriesTemplate =
    "\xa7""Datum\xa7|\xa7Kaempfe\xa7|\xa7Recyclerberichte\xa7|\xa7Treibstoff\xa7|\xa7Serie_Gewinn_Angreifer\xa7";

const QByteArray kTemplate = "\xa7Zeit\xa7 \xa7""Angreifer\xa7";

}  // namespace

class CycleTest : public QObject {
  Q_OBJECT

  std::optional<ProgramFolders> files_;
  FakeUi ui_;

  QString Work(const QString& name) const { return files_->work.filePath(name); }

  std::unique_ptr<TForm1> Start(const QByteArray& templ = kTemplate) {
    WriteBytes(Work(QStringLiteral("angriff.tpl")), templ);
    WriteBytes(files_->Ini(), "[Options]\r\nTemplate=angriff.tpl\r\nShow=1\r\n");
    auto form = std::make_unique<TForm1>(ui_, PlacesOf(files_->exe.path()));
    form->show();
    form->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    return form;
  }

  // As the user does it: the report onto the clipboard, Strg+Umschalt+V, Strg+Eingabe.
  static void PasteAndRun(TForm1& form, const QString& report) {
    QGuiApplication::clipboard()->setText(report);
    QTest::keyClick(form.Memo1, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(form.Memo1, Qt::Key_Return, Qt::ControlModifier);
  }

 private slots:
  void init() {
    files_.emplace();
    ui_ = FakeUi();
  }
  void cleanup() { files_.reset(); }

  void threeReportsInARowWithCtrlN() {
    auto form = Start();
    const QString templ = form->Memo2->toPlainText();
    const QStringList times = {QStringLiteral("14:39:26"), QStringLiteral("15:00:01"),
                               QStringLiteral("16:30:59")};
    QString condensed;
    for (const QString& time : times) {
      PasteAndRun(*form, Report(time));
      QCOMPARE(Clipboard(), time + QStringLiteral(" Alpha, "));
      QVERIFY2(form->Note->text().endsWith(u'\n' + kNoteNextReport), qPrintable(form->Note->text()));
      condensed = form->Memo1->toPlainText();

      QTest::keyClick(form->Memo1, Qt::Key_N, Qt::ControlModifier);
      QCOMPARE(form->Memo2->toPlainText(), templ);
      QVERIFY(form->Memo1->toPlainText().isEmpty());
      QCOMPARE(QApplication::focusWidget(), form->Memo1);
      QCOMPARE(form->Note->text(), kNoteReadyForNext);
    }
    QVERIFY(ui_.errors.isEmpty());

    // Each area takes it back in one step: the last condensed report, the last post.
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Memo1->toPlainText(), condensed);
    QTest::keyClick(form->Memo2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("16:30:59 Alpha, "));
  }

  void ctrlNWhenTheTemplateWasReplacedOrNeverRun() {
    auto form = Start();
    // Before any run the area holds its template: only the report area is emptied.
    SetAreaText(*form->Memo1, U"alter Bericht");
    form->NextReportClick();
    QVERIFY(form->Memo1->toPlainText().isEmpty());
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("§Zeit§ §Angreifer§"));

    // A template loaded after a run is not swapped for the one the run used.
    SetAreaText(*form->Memo1, Report().toStdU32String());
    form->LMDButton1Click();
    WriteBytes(Work(QStringLiteral("zwei.tpl")), "\xa7""Verteidiger\xa7!");
    ui_.openAnswers.enqueue(Work(QStringLiteral("zwei.tpl")));
    form->LMDButton8Click();
    form->NextReportClick();
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("§Verteidiger§!"));
  }

  void ctrlNBringsBackTheTemplateTheRunUsed() {
    auto form = Start();
    SetAreaText(*form->Memo1, Report().toStdU32String());
    form->LMDButton1Click();
    // Undone, changed and run again: the changed template is the one to come back.
    form->Memo2->undo();
    QTest::keyClicks(form->Memo2, QStringLiteral("!"));
    const QString changed = form->Memo2->toPlainText();
    form->LMDButton1Click();
    // A second run on the post itself changes nothing about that.
    form->LMDButton1Click();
    form->NextReportClick();
    QCOMPARE(form->Memo2->toPlainText(), changed);
  }

  void nextReportFromEitherAreasMenu() {
    for (const char* area : {"Memo1", "Memo2"}) {
      auto form = Start();
      SetAreaText(*form->Memo1, Report().toStdU32String());
      form->LMDButton1Click();
      auto* target = form->findChild<TMemo*>(QString::fromLatin1(area));
      const QStringList entries = UseContextMenu(*target, kNextReportEntry);
      QVERIFY2(entries.contains(kNextReportEntry), qPrintable(entries.join(u'|')));
      QVERIFY(form->Memo1->toPlainText().isEmpty());
      QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("§Zeit§ §Angreifer§"));
    }
  }

  void anotherTemplateOnTheSameReport() {
    auto form = Start();
    SetAreaText(*form->Memo1, Report().toStdU32String());
    form->LMDButton1Click();
    const QString condensed = form->Memo1->toPlainText();

    WriteBytes(Work(QStringLiteral("zwei.tpl")), "\xa7""Verteidiger\xa7 um \xa7Zeit\xa7");
    ui_.openAnswers.enqueue(Work(QStringLiteral("zwei.tpl")));
    form->LMDButton8Click();
    QTest::keyClick(form->Memo1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("Beta,  um 14:39:26"));
    QCOMPARE(form->Note->kind(), TNote::Kind::Info);
    // The condensed report stays, and Ctrl+Z in it still brings back the full one.
    QCOMPARE(form->Memo1->toPlainText(), condensed);
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Q(AreaText(*form->Memo1)), Report());

    // A condensed report changed by hand is a text of its own: read as it stands.
    form->NextReportClick();
    SetAreaText(*form->Memo1, (condensed + QStringLiteral("x")).toStdU32String());
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    form->LMDButton1Click();
    QCOMPARE(form->Note->text(), kWarnNoBattle);
    QCOMPARE(Clipboard(), QStringLiteral("vorher"));
  }

  // Several messages pasted as one: one post of the series, its row to choose the main battle
  // and give the fuel, and the condensed reports and harvest in time order in the report area.
  void severalMessagesMakeOnePost() {
    auto form = Start(kSeriesTemplate);
    QVERIFY(!form->SeriesBar->isVisible());
    const Text pasted = kHarvest + Fixture("en-raid") + U"\r\n" + Fixture("de-raid");
    const auto post = [&](std::optional<size_t> main, std::optional<uint64_t> fuel) {
      Series series = ReadSeries(Text(pasted));
      if (main) ChooseMainBattle(series, main);
      return Q(ExpandTemplate(U"§Datum§|§Kaempfe§|§Recyclerberichte§|§Treibstoff§|§Serie_Gewinn_Angreifer§", series,
                              form->Settings, fuel));
    };
    PasteAndRun(*form, Q(pasted));
    QVERIFY(form->SeriesBar->isVisible());
    QVERIFY(Clipboard().startsWith(QStringLiteral("11-02|2|1||")));
    QCOMPARE(Clipboard(), post(std::nullopt, std::nullopt));
    QVERIFY(form->Note->text().contains(
        QStringLiteral("2 Kampfberichte und 1 Recyclerbericht erkannt, Hauptkampf 11-02 06:45:10")));
    Text condensed;
    const Series series = ReadSeries(Text(pasted));
    for (const TextView piece : SeriesCondensed(series)) condensed += piece;
    QCOMPARE(Q(AreaText(*form->Memo1)), Q(condensed));
    QCOMPARE(form->MainChoice->count(), 2);
    QCOMPARE(form->MainChoice->currentText(), QStringLiteral("11-02 06:45:10"));

    // Another main battle, then the fuel: the post made anew at once, from the same template.
    form->MainChoice->setCurrentIndex(0);
    emit form->MainChoice->activated(0);
    QCOMPARE(Clipboard(), post(1, std::nullopt));
    form->FuelField->setFocus();
    QTest::keyClicks(form->FuelField, QStringLiteral("50.000"));
    QTest::keyClick(form->FuelField, Qt::Key_Return);
    QCOMPARE(Clipboard(), post(1, 50'000));
    QVERIFY(Clipboard().startsWith(QStringLiteral("03-14|2|1|50.000|")));

    // The template area changed by hand: the choice holds for the next run.
    SetAreaText(*form->Memo2, U"§Kaempfe§ §Datum§");
    form->MainChoice->setCurrentIndex(1);
    emit form->MainChoice->activated(1);
    QCOMPARE(form->Note->text(), kNoteSeriesNextRun);
    QTest::keyClick(form->Memo1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("2 11-02"));

    // A single report: the row goes, the report area has its height again.
    form->NextReportClick();
    PasteAndRun(*form, Q(Fixture("de-raid")));
    QVERIFY(!form->SeriesBar->isVisible());
    QCOMPARE(form->Memo1->height(), kReportAreaHeight);
    QCOMPARE(Clipboard(), QStringLiteral("1 03-14"));
  }

  void aHarvestReportAloneCopiesNothing() {
    auto form = Start(kSeriesTemplate);
    SetAreaText(*form->Memo1, kHarvest);
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    QTest::keyClick(form->Memo1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("vorher"));
    QCOMPARE(form->Note->text(), kWarnOnlyHarvests);
    QCOMPARE(form->Note->kind(), TNote::Kind::Warning);
  }

  void noReportLeavesClipboardAndAreasAlone_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("ranBefore");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a greeting") << QStringLiteral("Guten Tag!\nWie geht's?") << false;
    QTest::newRow("a greeting after a good run") << QStringLiteral("Guten Tag!") << true;
  }

  void noReportLeavesClipboardAndAreasAlone() {
    QFETCH(QString, report);
    QFETCH(bool, ranBefore);
    auto form = Start();
    if (ranBefore) {
      SetAreaText(*form->Memo1, Report().toStdU32String());
      form->LMDButton1Click();
      form->NextReportClick();
    }
    SetAreaText(*form->Memo1, report.toStdU32String());
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    const QString templ = form->Memo2->toPlainText();

    QTest::keyClick(form->Memo1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Clipboard(), QStringLiteral("vorher"));
    QCOMPARE(form->Memo1->toPlainText(), report);
    QCOMPARE(form->Memo2->toPlainText(), templ);
    QCOMPARE(form->Note->text(), kWarnNoBattle);
    QCOMPARE(form->Note->kind(), TNote::Kind::Warning);
    QVERIFY(ui_.errors.isEmpty());
    // Nothing to take back either.
    QVERIFY(!form->Memo1->document()->isUndoAvailable() || ranBefore);
    QVERIFY(!form->Memo2->document()->isUndoAvailable() || ranBefore);
  }
};

QTEST_MAIN(CycleTest)
#include "cycle_test.moc"

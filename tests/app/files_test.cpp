// Template files kept safe (the question before a file is replaced, the suggested name, the
// remembered folder, the offer to save at Beenden) and files brought in as files: dropped on
// the window or named on the command line.

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <memory>
#include <optional>

#include "app/areatext.h"
#include "app/commandline.h"
#include "app/filedrop.h"
#include "app/keytext.h"
#include "app/zindral.h"
#include "fake_ui.h"
#include "settings/settings.h"
#include "test_files.h"

using namespace zindral;

Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// A report as a file would hold it: UTF-8 with CR LF, two rounds, Alpha wins at 14:39:26.
const QByteArray kReportFile =
    "Kampf um 11-25 14:39:26\r\nAngreifer Älpha (1:2:3)\r\nTyp\tKl.Trans\r\nAnz.\t10\r\n"
    "Verteidiger Beta (4:5:6)\r\nTyp\tRak.\r\nAnz.\t3\r\n"
    "Die angreifende Flotte schießt auf den Verteidiger.\r\n"
    "Angreifer Älpha (1:2:3)\r\nTyp\tKl.Trans\r\nAnz.\t10\r\nVerteidiger Beta (4:5:6)\r\nVernichtet\r\n"
    "Der Angreifer hat die Schlacht gewonnen!\r\n";

// Drops files on target as a file manager would; whether the drop was taken.
bool Drop(QWidget* target, const QStringList& files) {
  QMimeData data;
  QList<QUrl> urls;
  for (const QString& f : files) urls << QUrl::fromLocalFile(f);
  data.setUrls(urls);
  data.setText(urls.value(0).toString());  // file managers send the text form as well
  const QPoint at(5, 5);
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

}  // namespace

class FilesTest : public QObject {
  Q_OBJECT

  std::optional<ProgramFolders> files_;
  FakeUi ui_;

  QString Work(const QString& name) const { return files_->work.filePath(name); }
  QString Elsewhere(const QString& name) const { return other_->filePath(name); }
  std::optional<QTemporaryDir> other_;

  std::unique_ptr<TForm1> Start(const QByteArray& ini = "[Options]\r\nTemplate=angriff.tpl\r\n") {
    if (!QFile::exists(Work(QStringLiteral("angriff.tpl")))) {
      WriteBytes(Work(QStringLiteral("angriff.tpl")), "\xa7Zeit\xa7 \xa7""Angreifer\xa7");
    }
    if (!QFile::exists(files_->Ini())) WriteBytes(files_->Ini(), ini);
    auto form = std::make_unique<TForm1>(ui_, PlacesOf(files_->exe.path()));
    form->show();
    return form;
  }

 private slots:
  void init() {
    files_.emplace();
    other_.emplace();
    ui_ = FakeUi();
  }
  void cleanup() {
    files_.reset();
    other_.reset();
  }

  void saveAsSuggestsTheLoadedTemplateAndAsksBeforeReplacing() {
    auto form = Start();
    const QString mine = Elsewhere(QStringLiteral("meins.tpl"));
    WriteBytes(mine, "alt");
    ui_.openAnswers.enqueue(mine);
    form->LMDButton8Click();
    SetAreaText(*form->Memo2, U"neu");

    // Not replaced: the dialog comes again; cancelled there, the file is as it was.
    ui_.saveAnswers.enqueue(mine);
    ui_.askAnswers.enqueue(1);
    form->LMDButton9Click();
    QCOMPARE(ui_.saveRequests.size(), 2);
    QCOMPARE(ui_.saveRequests[0].fileName, mine);
    QCOMPARE(ReadBytes(mine), QByteArray("alt"));
    QCOMPARE(ui_.questions.size(), 1);
    const Question& q = ui_.questions[0];
    QCOMPARE(q.title, QStringLiteral("Template speichern unter"));
    QCOMPARE(q.text, QStringLiteral("„meins.tpl“ gibt es schon in %1.\nSoll die Datei ersetzt werden?")
                         .arg(other_->path()));
    QCOMPARE(q.buttons, (QStringList{QStringLiteral("Ersetzen"), QStringLiteral("Abbrechen")}));
    QCOMPARE(q.buttons.value(q.escape), QStringLiteral("Abbrechen"));

    // Replaced when the answer is yes; a new file is written without a question.
    ui_.saveAnswers.enqueue(mine);
    ui_.askAnswers.enqueue(0);
    form->LMDButton9Click();
    QCOMPARE(ReadBytes(mine), QByteArray("neu"));
    ui_.saveAnswers.enqueue(Elsewhere(QStringLiteral("neu.tpl")));
    form->LMDButton9Click();
    QCOMPARE(ui_.questions.size(), 2);
    QCOMPARE(ReadBytes(Elsewhere(QStringLiteral("neu.tpl"))), QByteArray("neu"));
    QVERIFY(ui_.errors.isEmpty());
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("meins.tpl"));  // saving leaves it alone
  }

  void startUpTemplateIsSuggestedWithItsFolder() {
    auto form = Start();
    form->LMDButton9Click();
    QCOMPARE(ui_.saveRequests.at(0).fileName, Work(QStringLiteral("angriff.tpl")));
  }

  void lastFolderOfEitherDialogIsRememberedAcrossStarts() {
    const QByteArray ini = "[Options]\r\nTemplate=angriff.tpl\r\n";
    auto form = Start(ini);
    // Cancelled dialogs write nothing.
    form->LMDButton8Click();
    form->LMDButton9Click();
    QCOMPARE(ReadBytes(files_->Ini()), ini);

    WriteBytes(Elsewhere(QStringLiteral("b.tpl")), "b");
    ui_.openAnswers.enqueue(Elsewhere(QStringLiteral("b.tpl")));
    form->LMDButton8Click();
    QCOMPARE(ReadBytes(files_->Ini()),
             ini + "[Dialoge]\r\nOrdner=" + other_->path().toUtf8() + "\r\n");

    // The next start's dialogs open there; a folder that is gone is passed over.
    form.reset();
    ui_ = FakeUi();
    form = Start();
    form->LMDButton8Click();
    form->LMDButton9Click();
    QCOMPARE(ui_.openRequests.at(0).directory, other_->path());
    QCOMPARE(ui_.saveRequests.at(0).directory, other_->path());
    const QString folder = other_->path();
    other_.reset();
    form->LMDButton8Click();
    QCOMPARE(ui_.openRequests.at(1).directory, files_->exe.path());
    QVERIFY(!QDir(folder).exists());
  }

  void beendenOffersToSaveAnEditedTemplate_data() {
    QTest::addColumn<int>("answer");       // to "Speichern / Verwerfen / Abbrechen"
    QTest::addColumn<QString>("saveTo");   // the save dialog's answer, empty: cancelled
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("saved");  // what the chosen file holds afterwards
    QTest::addColumn<bool>("cross");        // closed by the title bar's cross, not Strg+Q
    for (const bool cross : {false, true}) {
      const char* how = cross ? " (cross)" : "";
      QTest::addRow("Speichern%s", how) << 0 << QStringLiteral("neu.tpl") << true << QByteArray("\xa7Zeit\xa7!")
                                        << cross;
      QTest::addRow("Speichern, dialog cancelled%s", how) << 0 << QString() << false << QByteArray("<missing>")
                                                          << cross;
      QTest::addRow("Verwerfen%s", how) << 1 << QString() << true << QByteArray("<missing>") << cross;
      QTest::addRow("Abbrechen%s", how) << 2 << QString() << false << QByteArray("<missing>") << cross;
    }
  }

  void beendenOffersToSaveAnEditedTemplate() {
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, closed);
    QFETCH(QByteArray, saved);
    QFETCH(bool, cross);
    auto form = Start();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Edited, then run: the template that was run is the one offered, not the post.
    SetAreaText(*form->Memo2, U"§Zeit§!");
    SetAreaText(*form->Memo1, FromAreaString(QString::fromUtf8(kReportFile)));
    form->LMDButton1Click();
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("14:39:26!"));
    QVERIFY(form->TemplateEdited());

    ui_.askAnswers.enqueue(answer);
    if (!saveTo.isEmpty()) ui_.saveAnswers.enqueue(Work(saveTo));
    if (cross) {
      form->close();
    } else {
      QTest::keyClick(form->Memo1, Qt::Key_Q, Qt::ControlModifier);
    }
    QCOMPARE(ui_.questions.size(), 1);
    QCOMPARE(ui_.questions[0].buttons,
             (QStringList{QStringLiteral("Speichern"), QStringLiteral("Verwerfen"),
                          QStringLiteral("Abbrechen")}));
    QCOMPARE(form->isVisible(), !closed);
    // The cross saves no settings; Beenden does.
    QCOMPARE(ReadBytes(files_->Ini()).contains("Show="), closed && !cross);
    QCOMPARE(ReadBytes(Work(saveTo.isEmpty() ? QStringLiteral("neu.tpl") : saveTo)), saved);
  }

  void beendenAsksNothingWhenNothingIsLost() {
    auto form = Start();
    // Run on the loaded template: the area holds a post, the template is unchanged.
    SetAreaText(*form->Memo1, FromAreaString(QString::fromUtf8(kReportFile)));
    form->LMDButton1Click();
    QVERIFY(!form->TemplateEdited());
    // Edited and saved: nothing lost either; nor when the area was emptied on purpose.
    form->NextReportClick();
    SetAreaText(*form->Memo2, U"anders");
    QVERIFY(form->TemplateEdited());
    ui_.saveAnswers.enqueue(Work(QStringLiteral("anders.tpl")));
    form->LMDButton9Click();
    QVERIFY(!form->TemplateEdited());
    SetAreaText(*form->Memo2, U"wieder anders");
    form->LMDButton10Click();
    QVERIFY(!form->TemplateEdited());
    form->LMDButton6Click();
    QVERIFY(ui_.questions.isEmpty());
    QVERIFY(!form->isVisible());
  }

  void droppedFilesComeInAsFiles() {
    auto form = Start();
    const QString report = Elsewhere(QStringLiteral("bericht.txt"));
    WriteBytes(report, kReportFile);
    const QString templ = Elsewhere(QStringLiteral("zwei.tpl"));
    WriteBytes(templ, "\xa7""Angreifer\xa7 (Windows-1252: \xe4)");

    // On the report area or anywhere on the window: the report, decoded, one undo step.
    for (QWidget* target : {static_cast<QWidget*>(form->Memo1->viewport()),
                            static_cast<QWidget*>(form.get())}) {
      SetAreaText(*form->Memo1, U"vorher");
      QVERIFY(Drop(target, {report}));
      QCOMPARE(Q(AreaText(*form->Memo1)), QString::fromUtf8(kReportFile));
      QCOMPARE(form->Note->text(), kNoteReportLoaded.arg(QStringLiteral("bericht.txt")));
      form->Memo1->undo();
      QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("vorher"));
    }

    // A .tpl on the template area: loaded as "Laden" loads it.
    QVERIFY(Drop(form->Memo2->viewport(), {templ}));
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("§Angreifer§ (Windows-1252: ä)"));
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("zwei.tpl"));
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("zwei.tpl"));
    QVERIFY(ui_.errors.isEmpty());

    // Text dragged from elsewhere is left to the area, as ever.
    QMimeData text;
    text.setText(QStringLiteral("nur Text"));
    QVERIFY(DroppedFiles(&text).isEmpty());
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("https://example.org/a.tpl"))});
    QVERIFY(DroppedFiles(&remote).isEmpty());
  }

  void filesNamedOnTheCommandLine() {
    auto form = Start();
    const QString report = Elsewhere(QStringLiteral("bericht.txt"));
    WriteBytes(report, kReportFile);
    const QString templ = Elsewhere(QStringLiteral("ZWEI.TPL"));
    WriteBytes(templ, "\xa7""Angreifer\xa7 gewinnt");
    // A file that cannot be read is shown and the others still come in.
    form->OpenFiles({Elsewhere(QStringLiteral("fehlt.txt")), templ, report});
    QCOMPARE(ui_.errors.size(), 1);
    QVERIFY(ui_.errors[0].message.contains(QStringLiteral("fehlt.txt")));
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("ZWEI.TPL"));
    form->LMDButton1Click();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Älpha,  gewinnt"));
  }

  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QStringList>("files");
    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << A::Run << QStringList{};
    QTest::newRow("files") << QStringList{"a.txt", "b.tpl"} << A::Run << QStringList{"a.txt", "b.tpl"};
    QTest::newRow("help first") << QStringList{"--help", "a.txt"} << A::Help << QStringList{};
    QTest::newRow("-h after a file") << QStringList{"a.txt", "-h"} << A::Help << QStringList{"a.txt"};
    QTest::newRow("version") << QStringList{"--version"} << A::Version << QStringList{};
    QTest::newRow("unknown option") << QStringList{"--hilfe"} << A::Wrong << QStringList{};
    QTest::newRow("after --, names") << QStringList{"--", "--help", "-"} << A::Run
                                     << QStringList{"--help", "-"};
  }

  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(CommandLine::Action, action);
    QFETCH(QStringList, files);
    const CommandLine line = ParseCommandLine(args);
    QCOMPARE(line.action, action);
    if (action == CommandLine::Action::Run) QCOMPARE(line.files, files);
    if (action == CommandLine::Action::Wrong) QCOMPARE(line.wrong, args.first());
  }

  void tooltipsNameTheKeysInGerman() {
    auto form = Start();
    QCOMPARE(GermanKeyText(QKeySequence(Qt::CTRL | Qt::Key_Return)), QStringLiteral("Strg+Eingabe"));
    QVERIFY2(form->LMDButton1->toolTip().endsWith(QStringLiteral("(Strg+Eingabe)")),
             qPrintable(form->LMDButton1->toolTip()));
    QVERIFY(form->LMDButton2->toolTip().endsWith(QStringLiteral("(Strg+Umschalt+V)")));
    for (const QPushButton* b : form->findChildren<QPushButton*>()) {
      QVERIFY2(!b->toolTip().contains(QStringLiteral("Ctrl")) &&
                   !b->toolTip().contains(QStringLiteral("Return")) &&
                   !b->toolTip().contains(QStringLiteral("Shift")),
               qPrintable(b->toolTip()));
    }
  }
};

QTEST_MAIN(FilesTest)
#include "files_test.moc"

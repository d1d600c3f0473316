// The window in everyday use: Qt's texts in German, the keyboard, undo, the note after a run
// and file dialogs that keep out of the kernel's virtual folders.

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "app/areatext.h"
#include "app/dialogfolder.h"
#include "app/translations.h"
#include "app/zindral.h"
#include "fake_ui.h"
#include "parse/textfile.h"
#include "settings/settings.h"
#include "test_files.h"

using namespace zindral;

namespace {

// Two rounds, the attacker wins; the fight is at 14:39:26.
QString SmallReport() {
  return Q(ReadTextFile(ZINDRAL_TEST_DATA "/reports/small.txt", FileKind::Report).text);
}

// A raid in one of the report languages: "de", "en", …
QString LanguageReport(const std::string& language) {
  const std::string file = ZINDRAL_TEST_DATA "/reports/languages/" + language + "-raid.txt";
  return Q(ReadTextFile(file, FileKind::Report).text);
}

// What a command leaves behind, to tell which one a key ran.
enum class Effect { Run, Paste, ClearReport, About, Exit, Toggle, Open, Save, ClearTemplate };

QStringList ButtonTexts(QWidget* dialog) {
  QStringList texts;
  for (const QPushButton* b : dialog->findChildren<QPushButton*>()) texts << b->text();
  return texts;
}

}  // namespace

Q_DECLARE_METATYPE(Effect)

class WindowUseTest : public QObject {
  Q_OBJECT

  std::optional<ProgramFolders> files_;
  FakeUi ui_;

  QString Ini() const { return files_->Ini(); }

  // Wide, with the template in the current directory, the window active as after a click.
  std::unique_ptr<TForm1> Start(const QByteArray& templ) {
    WriteBytes(files_->work.filePath(QStringLiteral("angriff.tpl")), templ);
    WriteBytes(Ini(), "[Options]\r\nTemplate=angriff.tpl\r\nShow=1\r\n");
    auto form = std::make_unique<TForm1>(ui_, PlacesOf(files_->exe.path()));
    form->show();
    form->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    return form;
  }

  // Sets the scene for an effect, so that it can be seen afterwards.
  void Prepare(TForm1& form, Effect effect) {
    SetAreaText(*form.Memo1, SmallReport().toStdU32String());
    QGuiApplication::clipboard()->setText(QStringLiteral("aus der Zwischenablage"));
    if (effect == Effect::Paste) form.Memo1->clear();
    if (effect == Effect::Exit) QFile::remove(Ini());  // read at start-up; written anew
  }

  void Check(TForm1& form, Effect effect) {
    switch (effect) {
      case Effect::Run:
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("14:39:26"));
        break;
      case Effect::Paste:
        QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("aus der Zwischenablage"));
        break;
      case Effect::ClearReport:
        QVERIFY(form.Memo1->toPlainText().isEmpty());
        break;
      case Effect::About:
        QCOMPARE(ui_.dialogs.size(), 1);
        break;
      case Effect::Exit:
        QVERIFY(!form.isVisible());
        QVERIFY(ReadBytes(Ini()).contains("Template=angriff.tpl"));
        break;
      case Effect::Toggle:
        QCOMPARE(form.OuterWidth(), 445);
        break;
      case Effect::Open:
        QCOMPARE(ui_.openRequests.size(), 1);
        break;
      case Effect::Save:
        QCOMPARE(ui_.saveRequests.size(), 1);
        break;
      case Effect::ClearTemplate:
        QVERIFY(form.Memo2->toPlainText().isEmpty());
        QCOMPARE(form.LMDLabel2->text(), QStringLiteral("keins"));
        break;
    }
    // Exactly that command ran: nothing else asked for a dialog or changed the clipboard.
    if (effect != Effect::About) QVERIFY(ui_.dialogs.isEmpty());
    if (effect != Effect::Open) QVERIFY(ui_.openRequests.isEmpty());
    if (effect != Effect::Save) QVERIFY(ui_.saveRequests.isEmpty());
    if (effect != Effect::Run) {
      QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("aus der Zwischenablage"));
    }
    QVERIFY(ui_.errors.isEmpty());
  }

  // Runs "bearbeiten & kopieren" and returns the note it left.
  TNote* RunWith(TForm1& form, const QString& report) {
    SetAreaText(*form.Memo1, report.toStdU32String());
    form.LMDButton1Click();
    return form.Note;
  }

 private slots:
  void initTestCase() { QVERIFY(InstallGermanTranslations()); }

  void init() {
    files_.emplace();
    ui_ = FakeUi();
  }

  void cleanup() { files_.reset(); }

  void qtSpeaksGerman() {
    auto form = Start("x");
    std::unique_ptr<QMenu> menu(form->Memo1->createStandardContextMenu());
    QStringList items;
    for (const QAction* a : menu->actions()) {
      if (!a->isSeparator()) items << a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    }
    QVERIFY2(items.contains(QStringLiteral("Rückgängig")), qPrintable(items.join(u'|')));
    QVERIFY2(items.contains(QStringLiteral("Einfügen")), qPrintable(items.join(u'|')));

    // The real dialogs, cancelled by their own "Abbrechen" button.
    QtUiSeam seam;
    for (const bool save : {false, true}) {
      QStringList seen;
      QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<QFileDialog*>(dialog));
        seen = ButtonTexts(dialog);
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
          if (b->text() == QStringLiteral("Abbrechen")) b->click();
        }
      });
      const FileDialogRequest request{QStringLiteral("Template laden"), QStringLiteral("*.tpl"),
                                      QStringLiteral("tpl"), files_->work.path(), {}};
      const QString chosen = save ? seam.SaveFileName(form.get(), request)
                                  : seam.OpenFileName(form.get(), request);
      QVERIFY2(seen.contains(QStringLiteral("Abbrechen")), qPrintable(seen.join(u'|')));
      QVERIFY(!seen.contains(QStringLiteral("Cancel")));
      QVERIFY(chosen.isEmpty());
    }
  }

  void shortcuts_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("button");  // whose tooltip names the key; empty for a second key
    QTest::addColumn<Effect>("effect");
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << ctrl << "LMDButton1" << Effect::Run;
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Enter) << int(ctrl | Qt::KeypadModifier) << ""
                                << Effect::Run;
    QTest::newRow("Ctrl+Shift+V") << int(Qt::Key_V) << int(ctrl | Qt::ShiftModifier) << "LMDButton2"
                                  << Effect::Paste;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << "LMDButton5" << Effect::About;
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << ctrl << "LMDButton6" << Effect::Exit;
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << "LMDButton8" << Effect::Open;
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(ctrl | Qt::ShiftModifier) << "LMDButton9"
                                  << Effect::Save;
  }

  void shortcuts() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, button);
    QFETCH(Effect, effect);
    // Wherever the focus is: in either text area or on a button.
    for (const char* focus : {"Memo1", "Memo2", "LMDButton7"}) {
      ui_ = FakeUi();
      auto form = Start("\xa7Zeit\xa7");
      Prepare(*form, effect);
      QWidget* target = form->findChild<QWidget*>(QString::fromLatin1(focus));
      target->setFocus();
      QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      Check(*form, effect);
      if (QTest::currentTestFailed()) qWarning("focus on %s", focus);
      if (!button.isEmpty()) {
        const QString tip = form->findChild<QPushButton*>(button)->toolTip();
        const QString named = QKeySequence(key | modifiers).toString(QKeySequence::NativeText);
        QVERIFY2(tip.contains(named), qPrintable(tip + QStringLiteral(" / ") + named));
      }
    }
  }

  void everyButtonHasATooltipAndNoMnemonic() {
    auto form = Start("x");
    for (QPushButton* b : form->findChildren<QPushButton*>()) {
      QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
      QVERIFY(!b->text().contains(QRegularExpression(QStringLiteral("(^|[^&])&[^&]"))));
    }
  }

  void returnPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Effect>("effect");
    QTest::newRow("bearbeiten & kopieren") << "LMDButton1" << Effect::Run;
    QTest::newRow("Einfügen") << "LMDButton2" << Effect::Paste;
    QTest::newRow("löschen, Bericht") << "LMDButton3" << Effect::ClearReport;
    QTest::newRow("Über ...") << "LMDButton5" << Effect::About;
    QTest::newRow("Beenden") << "LMDButton6" << Effect::Exit;
    QTest::newRow("Textvorlage") << "LMDButton7" << Effect::Toggle;
    QTest::newRow("Laden") << "LMDButton8" << Effect::Open;
    QTest::newRow("Speichern unter") << "LMDButton9" << Effect::Save;
    QTest::newRow("löschen, Vorlage") << "LMDButton10" << Effect::ClearTemplate;
  }

  void returnPressesTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(Effect, effect);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
      ui_ = FakeUi();
      auto form = Start("\xa7Zeit\xa7");
      Prepare(*form, effect);
      QPushButton* b = form->findChild<QPushButton*>(button);
      b->setFocus();
      QTest::keyClick(b, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
      Check(*form, effect);
    }
  }

  void returnInATextAreaIsStillALineBreak() {
    auto form = Start("Vorlage");
    form->Memo2->moveCursor(QTextCursor::End);
    QTest::keyClick(form->Memo2, Qt::Key_Return);
    QCOMPARE(Q(AreaText(*form->Memo2)), QStringLiteral("Vorlage\r\n"));
    QVERIFY(ui_.dialogs.isEmpty() && ui_.openRequests.isEmpty() && ui_.saveRequests.isEmpty());
  }

  void undoAfterTheRunAndAfterEachClear() {
    const QString templ = QStringLiteral("Am §Datum§ um §Zeit§");
    auto form = Start(templ.toLatin1());
    // Loaded at start-up: nothing to undo, Ctrl+Z does not empty the area.
    QTest::keyClick(form->Memo2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Memo2->toPlainText(), templ);

    const QString report = SmallReport();
    SetAreaText(*form->Memo1, report.toStdU32String());
    QTest::keyClick(form->Memo2, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("Am 11-25 um 14:39:26"));
    // The condensed report is shown from its start, as a freshly set text would be.
    QCOMPARE(form->Memo1->textCursor().position(), 0);
    QCOMPARE(form->Memo1->verticalScrollBar()->value(), 0);

    // One Ctrl+Z in each area brings back what was there before the run.
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Q(AreaText(*form->Memo1)), report);
    QTest::keyClick(form->Memo2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Memo2->toPlainText(), templ);

    // Both "löschen" as well; the label stays "keins", the template is back in the area.
    QTest::mouseClick(form->LMDButton3, Qt::LeftButton);
    QVERIFY(form->Memo1->toPlainText().isEmpty());
    QTest::keyClick(form->Memo1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Q(AreaText(*form->Memo1)), report);

    QTest::mouseClick(form->LMDButton10, Qt::LeftButton);
    QVERIFY(form->Memo2->toPlainText().isEmpty());
    QTest::keyClick(form->Memo2, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Memo2->toPlainText(), templ);
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("keins"));
  }

  void notes_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QByteArray>("templ");
    QTest::addColumn<bool>("warning");
    QTest::addColumn<QString>("text");
    const QString report = SmallReport();
    // "14:39:26 " and 1200 letters: the count in German digit grouping.
    QTest::newRow("copied") << report << "\xa7Zeit\xa7 " + QByteArray(1200, 'x') << false
                            << QStringLiteral("Beitrag kopiert – 1.209 Zeichen");
    QTest::newRow("short post") << report << QByteArray("\xa7Zeit\xa7") << false
                                << QStringLiteral("Beitrag kopiert – 8 Zeichen");
    QTest::newRow("template holds no placeholder")
        << report << QByteArray("der Beitrag von gestern") << true << kWarnNoPlaceholder;
    QTest::newRow("no battle report") << QStringLiteral("Guten Tag!") << QByteArray("\xa7Zeit\xa7-")
                                      << true << kWarnNoBattle;
    QTest::newRow("empty post") << report << QByteArray("\xa7Nichts\xa7")
                                << true << kWarnEmptyPost;
    QTest::newRow("empty template and empty report")
        << QString() << QByteArray() << true << kWarnNoBattle + u'\n' + kWarnEmptyPost;
    QTest::newRow("old post and no report")
        << QString() << QByteArray("Sieg!") << true << kWarnNoPlaceholder + u'\n' + kWarnNoBattle;
    // A report in another language says so on a line of its own, after a warning too; a German
    // one, with its header, gets the note as always.
    const QString english = QStringLiteral("Bericht auf Englisch erkannt.");
    QTest::newRow("english report") << LanguageReport("en") << QByteArray("\xa7Zeit\xa7") << false
                                    << QStringLiteral("Beitrag kopiert – 8 Zeichen\n") + english;
    QTest::newRow("english report, empty post") << LanguageReport("en") << QByteArray("\xa7Nichts\xa7")
                                                << true << kWarnEmptyPost + u'\n' + english;
    QTest::newRow("german report with header")
        << LanguageReport("de") << QByteArray("\xa7Zeit\xa7") << false
        << QStringLiteral("Beitrag kopiert – 8 Zeichen");
  }

  void notes() {
    QFETCH(QString, report);
    QFETCH(QByteArray, templ);
    QFETCH(bool, warning);
    QFETCH(QString, text);
    auto form = Start(templ);
    const QRect button = form->LMDButton1->geometry();
    TNote* note = RunWith(*form, report);

    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), text);
    QCOMPARE(note->kind(), warning ? TNote::Kind::Warning : TNote::Kind::Info);
    // Over the report area near the button, never modal, never in the way of focus or clicks.
    QVERIFY2(form->Memo1->geometry().contains(note->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(note->x()).arg(note->y())
                            .arg(note->width()).arg(note->height())));
    QCOMPARE(note->x(), button.x());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(ui_.errors.isEmpty() && ui_.dialogs.isEmpty());
    QCOMPARE(note->focusPolicy(), Qt::NoFocus);
    QVERIFY(note->testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(form->LMDButton1->geometry(), button);

    // It fades by itself.
    note->holdMs = 20;
    note->fadeMs = 20;
    RunWith(*form, report);
    QVERIFY(note->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 2000);
  }

  void secondRunWarnsThatThePostIsTheOldOne() {
    auto form = Start("\xa7Zeit\xa7!");
    const QString report = SmallReport();
    QCOMPARE(RunWith(*form, report)->kind(), TNote::Kind::Info);
    TNote* note = RunWith(*form, report);
    QCOMPARE(note->kind(), TNote::Kind::Warning);
    QCOMPARE(note->text(), kWarnNoPlaceholder);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("14:39:26!"));
  }

  void dialogsKeepOutOfVirtualFolders() {
    QVERIFY(VirtualFolder("/proc"));
    QVERIFY(VirtualFolder("/sys"));
    QVERIFY(!VirtualFolder(files_->work.path().toStdU32String()));
    QCOMPARE(DialogStartFolder("/proc/self"), QDir::homePath());

    auto form = Start("Vorlage");
    // A failed save into /proc: the next dialog starts in its own folder, not there.
    ui_.saveAnswers.enqueue(QStringLiteral("/proc/zindral-test.tpl"));
    form->LMDButton9Click();
    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(form->SaveDialog1.FileName, QStringLiteral("/proc/zindral-test.tpl"));
    form->LMDButton9Click();
    QCOMPARE(ui_.saveRequests.at(1).fileName, QString());
    QCOMPARE(ui_.saveRequests.at(1).directory, files_->exe.path());

    // A last choice whose folder is gone is not offered either; one that still exists is.
    QTemporaryDir gone;
    const QString inGone = gone.filePath(QStringLiteral("alt.tpl"));
    const QString kept = files_->work.filePath(QStringLiteral("angriff.tpl"));
    ui_.openAnswers.enqueue(kept);
    form->LMDButton8Click();
    form->LMDButton8Click();
    QCOMPARE(ui_.openRequests.at(1).fileName, kept);
    form->OpenDialog1.FileName = inGone;
    QVERIFY(gone.remove());
    form->LMDButton8Click();
    QCOMPARE(ui_.openRequests.at(2).fileName, QString());
  }
};

QTEST_MAIN(WindowUseTest)
#include "everyday_test.moc"

// The window in everyday use: Qt's texts in German, the keyboard, undo, the note after a run,
// file dialogs that keep out of the kernel's virtual folders, the post for Discord and the
// coordinates switch.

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
#include "app/discordcopy.h"
#include "app/keytext.h"
#include "app/translations.h"
#include "app/zindral.h"
#include "context_menu.h"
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
enum class Effect { Run, Paste, ClearReport, About, Exit, Toggle, Open, Save, ClearTemplate, Discord };

// 49 lines of 99 characters after a bold title: Discord takes the post in three messages of
// whole lines, the title and 19 lines, 20 lines (1,999 characters) and the last 10.
QStringList LongPostLines() {
  QStringList lines;
  for (int i = 1; i <= 49; ++i) {
    lines << QStringLiteral("Zeile %1 ").arg(i, 2, 10, QLatin1Char('0')).leftJustified(99, u'x');
  }
  return lines;
}

QByteArray LongTemplate() {
  return "[b]Kampf um \xa7Zeit\xa7[/b]\r\n" + LongPostLines().join(QStringLiteral("\r\n")).toLatin1();
}

// The three messages, as Markdown.
QStringList LongPostParts() {
  const QStringList md = QStringList{QStringLiteral("**Kampf um 14:39:26**")} + LongPostLines();
  return {md.mid(0, 20).join(u'\n'), md.mid(20, 20).join(u'\n'), md.mid(40).join(u'\n')};
}

QString Clipboard() { return QGuiApplication::clipboard()->text(); }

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
  static QByteArray StartIni() { return "[Options]\r\nTemplate=angriff.tpl\r\nShow=1\r\n"; }

  // Wide, with the template in the current directory, the window active as after a click.
  std::unique_ptr<TForm1> Start(const QByteArray& templ) {
    WriteBytes(files_->work.filePath(QStringLiteral("angriff.tpl")), templ);
    WriteBytes(Ini(), StartIni());
    return Restart();
  }

  // The program started again with the files as they are.
  std::unique_ptr<TForm1> Restart() {
    auto form = std::make_unique<TForm1>(ui_, PlacesOf(files_->exe.path()));
    form->show();
    form->activateWindow();
    [&] { QVERIFY(QTest::qWaitForWindowActive(form.get())); }();
    return form;
  }

  // Sets the scene for an effect, so that it can be seen afterwards.
  void Prepare(TForm1& form, Effect effect) {
    SetAreaText(*form.Memo1, SmallReport().toStdU32String());
    if (effect == Effect::Discord) form.LMDButton1Click();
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
      case Effect::Discord:
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("14:39:26"));
        QCOMPARE(form.Note->text(), kNoteDiscordCopied);
        break;
    }
    // Exactly that command ran: nothing else asked for a dialog or changed the clipboard.
    if (effect != Effect::About) QVERIFY(ui_.dialogs.isEmpty());
    if (effect != Effect::Open) QVERIFY(ui_.openRequests.isEmpty());
    if (effect != Effect::Save) QVERIFY(ui_.saveRequests.isEmpty());
    if (effect != Effect::Run && effect != Effect::Discord) {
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
    QTest::newRow("Ctrl+Shift+D") << int(Qt::Key_D) << int(ctrl | Qt::ShiftModifier) << ""
                                  << Effect::Discord;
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
        const QString named = GermanKeyText(QKeySequence(key | modifiers));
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
    const QString next = u'\n' + kNoteNextReport;
    QTest::newRow("copied") << report << "\xa7Zeit\xa7 " + QByteArray(1200, 'x') << false
                            << QStringLiteral("Beitrag kopiert – 1.209 Zeichen") + next;
    QTest::newRow("short post") << report << QByteArray("\xa7Zeit\xa7") << false
                                << QStringLiteral("Beitrag kopiert – 8 Zeichen") + next;
    QTest::newRow("template holds no placeholder")
        << report << QByteArray("der Beitrag von gestern") << true << kWarnNoPlaceholder;
    QTest::newRow("no battle report") << QStringLiteral("Guten Tag!") << QByteArray("\xa7Zeit\xa7-")
                                      << true << kWarnNoBattle;
    QTest::newRow("empty post") << report << QByteArray("\xa7Nichts\xa7")
                                << true << kWarnEmptyPost;
    QTest::newRow("empty template and empty report")
        << QString() << QByteArray() << true << kWarnNoBattle;
    QTest::newRow("old post and no report")
        << QString() << QByteArray("Sieg!") << true << kWarnNoBattle;
    // A report in another language says so on a line of its own, after a warning too; a German
    // one, with its header, gets the note as always.
    // Here the folder lacks the English template, so the one in the area stays, and the note
    // says so as a warning.
    const QString english = QStringLiteral("Bericht auf Englisch erkannt.");
    const QString missing = QStringLiteral("Vorlage english.tpl für den englischen Bericht nicht gefunden\n");
    QTest::newRow("english report") << LanguageReport("en") << QByteArray("\xa7Zeit\xa7") << true
                                    << QStringLiteral("Beitrag kopiert – 8 Zeichen\n") + missing + english;
    QTest::newRow("english report, empty post") << LanguageReport("en") << QByteArray("\xa7Nichts\xa7")
                                                << true << kWarnEmptyPost + u'\n' + missing + english;
    QTest::newRow("german report with header")
        << LanguageReport("de") << QByteArray("\xa7Zeit\xa7") << false
        << QStringLiteral("Beitrag kopiert – 8 Zeichen") + next;
    // A report cut short is copied, and the note says what it lacks, as a warning.
    QTest::newRow("report without its result")
        << report.left(report.indexOf(QStringLiteral("Der Angreifer hat die"))) << QByteArray("\xa7Zeit\xa7")
        << true << QStringLiteral("Beitrag kopiert – 8 Zeichen\nWarnung: Der Bericht ist unvollständig: das Ergebnis fehlt.");
    // A number damaged on its way is said as the page and zindral-cli say it.
    QTest::newRow("damaged number")
        << QString(report).replace(QStringLiteral("12.345 Metall"), QStringLiteral("12.3A5 Metall"))
        << QByteArray("\xa7Zeit\xa7") << true
        << QStringLiteral("Beitrag kopiert – 8 Zeichen\nWarnung: Keine Zahl im Bericht bei Beute Metall: ist er vollständig?");
    QTest::newRow("english report without its losses")
        << LanguageReport("en").section(QStringLiteral("The attacker lost"), 0, 0) << QByteArray("\xa7Zeit\xa7") << true
        << QStringLiteral("Beitrag kopiert – 8 Zeichen\n") + missing +
               QStringLiteral("Warnung: Der Bericht ist unvollständig: die Verluste und das Trümmerfeld fehlen.\n") +
               english;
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
    if (text.startsWith(QStringLiteral("Beitrag kopiert"))) {
      QCOMPARE(QGuiApplication::clipboard()->text(), form->Memo2->toPlainText());
    }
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

  // Each press copies the next message; a change of the post, or a run, starts at the first.
  void discordCopiesThePostPartByPart() {
    auto form = Start(LongTemplate());
    SetAreaText(*form->Memo1, SmallReport().toStdU32String());
    form->LMDButton1Click();
    const QStringList parts = LongPostParts();
    for (const QString& part : parts) QVERIFY(part.size() <= 2000);

    auto press = [&] { QTest::keyClick(form->Memo2, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier); };
    const struct {
      int part;
      QString note;
    } presses[] = {
        {0, QStringLiteral("Teil 1 von 3 kopiert")},
        {1, QStringLiteral("Teil 2 von 3 kopiert")},
        {2, QStringLiteral("Teil 3 von 3 kopiert – der letzte")},
        {0, QStringLiteral("Teil 1 von 3 kopiert – wieder von vorn")},
        {1, QStringLiteral("Teil 2 von 3 kopiert")},
    };
    for (const auto& p : presses) {
      press();
      QCOMPARE(Clipboard(), parts[p.part]);
      QCOMPARE(form->Note->text(), p.note);
      QCOMPARE(form->Note->kind(), TNote::Kind::Info);
      QVERIFY(form->Note->isVisible());
    }

    // An edited post: the first part again, as it reads now.
    form->Memo2->moveCursor(QTextCursor::Start);
    QTest::keyClicks(form->Memo2, QStringLiteral("Neu: "));
    press();
    QCOMPARE(Clipboard(), QStringLiteral("Neu: ") + parts[0]);
    QCOMPARE(form->Note->text(), QStringLiteral("Teil 1 von 3 kopiert"));

    // A run, even one that leaves the same post, starts again as well.
    QTest::keyClick(form->Memo2, Qt::Key_Z, Qt::ControlModifier);
    press();
    QTest::keyClick(form->Memo2, Qt::Key_Return, Qt::ControlModifier);
    press();
    QCOMPARE(Clipboard(), parts[0]);
    QCOMPARE(form->Note->text(), QStringLiteral("Teil 1 von 3 kopiert"));
    QVERIFY(ui_.errors.isEmpty());
  }

  // Nothing is copied where there is no post; the note says why.
  void discordWithoutAPost() {
    auto form = Start("\xa7Nichts\xa7");
    const QString kept = QStringLiteral("aus der Zwischenablage");
    QGuiApplication::clipboard()->setText(kept);
    form->DiscordCopyClick();  // the template, before any run
    QCOMPARE(form->Note->text(), kWarnDiscordNoPost);
    QCOMPARE(form->Note->kind(), TNote::Kind::Warning);

    SetAreaText(*form->Memo1, SmallReport().toStdU32String());
    form->LMDButton1Click();  // the post is empty
    QGuiApplication::clipboard()->setText(kept);
    form->DiscordCopyClick();
    QCOMPARE(form->Note->text(), kWarnDiscordEmpty);
    QCOMPARE(form->Note->kind(), TNote::Kind::Warning);

    // A template loaded after the run is no post either.
    ui_.openAnswers.enqueue(files_->work.filePath(QStringLiteral("angriff.tpl")));
    form->LMDButton8Click();
    form->DiscordCopyClick();
    QCOMPARE(form->Note->text(), kWarnDiscordNoPost);
    QCOMPARE(Clipboard(), kept);
    QVERIFY(ui_.errors.isEmpty());
  }

  void bothAreasOfferTheAdditions() {
    auto form = Start("x");
    const QStringList additions = {kHideCoordsEntry, kFollowLanguageEntry + QStringLiteral(" ✓"), kDiscordEntry,
                                   kDiscordColouredEntry, QStringLiteral("Vorschau")};
    for (TMemo* area : {form->Memo1, form->Memo2}) {
      const QStringList entries = UseContextMenu(*area);
      QVERIFY2(entries.size() > additions.size() + 3, qPrintable(entries.join(u'|')));  // Qt's own stay
      QCOMPARE(entries.mid(entries.size() - additions.size()), additions);
    }
  }

  // "Discord farbig": one ansi block, cut like the Markdown; kept in zindral.ini at once.
  void discordInColourIsRemembered() {
    auto form = Start(LongTemplate());
    SetAreaText(*form->Memo1, SmallReport().toStdU32String());
    form->LMDButton1Click();
    form->DiscordCopyClick();
    QCOMPARE(Clipboard(), LongPostParts()[0]);

    UseContextMenu(*form->Memo1, kDiscordColouredEntry);
    QVERIFY(form->Settings.DiscordColoured);
    QCOMPARE(ReadBytes(Ini()), StartIni() + "DiscordFarbig=1\r\n");
    form->DiscordCopyClick();  // the switch starts at the first part again
    QVERIFY2(Clipboard().startsWith(QStringLiteral("```ansi\n")), qPrintable(Clipboard().left(40)));
    QVERIFY(Clipboard().endsWith(QStringLiteral("\n```")));
    QVERIFY(Clipboard().contains(QStringLiteral("Kampf um 14:39:26")));
    QVERIFY(Clipboard().size() <= 2000);
    QVERIFY2(form->Note->text().startsWith(QStringLiteral("Teil 1 von ")), qPrintable(form->Note->text()));

    // Closed with the cross, started again: still ticked, still in colour.
    form->close();
    form.reset();
    form = Restart();
    QVERIFY(UseContextMenu(*form->Memo2).contains(kDiscordColouredEntry + QStringLiteral(" ✓")));
    SetAreaText(*form->Memo1, SmallReport().toStdU32String());
    form->LMDButton1Click();
    form->DiscordCopyClick();
    QVERIFY(Clipboard().startsWith(QStringLiteral("```ansi\n")));

    // Switched off again: Markdown, and the file says so.
    UseContextMenu(*form->Memo2, kDiscordColouredEntry);
    QCOMPARE(ReadBytes(Ini()), StartIni() + "DiscordFarbig=0\r\n");
    form->DiscordCopyClick();
    QCOMPARE(Clipboard(), LongPostParts()[0]);
    QVERIFY(ui_.errors.isEmpty());
  }

  // Two windows at once: each writes only what it changed, so neither undoes the other's switch
  // or template; a switch a window changes itself is written, also back over the other's.
  void twoWindowsKeepEachOthersChoices() {
    auto a = Start("\xa7Zeit\xa7");
    auto b = Restart();
    WriteBytes(files_->work.filePath(QStringLiteral("zwei.tpl")), "\xa7""Datum\xa7");
    a->SetHideCoords(true);
    b->Discord->SetColoured(true, b.get());
    QCOMPARE(ReadBytes(Ini()), StartIni() + "OhneKoordinaten=1\r\nDiscordFarbig=1\r\n");
    ui_.openAnswers.enqueue(files_->work.filePath(QStringLiteral("zwei.tpl")));
    a->LMDButton8Click();
    a->LMDButton6Click();
    b->LMDButton6Click();
    const inirec saved = LoadSettingsFromBytes(ReadBytes(Ini()).toStdString());
    QVERIFY(saved.HideCoords);
    QVERIFY(saved.DiscordColoured);
    QCOMPARE(Q(TemplateFileName(saved.Template)), QStringLiteral("zwei.tpl"));

    // Started again, one window switches back what the other had set: its own change counts.
    auto c = Restart();
    auto d = Restart();
    c->SetHideCoords(false);
    d->Discord->SetColoured(false, d.get());
    const inirec switched = LoadSettingsFromBytes(ReadBytes(Ini()).toStdString());
    QVERIFY(!switched.HideCoords);
    QVERIFY(!switched.DiscordColoured);
    QVERIFY(ui_.errors.isEmpty());
  }

  // "Koordinaten verbergen" remakes the post in the area at once; with a template there it holds
  // from the next run on; also after a restart.
  void coordinatesHiddenAtOnce() {
    auto form = Start("\xa7Startrunde\xa7\r\n\xa7" "Endrunde\xa7");
    const QString templ = Q(AreaText(*form->Memo2));
    auto run = [&] {
      SetAreaText(*form->Memo2, templ.toStdU32String());
      SetAreaText(*form->Memo1, LanguageReport("de").toStdU32String());
      form->LMDButton1Click();
      return Clipboard();
    };
    // The listings' header lines, "Angreifer Nachtfalke ([3:214:8])" while coordinates show.
    auto headers = [](const QString& post) {
      QStringList lines;
      for (const QString& line : post.split(u'\n')) {
        if (line.startsWith(QStringLiteral("Angreifer ")) || line.startsWith(QStringLiteral("Verteidiger "))) {
          lines << line;
        }
      }
      return lines;
    };
    const QString shown = run();
    QStringList bare;
    for (const QString& line : headers(shown)) {
      QVERIFY2(line.endsWith(u')') && line.contains(QStringLiteral(" ([")), qPrintable(line));
      bare << line.left(line.indexOf(QStringLiteral(" ([")));
    }
    QCOMPARE(bare.size(), 4);

    // Ticked while the area holds the post: the post is made anew at once, and copied.
    UseContextMenu(*form->Memo2, kHideCoordsEntry);
    QVERIFY(form->Settings.HideCoords);
    QCOMPARE(form->Note->text(), kNoteCoordsHiddenNow);
    QCOMPARE(ReadBytes(Ini()), StartIni() + "OhneKoordinaten=1\r\n");
    const QString remade = Clipboard();
    QCOMPARE(Q(AreaText(*form->Memo2)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), remade);
    const QString hidden = run();
    QCOMPARE(remade, hidden);
    QCOMPARE(headers(hidden), bare);
    QVERIFY(!hidden.contains(QStringLiteral("([")));

    form->close();
    form.reset();
    form = Restart();
    QVERIFY(UseContextMenu(*form->Memo1).contains(kHideCoordsEntry + QStringLiteral(" ✓")));
    QCOMPARE(run(), hidden);

    // Switched off with a template in the area: the next run follows.
    SetAreaText(*form->Memo2, templ.toStdU32String());
    UseContextMenu(*form->Memo1, kHideCoordsEntry);
    QCOMPARE(form->Note->text(), kNoteCoordsShown);
    QCOMPARE(Clipboard(), hidden);
    QCOMPARE(ReadBytes(Ini()), StartIni() + "OhneKoordinaten=0\r\n");
    QCOMPARE(run(), shown);
    QVERIFY(ui_.errors.isEmpty());
  }

  // A report's language brings its template, without a keystroke, and says so; the template
  // chosen for a language is remembered; an edited template is kept; one switch turns it off.
  void templatesFollowTheLanguage() {
    auto form = Start("DE \xa7Zeit\xa7");
    WriteBytes(files_->work.filePath(QStringLiteral("english.tpl")), "EN \xa7Zeit\xa7");
    WriteBytes(files_->work.filePath(QStringLiteral("mine.tpl")), "MINE \xa7Zeit\xa7");
    auto run = [&](const char* language) {
      RunWith(*form, LanguageReport(language));
      return Clipboard().section(u' ', 0, 0);
    };
    const QString english = QStringLiteral("Vorlage english.tpl für den englischen Bericht");
    QCOMPARE(run("en"), QStringLiteral("EN"));
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("english.tpl"));
    QVERIFY2(form->Note->text().contains(english), qPrintable(form->Note->text()));
    QCOMPARE(form->Note->kind(), TNote::Kind::Info);
    // German's template is written before another takes its place.
    QCOMPARE(ReadBytes(Ini()), StartIni() + "[Vorlagen]\r\nde=angriff.tpl\r\n");
    QCOMPARE(run("en"), QStringLiteral("EN"));
    QVERIFY(!form->Note->text().contains(english));

    QCOMPARE(run("de"), QStringLiteral("DE"));
    QVERIFY(form->Note->text().contains(QStringLiteral("Vorlage angriff.tpl für den deutschen Bericht")));

    // Chosen while an English report is in the area: English reports get it from now on.
    SetAreaText(*form->Memo1, LanguageReport("en").toStdU32String());
    ui_.openAnswers.enqueue(files_->work.filePath(QStringLiteral("mine.tpl")));
    form->LMDButton8Click();
    QCOMPARE(run("en"), QStringLiteral("MINE"));
    QCOMPARE(run("de"), QStringLiteral("DE"));
    QCOMPARE(run("en"), QStringLiteral("MINE"));
    QVERIFY2(ReadBytes(Ini()).contains("[Vorlagen]\r\nde=angriff.tpl\r\nen=mine.tpl\r\n"), ReadBytes(Ini()).constData());

    // An edited template is never thrown away for it.
    form->NextReportClick();
    SetAreaText(*form->Memo2, U"GEÄNDERT §Zeit§");
    QCOMPARE(run("de"), QStringLiteral("GEÄNDERT"));
    QCOMPARE(form->Note->kind(), TNote::Kind::Warning);
    QVERIFY2(form->Note->text().contains(
                 kNoteTemplateKept.arg(QStringLiteral("Vorlage angriff.tpl für den deutschen Bericht"))),
             qPrintable(form->Note->text()));

    // Off: the template stays whatever the language; kept for the next start.
    form->NextReportClick();
    SetAreaText(*form->Memo2, U"MINE §Zeit§");
    UseContextMenu(*form->Memo1, kFollowLanguageEntry);
    QCOMPARE(run("de"), QStringLiteral("MINE"));
    QVERIFY(ReadBytes(Ini()).contains("en=mine.tpl\r\nNachSprache=0\r\n"));
    form->close();
    form.reset();
    form = Restart();
    QVERIFY(UseContextMenu(*form->Memo1).contains(kFollowLanguageEntry));
    QVERIFY(ui_.errors.isEmpty());
  }

  // A switch that cannot be kept says so, and holds for this session all the same.
  void aSwitchThatCannotBeKeptIsReported() {
    QVERIFY(QDir().mkpath(Ini()));  // a folder where the settings file should be
    auto form = Restart();
    const qsizetype before = ui_.errors.size();  // the start-up finds no template either
    UseContextMenu(*form->Memo1, kHideCoordsEntry);
    UseContextMenu(*form->Memo1, kDiscordColouredEntry);
    QCOMPARE(ui_.errors.size(), before + 2);
    for (const FakeUi::Shown& e : ui_.errors.mid(before)) {
      QCOMPARE(e.message, QStringLiteral("In %1 kann nicht geschrieben werden. Ist ein Verzeichnis.").arg(Ini()));
    }
    QVERIFY(form->Settings.HideCoords && form->Settings.DiscordColoured);
    QVERIFY(QFileInfo(Ini()).isDir());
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

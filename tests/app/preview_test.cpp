// The preview window: how it is opened, that it follows the template area, and where its place
// is kept (and that a user who never opens it finds the settings file untouched).

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/areatext.h"
#include "app/discordcopy.h"
#include "app/note.h"
#include "app/preview.h"
#include "app/zindral.h"
#include "context_menu.h"
#include "fake_ui.h"
#include "test_files.h"

using namespace zindral;

class PreviewTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> exeDir_;
  FakeUi ui_;

  QString Ini() const { return exeDir_->filePath(QStringLiteral("zindral.ini")); }

  std::unique_ptr<TForm1> Start(const QByteArray& templ) {
    WriteBytes(exeDir_->filePath(QStringLiteral("vorlage.tpl")), templ);
    auto form = std::make_unique<TForm1>(ui_, PlacesOf(exeDir_->path()));
    form->show();
    return form;
  }

  // The settings of a user of the design alone: colours, template, width.
  QByteArray DesignIni() const {
    return "[Kreuzer]\r\ncolor=#C49A1C\r\n[Options]\r\nTemplate=" +
           exeDir_->filePath(QStringLiteral("vorlage.tpl")).toUtf8() + "\r\nShow=1\r\n";
  }

  // The colour of the first character of the preview's text.
  static QColor FirstColour(const QTextBrowser& view) {
    const QTextBlock block = view.document()->firstBlock();
    return block.begin().fragment().charFormat().foreground().color();
  }

 private slots:
  void init() {
    exeDir_ = std::make_unique<QTemporaryDir>();
    ui_ = FakeUi();
  }

  void f5OpensAWindowOfItsOwnThatFollowsTheTemplate() {
    WriteBytes(Ini(), DesignIni());
    auto form = Start("[b]Kampf[/b] <b>kein Tag</b>");
    QVERIFY(form->Preview->Window() == nullptr);  // nothing made before it is asked for

    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->Memo1, Qt::Key_F5);
    QWidget* window = form->Preview->Window();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QCOMPARE(window->windowTitle(), QStringLiteral("Zindral - Vorschau"));
    QTextBrowser* view = form->Preview->Browser();
    QCOMPARE(view->toPlainText(), QStringLiteral("Kampf <b>kein Tag</b>"));
    QCOMPARE(view->document()->firstBlock().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    // Beside the main window, on its right, as far as the screen has room; wholly on it.
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QCOMPARE(frame.top(), form->frameGeometry().top());
    QCOMPARE(frame.left(), std::min(form->frameGeometry().right() + 9, screen.right() + 1 - frame.width()));
    QVERIFY(screen.contains(frame));

    // Every change of the template area shows.
    SetAreaText(*form->Memo2, U"[color=#C0392B]rot[/color]\r\n[quote=Tarvok]x[/quote]");
    QTRY_VERIFY(view->toPlainText().startsWith(QStringLiteral("rot\n")));
    QCOMPARE(FirstColour(*view), QColor(0xC0, 0x39, 0x2B));
    QVERIFY(view->toPlainText().contains(QStringLiteral("Tarvok schrieb:")));

    // After a run the area holds the post, and so does the preview.
    SetAreaText(*form->Memo1,
                U"Kampf um 11-25 14:39:26\r\nAngreifer Alpha (1:2:3)\r\nTyp\tKl.Trans\r\nAnz.\t10\r\n"
                U"Bewaff.\t5\r\nVerteidiger Beta (4:5:6)\r\nDie angreifende Flotte schießt.\r\n"
                U"Der Angreifer hat die Schlacht gewonnen!\r\n");
    SetAreaText(*form->Memo2, U"[i]§Angreifer_Namen§ gegen §Verteidiger_Namen§[/i]");
    form->LMDButton1Click();
    QTRY_COMPARE(view->toPlainText(), QStringLiteral("Alpha gegen Beta"));

    // Closed, it stays out of the way: no rendering while hidden, the same window next time.
    window->close();
    QVERIFY(!window->isVisible());
    SetAreaText(*form->Memo2, U"neu");
    QTest::qWait(150);
    QCOMPARE(view->toPlainText(), QStringLiteral("Alpha gegen Beta"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->Memo2, Qt::Key_F5);
    QCOMPARE(form->Preview->Window(), window);
    QCOMPARE(view->toPlainText(), QStringLiteral("neu"));
  }

  void contextMenusOfBothAreasOfferIt() {
    for (const bool templateArea : {false, true}) {
      auto form = Start("x");
      TMemo* area = templateArea ? form->Memo2 : form->Memo1;
      QStringList entries;
      QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* a : menu->actions()) {
          if (!a->isSeparator()) entries << a->text().section(QLatin1Char('\t'), 0, 0);
        }
        for (QAction* a : menu->actions()) {
          if (a->text() == QStringLiteral("Vorschau")) {
            QCOMPARE(a->shortcut(), QKeySequence(Qt::Key_F5));
            a->trigger();
          }
        }
        menu->close();
      });
      emit area->customContextMenuRequested(QPoint(10, 10));
      QVERIFY2(entries.size() > 3, qPrintable(entries.join(u'|')));  // the area's own entries stay
      QCOMPARE(entries.last(), QStringLiteral("Vorschau"));
      QVERIFY(form->Preview->Window() && form->Preview->Window()->isVisible());
    }
  }

  // The post for Discord from the preview as well: its menu and Ctrl+Shift+D, the note where
  // the user is looking.
  void copiesForDiscordWithANoteOfItsOwn() {
    WriteBytes(Ini(), DesignIni());
    auto form = Start("[b]Kampf[/b] [color=red]rot[/color]");
    form->Preview->Open();
    QWidget* window = form->Preview->Window();
    QTextBrowser* view = form->Preview->Browser();
    QStringList entries = UseContextMenu(*view, kDiscordEntry);
    QVERIFY2(entries.size() > 2, qPrintable(entries.join(u'|')));  // the view's own entries stay
    QCOMPARE(entries.mid(entries.size() - 2), QStringList({kDiscordEntry, kDiscordColouredEntry}));
    TNote* note = form->Preview->Note();
    QCOMPARE(note->text(), kWarnDiscordNoPost);  // no run yet
    QVERIFY(note->isVisible());
    QVERIFY(!form->Note->isVisible());

    SetAreaText(*form->Memo1, U"Angreifer Alpha (1:2:3)\r\nVerteidiger Beta (4:5:6)\r\nDie angreifende Flotte\r\n");
    form->LMDButton1Click();
    QGuiApplication::clipboard()->clear();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("**Kampf** rot"));
    QCOMPARE(note->text(), kNoteDiscordCopied);
    QVERIFY(QRect(QPoint(0, 0), window->size()).contains(note->geometry()));

    UseContextMenu(*view, kDiscordColouredEntry);
    QVERIFY(UseContextMenu(*view, kDiscordEntry).contains(kDiscordColouredEntry + QStringLiteral(" ✓")));
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("```ansi\n")));
    QVERIFY(ui_.errors.isEmpty());
  }

  void aDesignOnlyUsersFileIsLeftAlone() {
    WriteBytes(Ini(), DesignIni());
    {
      auto form = Start("x");
      form->LMDButton1Click();
      form->close();
    }
    QCOMPARE(ReadBytes(Ini()), DesignIni());
    auto form = Start("x");
    form->LMDButton6Click();  // Beenden writes the design's values, and no more
    QVERIFY(!ReadBytes(Ini()).contains("Vorschau"));
    QCOMPARE(ReadBytes(Ini()), DesignIni());
  }

  void itsPlaceIsKeptInASectionOfItsOwn() {
    WriteBytes(Ini(), DesignIni());
    {
      auto form = Start("x");
      form->Preview->Open();
      QWidget* window = form->Preview->Window();
      window->resize(300, 200);
      window->move(40, 50);
      window->close();
      QCOMPARE(ReadBytes(Ini()),
               DesignIni() + "[Vorschau]\r\nLeft=40\r\nTop=50\r\nWidth=300\r\nHeight=200\r\n");
      // Open when the main window closes: kept as well.
      form->Preview->Open();
      window->move(60, 70);
      form->close();
    }
    QVERIFY(ReadBytes(Ini()).endsWith("[Vorschau]\r\nLeft=60\r\nTop=70\r\nWidth=300\r\nHeight=200\r\n"));

    auto form = Start("x");
    form->Preview->Open();
    QCOMPARE(form->Preview->Window()->frameGeometry().topLeft(), QPoint(60, 70));
    QCOMPARE(form->Preview->Window()->size(), QSize(300, 200));
  }

  void aPlaceOffTheScreenIsMovedOntoIt() {
    WriteBytes(Ini(), DesignIni() + "[Vorschau]\r\nLeft=9000\r\nTop=-9000\r\nWidth=300\r\nHeight=200\r\n");
    auto form = Start("x");
    form->Preview->Open();
    const QRect screen = form->Preview->Window()->screen()->availableGeometry();
    QVERIFY2(screen.contains(form->Preview->Window()->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(form->Preview->Window()->x()).arg(form->Preview->Window()->y())));
  }

  void aPlaceThatCannotBeKeptIsReported() {
    QVERIFY(QDir().mkpath(Ini()));  // a folder where the settings file should be
    auto form = Start("x");
    const qsizetype before = ui_.errors.size();  // the start-up finds no template either
    form->Preview->Open();
    form->Preview->Window()->close();
    QCOMPARE(ui_.errors.size(), before + 1);
    QVERIFY2(ui_.errors.last().message.contains(Ini()), qPrintable(ui_.errors.last().message));
  }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"

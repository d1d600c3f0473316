// The preview window: how it is opened, that it follows the template area, how it shows the
// post (board, boxes, spoilers, centring), its keys, and where its place and board are kept
// (and that a user who never opens it finds the settings file untouched).

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>

#include "app/areatext.h"
#include "app/discordcopy.h"
#include "app/placement.h"
#include "app/previewhtml.h"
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

  // The post as the preview's text, without the empty blocks around the post's frame.
  static QString Shown(const QTextBrowser& view) { return view.toPlainText().trimmed(); }

  // The first block that holds text: the post's first line inside its frame.
  static QTextBlock FirstLine(const QTextBrowser& view) {
    QTextBlock block = view.document()->firstBlock();
    while (block.isValid() && block.text().isEmpty()) block = block.next();
    return block;
  }

  // The colour of the first character of the preview's text.
  static QColor FirstColour(const QTextBrowser& view) {
    return FirstLine(view).begin().fragment().charFormat().foreground().color();
  }

  // Whether the block holding just text is centred; nothing when there is no such block.
  static std::optional<bool> Centred(const QTextBrowser& view, const QString& text) {
    for (QTextBlock b = view.document()->firstBlock(); b.isValid(); b = b.next()) {
      if (b.text().remove(QChar::LineSeparator) == text) return (b.blockFormat().alignment() & Qt::AlignHCenter) != 0;
    }
    return std::nullopt;
  }

  // Clicks the link whose text starts with the title, as the user would.
  static void ClickTitle(QTextBrowser& view, const QString& title) {
    const int at = view.toPlainText().indexOf(title);
    QVERIFY2(at >= 0, qPrintable(view.toPlainText()));
    QTextCursor cursor(view.document());
    cursor.setPosition(at + 1);
    const QPoint point = view.cursorRect(cursor).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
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
    QCOMPARE(Shown(*view), QStringLiteral("Kampf <b>kein Tag</b>"));
    QCOMPARE(FirstLine(*view).begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    // The keyboard stays in the main window.
    QCOMPARE(QApplication::activeWindow(), form.get());
    QCOMPARE(QApplication::focusWidget(), form->Memo1);
    // Beside or under the main window, never over it; wholly on the screen.
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY(!OuterFrame(*window).intersects(OuterFrame(*form)));
    QVERIFY(screen.contains(OuterFrame(*window)));

    // Every change of the template area shows.
    SetAreaText(*form->Memo2, U"[color=#C0392B]rot[/color]\r\n[quote=Tarvok]x[/quote]");
    QTRY_VERIFY(Shown(*view).startsWith(QStringLiteral("rot\n")));
    QCOMPARE(FirstColour(*view), QColor(0xC0, 0x39, 0x2B));
    QVERIFY(view->toPlainText().contains(QStringLiteral("Tarvok schrieb:")));

    // After a run the area holds the post, and so does the preview.
    SetAreaText(*form->Memo1,
                U"Kampf um 11-25 14:39:26\r\nAngreifer Alpha (1:2:3)\r\nTyp\tKl.Trans\r\nAnz.\t10\r\n"
                U"Bewaff.\t5\r\nVerteidiger Beta (4:5:6)\r\nDie angreifende Flotte schießt.\r\n"
                U"Der Angreifer hat die Schlacht gewonnen!\r\n");
    SetAreaText(*form->Memo2, U"[i]§Angreifer_Namen§ gegen §Verteidiger_Namen§[/i]");
    form->LMDButton1Click();
    QTRY_COMPARE(Shown(*view), QStringLiteral("Alpha gegen Beta"));

    // Closed, it stays out of the way: no rendering while hidden, the same window next time.
    window->close();
    QVERIFY(!window->isVisible());
    SetAreaText(*form->Memo2, U"neu");
    QTest::qWait(150);
    QCOMPARE(Shown(*view), QStringLiteral("Alpha gegen Beta"));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Memo2->setFocus();
    QTest::keyClick(form->Memo2, Qt::Key_F5);
    QCOMPARE(form->Preview->Window(), window);
    QCOMPARE(Shown(*view), QStringLiteral("neu"));
    QCOMPARE(QApplication::focusWidget(), form->Memo2);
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
    QCOMPARE(entries.mid(entries.size() - 3),
             QStringList({kDiscordEntry, kDiscordColouredEntry, kLightBoardEntry}));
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
    // Narrow: there is room for the preview left of the main window.
    WriteBytes(Ini(), DesignIni().replace("Show=1", "Show=0"));
    {
      auto form = Start("x");
      form->Preview->Open();
      QWidget* window = form->Preview->Window();
      // Left of the main window, clear of it.
      window->resize(316, 180);
      window->move(5, 20);
      window->close();
      QCOMPARE(ReadBytes(Ini()), DesignIni().replace("Show=1", "Show=0") +
                                      "[Vorschau]\r\nLeft=5\r\nTop=20\r\nWidth=316\r\nHeight=180\r\n");
      // Open when the main window closes: kept as well.
      form->Preview->Open();
      window->move(8, 15);
      form->close();
    }
    QVERIFY2(ReadBytes(Ini()).endsWith("[Vorschau]\r\nLeft=8\r\nTop=15\r\nWidth=316\r\nHeight=180\r\n"),
             ReadBytes(Ini()).constData());

    auto form = Start("x");
    form->Preview->Open();
    QCOMPARE(form->Preview->Window()->frameGeometry().topLeft(), QPoint(8, 15));
    QCOMPARE(form->Preview->Window()->size(), QSize(316, 180));
  }

  // A place kept on a bigger screen, or a size below the least one, never brings the preview up
  // too small to read: it is placed anew, at least 320 x 200 with its frame, and kept so.
  void itNeverOpensBelowItsLeastSize() {
    const QByteArray places[] = {"Left=1157\r\nTop=174\r\nWidth=1200\r\nHeight=700",
                                 "Left=600\r\nTop=100\r\nWidth=195\r\nHeight=451",
                                 "Left=0\r\nTop=0\r\nWidth=60\r\nHeight=60"};
    for (const QByteArray& place : places) {
      WriteBytes(Ini(), DesignIni() + "[Vorschau]\r\n" + place + "\r\n");
      auto form = Start("x");
      form->Preview->Open();
      QWidget* window = form->Preview->Window();
      const QRect frame = OuterFrame(*window);
      // The least size is the outer one; the window keeps its client part at least that less
      // the frame a window system usually draws.
      QVERIFY2(window->size().expandedTo(window->minimumSize()) == window->size() && frame.width() >= 318 &&
                   frame.height() >= 175,
               qPrintable(QStringLiteral("%1 x %2 at %3,%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y())));
      QVERIFY2(window->screen()->availableGeometry().contains(frame), place.constData());
      window->resize(100, 100);  // as far as the user can drag it
      QCOMPARE(window->size(), window->minimumSize());
      QCOMPARE(window->minimumSize(), QSize(320, 200).shrunkBy(kAssumedFrame));
      window->close();
      QVERIFY(!ReadBytes(Ini()).contains("Width=100"));
    }
  }

  // A kept place that the main window now covers (or the preview would cover it) is given up
  // for one beside it; the size is kept as far as the screen has room.
  void aPlaceOverTheMainWindowIsGivenUp() {
    WriteBytes(Ini(), DesignIni() + "[Vorschau]\r\nLeft=400\r\nTop=200\r\nWidth=300\r\nHeight=150\r\n");
    auto form = Start("x");
    form->Preview->Open();
    QWidget* window = form->Preview->Window();
    QVERIFY(!OuterFrame(*window).intersects(OuterFrame(*form)));
    QVERIFY(window->screen()->availableGeometry().contains(OuterFrame(*window)));
    // Moved onto it later, the preview steps aside again.
    form->move(window->pos());
    QTRY_VERIFY(!OuterFrame(*window).intersects(OuterFrame(*form)));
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

  // A dark board by default, a light one from the context menu, remembered in [Vorschau].
  // A crafted name of megabytes is cut as on the --html page: the preview stays quick.
  void longWordsAreCut() {
    const Text html = PreviewHtml(Text(400000, U'x') + U" tail", Board::Dark, {}).toStdU32String();
    QVERIFY(html.size() < 2000);
    QVERIFY(html.find(Text(200, U'x') + U"… tail") != Text::npos);
  }

  void showsADarkBoardOrALightOne() {
    WriteBytes(Ini(), DesignIni());
    {
      auto form = Start("[color=#C49A1C]Kreuzer[/color] Text");
      form->Preview->Open();
      QTextBrowser* view = form->Preview->Browser();
      auto colours = [&] {
        const QTextFrameFormat page = view->document()->rootFrame()->frameFormat();
        QTextCursor inPost(view->document());
        inPost.setPosition(Shown(*view).isEmpty() ? 0 : view->toPlainText().indexOf(u'T'));
        const QTextTable* post = inPost.currentTable();
        return QStringList{page.background().color().name(),
                           post ? post->format().background().color().name() : QString(),
                           view->document()->firstBlock().charFormat().foreground().color().name()};
      };
      QCOMPARE(form->Preview->CurrentBoard(), Board::Dark);
      QCOMPARE(colours().mid(0, 2), QStringList({QStringLiteral("#18191a"), QStringLiteral("#242526")}));
      QCOMPARE(FirstColour(*view), QColor(0xC4, 0x9A, 0x1C));  // the post's colours as they are
      // The text without a colour of its own in the board's text colour.
      QTextCursor text(view->document());
      text.setPosition(view->toPlainText().indexOf(QStringLiteral("Text")) + 1);
      QCOMPARE(text.charFormat().foreground().color(), QColor(0xe4, 0xe6, 0xeb));

      QCOMPARE(UseContextMenu(*view, kLightBoardEntry).last(), kLightBoardEntry);
      QCOMPARE(form->Preview->CurrentBoard(), Board::Light);
      QCOMPARE(colours().mid(0, 2), QStringList({QStringLiteral("#e9ebee"), QStringLiteral("#ffffff")}));
      text = QTextCursor(view->document());
      text.setPosition(view->toPlainText().indexOf(QStringLiteral("Text")) + 1);
      QCOMPARE(text.charFormat().foreground().color(), QColor(0x1d, 0x21, 0x29));
      QVERIFY(UseContextMenu(*view).contains(kLightBoardEntry + QStringLiteral(" ✓")));
      QCOMPARE(ReadBytes(Ini()), DesignIni() + "[Vorschau]\r\nHell=1\r\n");
    }
    auto form = Start("x");
    form->Preview->Open();
    QCOMPARE(form->Preview->CurrentBoard(), Board::Light);
    UseContextMenu(*form->Preview->Browser(), kLightBoardEntry);
    QCOMPARE(form->Preview->CurrentBoard(), Board::Dark);
    QVERIFY(ReadBytes(Ini()).contains("[Vorschau]\r\nHell=0\r\n"));
  }

  // Quotes and spoilers are boxes with the title in a row of its own; a spoiler shows its
  // title alone until it is clicked; centring is a block of its own, the next line is not.
  void quotesSpoilersAndCentringAsTheBoardShowsThem() {
    auto form = Start("");
    form->Preview->Open();
    QTextBrowser* view = form->Preview->Browser();
    SetAreaText(*form->Memo2,
                U"[quote=Tarvok]Angriff[/quote]\r\n[center]Mitte[/center]\r\nDanach\r\n"
                U"[spoiler=Flotten]Kreuzer 10\r\n[spoiler]innen[/spoiler][/spoiler]\r\n"
                U"[b][spoiler]quer[/b] weiter[/spoiler]");
    QTRY_VERIFY(Shown(*view).startsWith(QStringLiteral("Tarvok schrieb:")));

    // The quote: title and content in rows of their own.
    QTextCursor cursor(view->document());
    cursor.setPosition(view->toPlainText().indexOf(QStringLiteral("Tarvok")));
    const QTextTable* quote = cursor.currentTable();
    QVERIFY(quote != nullptr);
    QCOMPARE(quote->rows(), 2);
    auto cellText = [](const QTextTable* t, int row) {
      QTextCursor c = t->cellAt(row, 0).firstCursorPosition();
      c.setPosition(t->cellAt(row, 0).lastCursorPosition().position(), QTextCursor::KeepAnchor);
      return c.selectedText();
    };
    QCOMPARE(cellText(quote, 0), QStringLiteral("Tarvok schrieb:"));
    QCOMPARE(cellText(quote, 1), QStringLiteral("Angriff"));

    QCOMPARE(Centred(*view, QStringLiteral("Mitte")), std::optional<bool>(true));
    QCOMPARE(Centred(*view, QStringLiteral("Danach")), std::optional<bool>(false));

    // Closed: the titles only; a spoiler closed across [b] and opened again is the same one.
    QVERIFY(!Shown(*view).contains(QStringLiteral("Kreuzer")));
    QVERIFY(!Shown(*view).contains(QStringLiteral("quer")));
    QVERIFY(Shown(*view).contains(QStringLiteral("\u25B8 Flotten")));
    ClickTitle(*view, QStringLiteral("\u25B8 Flotten"));
    QVERIFY2(Shown(*view).contains(QStringLiteral("\u25BE Flotten\nKreuzer 10")), qPrintable(Shown(*view)));
    QVERIFY(!Shown(*view).contains(QStringLiteral("innen")));  // the inner one stays closed
    ClickTitle(*view, QStringLiteral("\u25B8 Spoiler"));
    QVERIFY(Shown(*view).contains(QStringLiteral("innen")));
    QVERIFY(!Shown(*view).contains(QStringLiteral("quer")));
    // The one that was cut in two: both halves open together.
    const int cut = view->toPlainText().lastIndexOf(QStringLiteral("\u25B8 Spoiler"));
    QTextCursor at(view->document());
    at.setPosition(cut + 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(at).center());
    QVERIFY2(Shown(*view).contains(QStringLiteral("quer")) && Shown(*view).contains(QStringLiteral("weiter")),
             qPrintable(Shown(*view)));
    // Editing keeps open what is open.
    SetAreaText(*form->Memo2, AreaText(*form->Memo2) + U" Ende");
    QTRY_VERIFY(Shown(*view).endsWith(QStringLiteral("Ende")));
    QVERIFY(Shown(*view).contains(QStringLiteral("Kreuzer 10")));
    // Closed again by its title.
    ClickTitle(*view, QStringLiteral("\u25BE Flotten"));
    QVERIFY(!Shown(*view).contains(QStringLiteral("Kreuzer 10")));
  }

  // The keys of the preview: Ctrl+Return runs, F5 goes back, Esc closes, Ctrl+Q quits as
  // "Beenden" does.
  void itsKeys() {
    WriteBytes(Ini(), DesignIni());
    auto form = Start("[b]§Angreifer_Namen§[/b]");
    SetAreaText(*form->Memo1,
                U"Kampf um 11-25 14:39:26\r\nAngreifer Alpha (1:2:3)\r\nTyp\tKl.Trans\r\nAnz.\t10\r\n"
                U"Bewaff.\t5\r\nVerteidiger Beta (4:5:6)\r\nDie angreifende Flotte schießt.\r\n"
                U"Der Angreifer hat die Schlacht gewonnen!\r\n");
    form->Preview->Open();
    QWidget* window = form->Preview->Window();
    QTextBrowser* view = form->Preview->Browser();
    auto inPreview = [&] {
      window->activateWindow();
      QTRY_COMPARE(QApplication::activeWindow(), window);
      view->setFocus();
    };
    inPreview();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("[b]Alpha[/b]"));
    QTRY_COMPARE(Shown(*view), QStringLiteral("Alpha"));

    QTest::keyClick(view, Qt::Key_F5);
    QTRY_COMPARE(QApplication::activeWindow(), form.get());
    QVERIFY(window->isVisible());

    inPreview();
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(form->isVisible());

    form->Preview->Open();
    inPreview();
    WriteBytes(Ini(), "[Options]\r\nShow=0\r\n");
    QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form->isVisible());
    QVERIFY(ReadBytes(Ini()).contains("Show=1"));  // saved as "Beenden" saves
    QVERIFY(ui_.errors.isEmpty());
  }

  // Where the preview goes beside the main window (outer frames throughout).
  void placeBesideTakesTheFirstSideWithRoom_data() {
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<std::optional<QRect>>("expected");
    QTest::newRow("right, top beside the window's")
        << QRect(100, 100, 400, 300) << QRect(0, 0, 1920, 1080)
        << std::optional<QRect>(QRect(508, 100, 520, 480));
    QTest::newRow("right, held up from the screen's bottom")
        << QRect(100, 900, 400, 100) << QRect(0, 0, 1920, 1080)
        << std::optional<QRect>(QRect(508, 600, 520, 480));
    QTest::newRow("below, where the right has no room")
        << QRect(1000, 0, 900, 300) << QRect(0, 0, 1920, 1080)
        << std::optional<QRect>(QRect(1000, 308, 520, 480));
    QTest::newRow("the largest shrunk side: left")
        << QRect(334, 174, 815, 349) << QRect(0, 0, 1366, 768)
        << std::optional<QRect>(QRect(0, 174, 326, 480));
    QTest::newRow("no side has room enough")
        << QRect(209, 174, 815, 349) << QRect(0, 0, 1024, 600) << std::optional<QRect>();
    QTest::newRow("a screen left of the primary one")
        << QRect(-1900, 100, 400, 300) << QRect(-1920, 0, 1920, 1080)
        << std::optional<QRect>(QRect(-1492, 100, 520, 480));
  }

  void placeBesideTakesTheFirstSideWithRoom() {
    QFETCH(QRect, main);
    QFETCH(QRect, area);
    QFETCH(std::optional<QRect>, expected);
    const std::optional<QRect> at = PlaceBeside(main, area, QSize(520, 480), QSize(320, 200), 8);
    QCOMPARE(at, expected);
    if (at) {
      QVERIFY(!at->intersects(main));
      QVERIFY(area.contains(*at));
    }
  }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"

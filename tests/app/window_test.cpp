// The main window driven as a user would: start-up, the commands, the files it reads and writes.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include <sys/stat.h>

#include "app/areatext.h"
#include "app/zindral.h"
#include "context_menu.h"
#include "fake_ui.h"
#include "test_files.h"
#include "settings/settings.h"

using namespace zindral;

namespace {

// Each literal is read as UTF-8 and followed by CR LF, the last one included; {"a", "b"} gives
// "a\r\nb\r\n", the form the text areas read back.
QString Lines(std::initializer_list<const char*> lines) {
  QString out;
  for (const char* line : lines) out += QString::fromUtf8(line) + QStringLiteral("\r\n");
  return out;
}

// A small report: two rounds, the attacker wins.
const QString kReport = Lines({
    "Kampf um 11-25 14:39:26",
    "Angreifer Alpha (1:2:3)",
    "Typ\tKl.Trans",
    "Anz.\t10",
    "Bewaff.\t5",
    "Verteidiger Beta (4:5:6)",
    "Typ\tRak.",
    "Anz.\t3",
    "Bewaff.\t80",
    "Die angreifende Flotte schießt auf den Verteidiger.",
    "Angreifer Alpha (1:2:3)",
    "Typ\tKl.Trans",
    "Anz.\t10",
    "Bewaff.\t5",
    "Verteidiger Beta (4:5:6)",
    "Vernichtet",
    "Der Angreifer hat die Schlacht gewonnen!",
});

// Line 10 is dropped and the banner stands between the rounds.
const QString kCondensed = Lines({
    "Kampf um 11-25 14:39:26",
    "Angreifer Alpha (1:2:3)",
    "Typ\tKl.Trans",
    "Anz.\t10",
    "Bewaff.\t5",
    "Verteidiger Beta (4:5:6)",
    "Typ\tRak.",
    "Anz.\t3",
    "Bewaff.\t80",
    "=== Knall Bumm Peng ===",
    "",
    "Angreifer Alpha (1:2:3)",
    "Typ\tKl.Trans",
    "Anz.\t10",
    "Bewaff.\t5",
    "Verteidiger Beta (4:5:6)",
    "Vernichtet",
    "Der Angreifer hat die Schlacht gewonnen!",
});

// Turns each CR LF into a lone LF. The clipboard is expected to hold LF line breaks while the
// areas read back with CR LF, so a post is compared through this. The argument is taken by value
// because replace works in place.
QString Newlines(QString crlf) { return crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

// Each test slot gets new temporary folders and a cleared ui_ through init and cleanup. Tests
// start a form, drive it by clicks or by calling the click handlers, and then check the areas, the
// clipboard, the files and what ui_ recorded.
class WindowTest : public QObject {
  Q_OBJECT

  std::optional<ProgramFolders> files_;  // work is the current directory
  // A third folder, neither the program's nor the current one, for templates that lie elsewhere.
  // It is replaced in init, so each slot finds it empty.
  std::unique_ptr<QTemporaryDir> otherDir_;
  // Records errors, message dialogs and file-dialog requests, and serves answers queued in
  // openAnswers, saveAnswers and askAnswers. A test must enqueue the answer before the click that
  // asks for it.
  FakeUi ui_;

  // Valid only between init and cleanup, because files_ is empty outside them.
  QString Ini() const { return files_->Ini(); }
  // The working folder is the current directory, so a bare template name in the settings is found
  // here.
  QString Work(const QString& name) const { return files_->work.filePath(name); }
  QString Other(const QString& name) const { return otherDir_->filePath(name); }

  // An empty ini means zindral.ini in the program's folder (see PlacesOf). Constructing the form
  // reads the settings and loads the template, so any start-up error is already in ui_.errors when
  // this returns.
  std::unique_ptr<TForm1> Start(const QString& ini = {}) {
    auto form = std::make_unique<TForm1>(ui_, PlacesOf(files_->exe.path(), ini));
    form->show();
    return form;
  }

  // A start with Options only and a template in the current directory.
  std::unique_ptr<TForm1> StartWith(const QByteArray& templ, int show = 1) {
    // The template goes into the working folder, not the program's folder: the settings hold a
    // bare name, and that is looked up in the current directory.
    WriteBytes(Work(QStringLiteral("angriff.tpl")), templ);
    // Show picks the width: 1 opens wide (809), while 0 and 2 open narrow (439), as
    // startUpLoadsTemplateAndWidth checks.
    WriteBytes(Ini(), "[Options]\r\nTemplate=angriff.tpl\r\nShow=" + QByteArray::number(show) +
                          "\r\n");
    return Start();
  }

 private slots:
  // Runs before every test function and every data row. emplace makes new folders and makes the
  // new working folder current.
  void init() {
    files_.emplace();
    otherDir_ = std::make_unique<QTemporaryDir>();
    // Drops every record and every unused queued answer left by the previous slot.
    ui_ = FakeUi();
  }

  // ProgramFolders restores the old current directory in its destructor body, before its
  // QTemporaryDir members are removed, so the process never stands in a deleted folder.
  void cleanup() { files_.reset(); }

  // One row per child widget: its object name, its geometry in the form's pixels and its caption.
  // A button caption uses "&&" for a literal ampersand.
  void designTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    // The name serves both as the row's tag and as the looked-up object name.
    auto row = [](const char* name, QRect r, const QString& caption) {
      QTest::newRow(name) << QString::fromLatin1(name) << r << caption;
    };
    row("LMDFill1", {0, 0, 41, 321}, QStringLiteral("Zindral"));
    row("Memo1", {48, 8, 361, 257}, QString());
    row("LMDLabel1", {48, 272, 49, 15}, QStringLiteral("Template:"));
    row("LMDLabel2", {104, 272, 305, 15}, QStringLiteral("keins"));
    row("LMDButton2", {48, 288, 49, 25}, QStringLiteral("Einfügen"));
    row("LMDButton1", {104, 288, 113, 25}, QStringLiteral("bearbeiten && kopieren"));
    row("LMDButton3", {224, 288, 41, 25}, QStringLiteral("löschen"));
    row("LMDButton5", {304, 288, 49, 25}, QStringLiteral("Über ..."));
    row("LMDButton6", {368, 288, 65, 25}, QStringLiteral("Beenden"));
    // One letter per line, so the caption reads top to bottom on a button only 17 pixels wide.
    row("LMDButton7", {416, 8, 17, 273},
        QStringLiteral("T\ne\nx\nt\nv\no\nr\nl\na\ng\ne"));
    row("Memo2", {440, 8, 361, 273}, QString());
    row("LMDButton8", {440, 288, 41, 25}, QStringLiteral("Laden"));
    row("LMDButton10", {592, 287, 41, 25}, QStringLiteral("löschen"));
    row("LMDButton9", {720, 287, 81, 25}, QStringLiteral("Speichern unter"));
  }

  // Checks that the widget is a direct child of the form with exactly the design geometry, then
  // checks by type what each kind must hold.
  void designTable() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    // No settings and no template: the design as it stands after a failed start-up load.
    auto form = Start();
    // findChild searches recursively, so the parent check on the next line is what pins the widget
    // to the form itself.
    QWidget* w = form->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QCOMPARE(w->parentWidget(), form.get());
    QCOMPARE(w->geometry(), geometry);
    QString text;
    // A widget that matches none of the four casts leaves text empty and passes only if its
    // caption column is empty too.
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      text = b->text();
      // "&&" is the only ampersand and no caption carries a mnemonic.
      QCOMPARE(text.count(QLatin1Char('&')) % 2, 0);
      // Matches an ampersand that is neither preceded nor followed by another one. In "bearbeiten
      // && kopieren" the first '&' is followed by '&' and the second is preceded by one, so
      // nothing matches.
      QVERIFY(!text.contains(QRegularExpression(QStringLiteral("(^|[^&])&[^&]"))));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      text = l->text();
      // A plain-text label never interprets its caption as markup.
      QCOMPARE(l->textFormat(), Qt::PlainText);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
      text = m->toPlainText();
      // Wrapping at the widget width, together with the horizontal bar switched off and the
      // vertical bar always on, keeps the area's line layout fixed.
      QCOMPARE(m->lineWrapMode(), QPlainTextEdit::WidgetWidth);
      QCOMPARE(m->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
      QCOMPARE(m->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
      // Tab moves focus on instead of inserting a tab, which the tab-order test relies on.
      QVERIFY(m->tabChangesFocus());
    } else if (auto* f = qobject_cast<TLMDFill*>(w)) {
      // The panel's caption and paint settings are plain fields, read directly.
      text = f->caption;
      QCOMPARE(f->colorCount, 236);
      QCOMPARE(f->captionPos, QPoint(1, 294));
      QCOMPARE(f->shadowDepth, 3);
      QVERIFY(f->captionFont.bold());
      QCOMPARE(f->captionFont.pixelSize(), 25);
    }
    QCOMPARE(text, caption);
  }

  // Walks the focus chain from Memo1 and records the direct children of the form that can take
  // focus, in the order they are reached.
  void tabOrderAndFrame() {
    auto form = Start();
    const QStringList expected = {
        QStringLiteral("Memo1"),      QStringLiteral("Memo2"),      QStringLiteral("LMDButton1"),
        QStringLiteral("LMDButton2"), QStringLiteral("LMDButton3"), QStringLiteral("LMDButton5"),
        QStringLiteral("LMDButton6"), QStringLiteral("LMDButton7"), QStringLiteral("LMDButton8"),
        QStringLiteral("LMDButton9"), QStringLiteral("LMDButton10")};
    QStringList order;
    QWidget* w = form->Memo1;
    for (int i = 0; i < expected.size(); ++i, w = w->nextInFocusChain()) {
      // Skips widgets without focus and widgets nested inside children, such as parts of the text
      // areas, so that only the form's own controls are counted.
      while (w->focusPolicy() == Qt::NoFocus || w->parentWidget() != form.get()) {
        w = w->nextInFocusChain();
      }
      order << w->objectName();
    }
    QCOMPARE(order, expected);
    QCOMPARE(form->objectName(), QStringLiteral("Form1"));
    // Equal minimum and maximum sizes make the frame fixed; the width changes only through the
    // toggle button.
    QCOMPARE(form->minimumSize(), form->maximumSize());  // fixed frame
    QCOMPARE(form->height(), 320);
    QCOMPARE(form->LMDButton7->font().pixelSize(), 11);
    QCOMPARE(form->font().pixelSize(), 11);
  }

  void gradientPanelPaintsBandsAndCaption() {
    auto form = Start();
    // grab renders the panel offscreen, so its pixels can be checked without a visible screen.
    const QImage img = form->LMDFill1->grab().toImage();
    QCOMPARE(img.size(), QSize(41, 321));
    // The right-hand column is all gradient: black at the top, blue at the bottom, 236 bands.
    QSet<QRgb> bands;
    // Column 40 is the rightmost one. Every row there must have zero red and zero green; each
    // distinct colour counts as one band.
    for (int y = 0; y < img.height(); ++y) {
      const QColor c = img.pixelColor(40, y);
      QCOMPARE(c.red(), 0);
      QCOMPARE(c.green(), 0);
      bands.insert(c.rgb());
    }
    QCOMPARE(img.pixelColor(40, 0), QColor(Qt::black));
    // Row 320 is the last of the 321 rows.
    QCOMPARE(img.pixelColor(40, 320), QColor(Qt::blue));
    // 236 distinct colours over 321 rows, which matches the colorCount checked in designTable, so
    // some bands span more than one row.
    QCOMPARE(bands.size(), 236);
    // The white caption runs upwards from y 294, inside the left part of the panel.
    int whiteTop = img.height(), whiteBottom = -1, whiteRight = -1;
    // Every exact white pixel widens the box that the caption is expected to fill.
    for (int y = 0; y < img.height(); ++y) {
      for (int x = 0; x < img.width(); ++x) {
        if (img.pixelColor(x, y) != QColor(Qt::white)) continue;
        whiteTop = std::min(whiteTop, y);
        whiteBottom = std::max(whiteBottom, y);
        whiteRight = std::max(whiteRight, x);
      }
    }
    // The caption starts at y 294 and runs upwards, so its lowest white pixel lies at 294 or just
    // above it.
    QVERIFY2(whiteBottom > 270 && whiteBottom <= 294, qPrintable(QString::number(whiteBottom)));
    QVERIFY(whiteBottom - whiteTop > 60);  // seven letters read upwards, longer than wide
    // Keeps the caption clear of the right edge, which the column check above showed to be pure
    // gradient.
    QVERIFY(whiteRight < 32);
  }

  // Paths carry a "work:" or "other:" prefix that the test resolves. The "other:" row writes an
  // absolute path into the settings, and the label still shows only the file name.
  void startUpLoadsTemplateAndWidth_data() {
    QTest::addColumn<QString>("templateName");  // as written in the settings file
    QTest::addColumn<QString>("templatePath");  // where the file lies
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("show");
    QTest::addColumn<int>("width");
    QTest::newRow("bare name, narrow") << "angriff.tpl" << "work:angriff.tpl" << "angriff.tpl"
                                       << 0 << 439;
    QTest::newRow("with folder, wide") << "other:vorlagen.tpl" << "other:vorlagen.tpl"
                                       << "vorlagen.tpl" << 1 << 809;
    // A Show value other than 0 or 1 opens narrow, like 0.
    QTest::newRow("show 2 is narrow") << "a.tpl" << "work:a.tpl" << "a.tpl" << 2 << 439;
  }

  void startUpLoadsTemplateAndWidth() {
    QFETCH(QString, templateName);
    QFETCH(QString, templatePath);
    QFETCH(QString, label);
    QFETCH(int, show);
    QFETCH(int, width);
    // Strips the five- or six-character prefix and joins the rest to that folder; a value without
    // a prefix passes through unchanged.
    auto resolve = [this](QString s) {
      if (s.startsWith(QLatin1String("work:"))) return Work(s.mid(5));
      if (s.startsWith(QLatin1String("other:"))) return Other(s.mid(6));
      return s;
    };
    // Windows-1252 bytes with a lone LF: "§" is 0xA7 and every line break becomes CR LF.
    WriteBytes(resolve(templatePath), "\xa7Zeit\xa7\nEnde\r\n");
    // The settings line carries the resolved name: a bare name for the work rows, the full path
    // for the other row.
    WriteBytes(Ini(), "[Options]\r\nTemplate=" + resolve(templateName).toUtf8() +
                          "\r\nShow=" + QByteArray::number(show) + "\r\n");
    auto form = Start();

    QVERIFY(ui_.errors.isEmpty());
    QCOMPARE(form->windowTitle(), QStringLiteral("Zindral - Version Beta 1.0"));
    QCOMPARE(form->width(), width);
    QCOMPARE(form->LMDLabel2->text(), label);
    // The lone LF comes back as CR LF, and the 0xA7 bytes come back as "§".
    QCOMPARE(Q(AreaText(*form->Memo2)), QStringLiteral("§Zeit§\r\nEnde\r\n"));
    // The encoding the template came in is kept for a later "save as" (see
    // saveAsWritesInTheEncodingLoaded).
    QCOMPARE(form->TemplateEncoding(), Encoding::Windows1252);
  }

  // With no zindral.ini, the default name default.tpl is looked up in the working folder. It is
  // put only in the program's folder, so the load fails.
  void startUpWithoutSettingsShowsErrorAndOpensWide() {
    // The template beside the executable is not found: it is looked up in the current folder.
    WriteBytes(files_->exe.filePath(QStringLiteral("default.tpl")), "x");
    auto form = Start();

    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(ui_.errors[0].title, QStringLiteral("Zindral"));
    // The message names the path in the working folder, not the program's folder where the file
    // does lie.
    const QString prefix =
        QStringLiteral("Datei %1 kann nicht geöffnet werden. ").arg(Work(QStringLiteral("default.tpl")));
    QVERIFY2(ui_.errors[0].message.startsWith(prefix), qPrintable(ui_.errors[0].message));
    // More than one character after the prefix: the reason is there, not just a full stop.
    QVERIFY(ui_.errors[0].message.size() > prefix.size() + 1);  // the system's reason
    QVERIFY(ui_.errors[0].message.endsWith(QLatin1Char('.')));
    // The reason ends with a single full stop; its own full stop is not doubled.
    QVERIFY(!ui_.errors[0].message.endsWith(QLatin1String("..")));

    QCOMPARE(form->windowTitle(), QStringLiteral("Zindral - Version Beta 1.0"));
    QCOMPARE(form->width(), 809);
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("keins"));
    QVERIFY(form->Memo2->toPlainText().isEmpty());
    // The remembered name stays at the default even though loading failed, so "Beenden" writes
    // Template=default.tpl (see the "no file yet" rows).
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("default.tpl"));
  }

  // Expected from the sample report: "Zeit" becomes 14:39:26 and "Datum" becomes 11-25,
  // "Sieger_der" becomes "Der Angreifer", and the "Wenn Sieger Angreifer" block up to "Wenn Ende"
  // keeps "Sieg!" because the Angreifer won. The 0xA0 byte comes out as U+00A0. Show 0 starts the
  // window narrow.
  void processAndCopyEndToEnd() {
    // Narrow: the post still reaches the clipboard.
    auto form = StartWith("\xa7Sieger_der\xa7 hat gewonnen.\r\nAm \xa7" "Datum\xa7 um \xa7Zeit\xa7"
                          "\xa0Uhr\r\n\xa7Wenn Sieger Angreifer\xa7Sieg!\xa7Wenn Ende\xa7",
                          0);
    // The report goes into Memo1 through the same text helper that is used to read areas back.
    SetAreaText(*form->Memo1, kReport.toStdU32String());
    // A real mouse click, so the button's signal wiring is tested too, not just the handler.
    QTest::mouseClick(form->LMDButton1, Qt::LeftButton);

    QVERIFY(ui_.errors.isEmpty());
    // Memo1 is replaced by the condensed report, with the banner in place of the dropped line.
    QCOMPARE(Q(AreaText(*form->Memo1)), kCondensed);
    const QString post = QString::fromStdU32String(
        U"Der Angreifer hat gewonnen.\r\nAm 11-25 um 14:39:26\u00a0Uhr\r\nSieg!");
    QCOMPARE(Q(AreaText(*form->Memo2)), post);
    const QTextCursor sel = form->Memo2->textCursor();
    QCOMPARE(sel.selectionStart(), 0);
    // characterCount includes the final paragraph separator, so minus one is the end of the text:
    // the whole post is selected.
    QCOMPARE(sel.selectionEnd(), form->Memo2->document()->characterCount() - 1);
    // The clipboard holds the same post with LF line breaks.
    QCOMPARE(QGuiApplication::clipboard()->text(), Newlines(post));
  }

  // Memo2 serves as both template and output: after the first run it holds the post, and the
  // second run expands that.
  void secondRunExpandsThePostOfTheFirst() {
    auto form = StartWith("\xa7Zeit\xa7 \xa7\xa7");
    SetAreaText(*form->Memo1, kReport.toStdU32String());
    form->LMDButton1Click();
    // "§Zeit§" becomes 14:39:26, and the empty marker "§§" is dropped, leaving only the space.
    QCOMPARE(Q(AreaText(*form->Memo2)), QStringLiteral("14:39:26 "));

    // Another report, another time: the area holds the post now, which has nothing to expand.
    QString later = kReport;
    // A different time, so a second expansion of "§Zeit§" would show in the result.
    later.replace(QStringLiteral("14:39:26"), QStringLiteral("09:00:00"));
    SetAreaText(*form->Memo1, later.toStdU32String());
    form->LMDButton1Click();
    QCOMPARE(Q(AreaText(*form->Memo2)), QStringLiteral("14:39:26 "));
    // The unchanged post is still copied again.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("14:39:26 "));
  }

  void emptyReportChangesNothing() {
    // No participant, no post: the areas and the clipboard stay as they were.
    auto form = StartWith("\xa7Zeit\xa7");
    // Filled beforehand so that an overwrite by the empty run would show.
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));
    form->LMDButton1Click();
    QVERIFY(ui_.errors.isEmpty());
    QVERIFY(AreaText(*form->Memo1).empty());
    QCOMPARE(Q(AreaText(*form->Memo2)), QStringLiteral("§Zeit§"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("vorher"));
  }

  void pasteAtCaretReplacingSelection() {
    auto form = StartWith("");
    form->Memo1->setPlainText(QStringLiteral("Anfang-XX-Ende"));
    QTextCursor c = form->Memo1->textCursor();
    // Positions 7 to 9 select "XX" in "Anfang-XX-Ende", which the paste replaces.
    c.setPosition(7);
    c.setPosition(9, QTextCursor::KeepAnchor);
    form->Memo1->setTextCursor(c);

    // LF and no-break space on the clipboard; the area reads back CR LF and keeps U+00A0.
    QGuiApplication::clipboard()->setText(QString::fromStdU32String(U"1\u00a0000\nZeile"));
    QTest::mouseClick(form->LMDButton2, Qt::LeftButton);
    QCOMPARE(Q(AreaText(*form->Memo1)),
             QString::fromStdU32String(U"Anfang-1\u00a0000\r\nZeile-Ende"));

    QGuiApplication::clipboard()->clear();  // nothing to paste: nothing changes
    form->LMDButton2Click();
    QCOMPARE(Q(AreaText(*form->Memo1)),
             QString::fromStdU32String(U"Anfang-1\u00a0000\r\nZeile-Ende"));
  }

  void bothClears() {
    auto form = StartWith("Vorlage");
    form->Memo1->setPlainText(QStringLiteral("Bericht"));

    // LMDButton3 empties only Memo1.
    QTest::mouseClick(form->LMDButton3, Qt::LeftButton);
    QVERIFY(form->Memo1->toPlainText().isEmpty());
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("Vorlage"));

    // LMDButton10 empties only Memo2 and resets the label to "keins".
    QTest::mouseClick(form->LMDButton10, Qt::LeftButton);
    QVERIFY(form->Memo2->toPlainText().isEmpty());
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("keins"));
    // The name of the template loaded last stays and is saved.
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("angriff.tpl"));
    form->LMDButton6Click();
    // "Beenden" writes the name of the template loaded last, even though its area is empty.
    QVERIFY(ReadBytes(Ini()).contains("Template=angriff.tpl\r\n"));
  }

  void toggleTwiceRestoresTheWidth() {
    auto form = StartWith("Vorlage", 1);
    const int left = form->x();
    QCOMPARE(form->width(), 809);
    // OuterWidth is the width including the frame, 6 pixels more than the client width here: 809
    // gives 815 and 439 gives 445.
    QCOMPARE(form->OuterWidth(), 815);

    QTest::mouseClick(form->LMDButton7, Qt::LeftButton);
    QCOMPARE(form->size(), QSize(439, 320));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(form->OuterWidth(), 445);
    // Toggling keeps the left edge, so the window shrinks and grows on its right side.
    QCOMPARE(form->x(), left);
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("Vorlage"));  // hidden, not lost

    form->LMDButton7Click();
    QCOMPARE(form->size(), QSize(809, 320));
    QCOMPARE(form->OuterWidth(), 815);
    QCOMPARE(form->x(), left);
  }

  void exitWritesTheTwoKeysAndKeepsTheRest_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QByteArray>("after");
    // No file yet: "Beenden" writes a fresh Options section with the default template and Show 1,
    // or Show 0 after toggling once to narrow.
    QTest::newRow("no file yet, wide")
        << QByteArray() << false << QByteArray("[Options]\r\nTemplate=default.tpl\r\nShow=1\r\n");
    QTest::newRow("no file yet, narrowed")
        << QByteArray() << true << QByteArray("[Options]\r\nTemplate=default.tpl\r\nShow=0\r\n");
    // Only the Show value changes: the comment line, the other sections, the extra key and the
    // blank lines are all written back byte for byte.
    QTest::newRow("colours and comments kept")
        << QByteArray("; Farben\r\n[kl Trans]\r\ncolor=#00C000\r\n\r\n[Options]\r\nTemplate=alt.tpl\r\n"
                      "Extra=ja\r\nShow=1\r\n\r\n[Vernichtet]\r\ncolor=\r\n")
        << true
        << QByteArray("; Farben\r\n[kl Trans]\r\ncolor=#00C000\r\n\r\n[Options]\r\nTemplate=alt.tpl\r\n"
                      "Extra=ja\r\nShow=0\r\n\r\n[Vernichtet]\r\ncolor=\r\n");
  }

  void exitWritesTheTwoKeysAndKeepsTheRest() {
    QFETCH(QByteArray, before);
    QFETCH(bool, toggle);
    QFETCH(QByteArray, after);
    // An empty "before" means that no settings file exists at start.
    if (!before.isEmpty()) WriteBytes(Ini(), before);
    auto form = Start();
    // Neither default.tpl nor alt.tpl lies in the working folder, so each row starts with exactly
    // one load error.
    QCOMPARE(ui_.errors.size(), 1);  // the template is missing in every case
    if (toggle) form->LMDButton7Click();
    QVERIFY(form->isVisible());

    QTest::mouseClick(form->LMDButton6, Qt::LeftButton);
    QCOMPARE(ui_.errors.size(), 1);
    QVERIFY(!form->isVisible());
    // The whole file is compared, so any reordering or added line fails.
    QCOMPARE(ReadBytes(Ini()), after);
  }

  void closingOtherwiseWritesNothing() {
    // Without a file none is created...
    {
      auto form = Start();
      form->LMDButton7Click();
      // close() must accept the close, and it writes nothing, even after the width was toggled.
      QVERIFY(form->close());
      QVERIFY(!QFile::exists(Ini()));
    }
    // ...and an existing one keeps every byte.
    const QByteArray before = "[Options]\r\nTemplate=angriff.tpl\r\nShow=1\r\n";
    WriteBytes(Ini(), before);
    auto form = Start();
    form->LMDButton7Click();
    QVERIFY(form->close());
    QCOMPARE(ReadBytes(Ini()), before);
  }

  // Copying for Discord, and a context menu opened and left, change nothing in the file: the
  // cross leaves it as it was, "Beenden" writes what it always wrote.
  void theAdditionsUnusedLeaveTheFileAsBefore() {
    // A comment line after the Options keys must survive a rewrite by "Beenden".
    const QByteArray before = "; Farben\r\n[kl Trans]\r\ncolor=#00C000\r\n\r\n[Options]\r\nTemplate=angriff.tpl\r\n"
                              "Show=1\r\n; Ende\r\n";
    // Expected from the clipboard check below: the [b] tags come out as "**" around the expanded
    // time.
    WriteBytes(Work(QStringLiteral("angriff.tpl")), "[b]\xa7Zeit\xa7[/b]");
    // Runs once closing through the window and once through "Beenden"; the settings file is
    // rewritten before each round.
    for (const bool exit : {false, true}) {
      WriteBytes(Ini(), before);
      auto form = Start();
      SetAreaText(*form->Memo1, kReport.toStdU32String());
      form->LMDButton1Click();
      form->DiscordCopyClick();
      QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("**14:39:26**"));
      for (TMemo* area : {form->Memo1, form->Memo2}) QVERIFY(UseContextMenu(*area).size() > 4);
      QVERIFY(ui_.errors.isEmpty());
      if (exit) {
        form->LMDButton6Click();
      } else {
        QVERIFY(form->close());
      }
      // On exit, Template and Show already hold angriff.tpl and 1, so rewriting them leaves every
      // byte as before.
      QCOMPARE(ReadBytes(Ini()), before);
    }
  }

  void loadFromAnotherFolderStoresTheBareName() {
    auto form = StartWith("alt");
    WriteBytes(Other(QStringLiteral("neu.tpl")), "neu\xa7\r\n");

    // An empty answer means the dialog was cancelled.
    ui_.openAnswers.enqueue(QString());  // cancelled: nothing changes
    QTest::mouseClick(form->LMDButton8, Qt::LeftButton);
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("alt"));
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("angriff.tpl"));

    ui_.openAnswers.enqueue(Other(QStringLiteral("neu.tpl")));
    form->LMDButton8Click();
    QVERIFY(ui_.errors.isEmpty());
    QCOMPARE(Q(AreaText(*form->Memo2)), QStringLiteral("neu§\r\n"));
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("neu.tpl"));
    // A file chosen from another folder is remembered by its bare name when the program runs
    // portable.
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("neu.tpl"));

    ui_.openAnswers.enqueue(QString());
    form->LMDButton8Click();
    // Every click asks, the cancelled ones included, so three requests are recorded.
    QCOMPARE(ui_.openRequests.size(), 3);
    for (const FileDialogRequest& r : ui_.openRequests) {
      QCOMPARE(r.title, QStringLiteral("Template laden"));
      QCOMPARE(r.filter, QStringLiteral("*.tpl"));
      QCOMPARE(r.defaultSuffix, QStringLiteral("tpl"));
    }
    // The program's folder until a file is chosen; then the folder of that file.
    QCOMPARE(ui_.openRequests[1].directory, files_->exe.path());
    QCOMPARE(ui_.openRequests[2].directory, otherDir_->path());
    QCOMPARE(ui_.openRequests[1].fileName, QString());
    QCOMPARE(ui_.openRequests[2].fileName, Other(QStringLiteral("neu.tpl")));  // the last choice

    // Saved as the bare name, it is not found from a folder that lacks it.
    form->LMDButton6Click();
    // The first form is destroyed before the second start reads the file that it wrote.
    form.reset();
    auto again = Start();
    // neu.tpl lies only in otherDir_, so its bare name fails from the working folder; this is the
    // first error of the whole test.
    QCOMPARE(ui_.errors.size(), 1);
    QVERIFY(ui_.errors[0].message.contains(Work(QStringLiteral("neu.tpl"))));
    QCOMPARE(again->LMDLabel2->text(), QStringLiteral("keins"));
  }

  void loadFailureChangesNothing() {
    auto form = StartWith("alt");
    // Never created, so opening it fails.
    const QString missing = Other(QStringLiteral("fehlt.tpl"));
    ui_.openAnswers.enqueue(missing);
    form->LMDButton8Click();

    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(ui_.errors[0].title, QStringLiteral("Zindral"));
    QVERIFY2(ui_.errors[0].message.startsWith(
                 QStringLiteral("Datei %1 kann nicht geöffnet werden. ").arg(missing)),
             qPrintable(ui_.errors[0].message));
    QVERIFY(ui_.errors[0].message.endsWith(QLatin1Char('.')));
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("alt"));
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("angriff.tpl"));
    // Text, label and remembered name all keep the state from before the failed load.
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("angriff.tpl"));
  }

  // Each opened without blocking and refused at once: no wait on the FIFO, no reading of
  // /dev/zero until memory runs out.
  void loadRefusesWhatIsNoOrdinaryFile_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fifo") << QStringLiteral("fifo") << QStringLiteral("Keine gewöhnliche Datei, sondern eine benannte Pipe");
    QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero") << QStringLiteral("Keine gewöhnliche Datei, sondern ein Gerät");
  }

  void loadRefusesWhatIsNoOrdinaryFile() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    auto form = StartWith("alt");
    // The FIFO is made per run in the fresh other folder, while "/dev/zero" is used as it stands.
    if (file == QLatin1String("fifo")) {
      file = Other(file);
      // mkfifo returns 0 on success.
      QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0644), 0);
    }
    ui_.openAnswers.enqueue(file);
    form->LMDButton8Click();
    QCOMPARE(ui_.errors.size(), 1);
    // The exact text: the path, then the reason, then a single full stop.
    QCOMPARE(ui_.errors[0].message, QStringLiteral("Datei %1 kann nicht geöffnet werden. %2.").arg(file, reason));
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("alt"));
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("angriff.tpl"));
  }

  // A file name with a line break would add lines of its own to zindral.ini (here a section
  // whose colour the next start would use): the template is loaded, its name is not remembered.
  void loadedNameWithALineBreakIsNotRemembered() {
    auto form = StartWith("alt");
    // The line breaks and the section header are part of the file name itself, which the file
    // system allows.
    const QString file = Other(QStringLiteral("x.tpl\r\n[Mond]\r\ncolor=#BAD000"));
    WriteBytes(file, "neu");
    ui_.openAnswers.enqueue(file);
    form->LMDButton8Click();
    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(ui_.errors[0].message,
             QStringLiteral("Der Name der Vorlage enthält einen Zeilenumbruch und kann nicht gemerkt werden."));
    // The load itself succeeds: the area shows the new text while the remembered name stays as it
    // was.
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("neu"));
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("angriff.tpl"));

    form->LMDButton6Click();
    // The written file keeps angriff.tpl, and nothing of the refused name reaches it.
    QVERIFY(ReadBytes(Ini()).startsWith("[Options]\r\nTemplate=angriff.tpl\r\nShow=1\r\n[Dialoge]"));
    QVERIFY(!ReadBytes(Ini()).contains("Mond"));
  }

  void saveAsNeverReplacesAFifo() {
    auto form = StartWith("Vorlage");
    const QString fifo = Other(QStringLiteral("fifo.tpl"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    ui_.saveAnswers.enqueue(fifo);
    // The target exists, so the save asks; 0 chooses to replace.
    ui_.askAnswers.enqueue(0);  // Ersetzen
    form->LMDButton9Click();
    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(ui_.errors[0].message,
             QStringLiteral("Datei \"%1\" kann nicht erstellt werden. Keine gewöhnliche Datei, sondern eine benannte Pipe.")
                 .arg(fifo));
    // The pipe is still there and is still no regular file.
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    // Hidden and system entries are listed too, so any file left beside the pipe would show here.
    QCOMPARE(QDir(otherDir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("fifo.tpl")});
  }

  void saveAsWritesInTheEncodingLoaded_data() {
    QTest::addColumn<QByteArray>("loaded");
    QTest::addColumn<QByteArray>("saved");
    // The area's text is written as it stands: "x" typed in front, CR LF line breaks.
    QTest::newRow("windows-1252") << QByteArray("\xa7Zeit\xa7 \xe4\nB") << QByteArray("x\xa7Zeit\xa7 \xe4\r\nB");
    QTest::newRow("utf-8") << QByteArray("\xc2\xa7Zeit\xc2\xa7 \xc3\xa4\nB")
                           << QByteArray("x\xc2\xa7Zeit\xc2\xa7 \xc3\xa4\r\nB");
    // A byte-order mark read at load is written back before the text.
    QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf" "abc")
                                    << QByteArray("\xef\xbb\xbf" "xabc");
  }

  void saveAsWritesInTheEncodingLoaded() {
    QFETCH(QByteArray, loaded);
    QFETCH(QByteArray, saved);
    auto form = StartWith(loaded);
    QTextCursor c = form->Memo2->textCursor();
    // The caret goes to the start, so the typed "x" leads the saved text and, in the last row,
    // follows the mark.
    c.movePosition(QTextCursor::Start);
    form->Memo2->setTextCursor(c);
    QTest::keyClicks(form->Memo2, QStringLiteral("x"));

    const QString target = Other(QStringLiteral("kopie.tpl"));
    WriteBytes(target, "alter Inhalt, wird ersetzt");
    ui_.saveAnswers.enqueue(target);
    ui_.askAnswers.enqueue(0);  // Ersetzen
    QTest::mouseClick(form->LMDButton9, Qt::LeftButton);

    QVERIFY(ui_.errors.isEmpty());
    QCOMPARE(ReadBytes(target), saved);
    // "Save as" changes neither the label nor the remembered template name.
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("angriff.tpl"));
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("angriff.tpl"));
    const FileDialogRequest& r = ui_.saveRequests.at(0);
    QCOMPARE(r.title, QStringLiteral("Template speichern unter"));
    QCOMPARE(r.filter, QStringLiteral("*.tpl"));
    QCOMPARE(r.defaultSuffix, QStringLiteral("tpl"));
    // No file has been chosen in a dialog yet, so the save dialog starts in the program's folder.
    QCOMPARE(r.directory, files_->exe.path());
  }

  void newTextIsSavedAsWindows1252() {
    // The start-up load fails (no settings, no default.tpl), so Memo2 holds new text with no
    // loaded encoding.
    auto form = Start();  // no template: the area starts as a new text
    form->Memo2->setPlainText(QStringLiteral("§ä\nb"));
    ui_.saveAnswers.enqueue(Other(QStringLiteral("neu.tpl")));
    form->LMDButton9Click();
    // The LF becomes CR LF and the text is written as Windows-1252.
    QCOMPARE(ReadBytes(Other(QStringLiteral("neu.tpl"))), QByteArray("\xa7\xe4\r\nb"));
  }

  void saveFailureShowsTheMessageAndKeepsTheArea() {
    auto form = StartWith("Vorlage");
    // A folder that is a regular file stops the write even for root.
    WriteBytes(Other(QStringLiteral("datei")), "x");
    // A path through a regular file cannot be created, whatever the permissions are.
    const QString target = Other(QStringLiteral("datei/kopie.tpl"));
    ui_.saveAnswers.enqueue(target);
    form->LMDButton9Click();

    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(ui_.errors[0].title, QStringLiteral("Zindral"));
    const QString prefix = QStringLiteral("Datei \"%1\" kann nicht erstellt werden. ").arg(target);
    QVERIFY2(ui_.errors[0].message.startsWith(prefix), qPrintable(ui_.errors[0].message));
    QVERIFY(ui_.errors[0].message.size() > prefix.size() + 1);
    QVERIFY(ui_.errors[0].message.endsWith(QLatin1Char('.')));
    QCOMPARE(form->Memo2->toPlainText(), QStringLiteral("Vorlage"));
    // The failed save leaves the regular file in its way untouched.
    QCOMPARE(ReadBytes(Other(QStringLiteral("datei"))), QByteArray("x"));
  }

  void unwritableSettingsKeepTheWindowOpen() {
    WriteBytes(Other(QStringLiteral("datei")), "x");
    // The settings path lies under a regular file, so it can be neither read nor written.
    const QString ini = Other(QStringLiteral("datei/zindral.ini"));
    auto form = Start(ini);
    ui_.errors.clear();  // the start-up one: no default.tpl

    QTest::mouseClick(form->LMDButton6, Qt::LeftButton);
    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(ui_.errors[0].title, QStringLiteral("Zindral"));
    // The exact message, with the system's reason, and with no extra note about closing.
    QCOMPARE(ui_.errors[0].message, QStringLiteral("In %1 kann nicht geschrieben werden. Ist kein Verzeichnis.").arg(ini));
    // Unlike the read-limit case below, a failed write keeps the window open, so the user can try
    // again.
    QVERIFY(form->isVisible());
  }

  // A zindral.ini the save would push past the reader's limit stays as it is (colours and all),
  // and "Beenden" still closes the window, saying what was not saved: trying again could never
  // succeed.
  void settingsPastTheReadLimitStillLetTheWindowClose() {
    const QByteArray head = "[kl Trans]\r\ncolor=#ABCDEF\r\n;";
    const QByteArray tail = "\r\n[Options]\r\nTemplate=angriff.tpl\r\nShow=1\r\n";
    // The x's fill one comment line, so the file is exactly 1 << 20 bytes long and the template
    // still loads.
    const QByteArray before = head + QByteArray((1 << 20) - head.size() - tail.size(), 'x') + tail;
    WriteBytes(Work(QStringLiteral("angriff.tpl")), "\xa7Zeit\xa7");
    WriteBytes(Ini(), before);
    auto form = Start();
    QVERIFY(ui_.errors.isEmpty());
    // "angriffe.tpl" is one byte longer than "angriff.tpl", so the rewrite would come to (1 << 20)
    // + 1 bytes.
    form->Settings.Template = U"angriffe.tpl";  // one byte more than the file can take
    QTest::mouseClick(form->LMDButton6, Qt::LeftButton);
    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(ui_.errors[0].message,
             QStringLiteral("In %1 kann nicht geschrieben werden. Die Datei würde größer als 1 MiB, die Grenze beim "
                            "Lesen; sie bleibt, wie sie ist.\nNicht gespeichert: Vorlage „angriffe.tpl“ und "
                            "Fensterbreite. Zindral wird trotzdem beendet.")
                 .arg(Ini()));
    QVERIFY(!form->isVisible());
    // The oversized rewrite is not done: the file keeps every byte.
    QCOMPARE(ReadBytes(Ini()), before);
  }

  // A zindral.ini that is there but cannot be read: the defaults, and a warning in the note.
  void unreadableSettingsGiveAWarningNote() {
    // A folder named zindral.ini exists but cannot be read as a file.
    QVERIFY(QDir().mkpath(Ini()));  // a folder where the file should be
    auto form = Start();
    // The problem shows as a warning note in the window, not as an error dialog.
    QCOMPARE(form->Note->kind(), TNote::Kind::Warning);
    QCOMPARE(form->Note->text(), QStringLiteral("Datei %1 kann nicht geöffnet werden. Ist ein Verzeichnis. Es "
                                                "gelten die Voreinstellungen.")
                                     .arg(Ini()));
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("default.tpl"));
  }

  void aboutBoxFromButtonAndPanel() {
    auto form = Start();
    QTest::mouseClick(form->LMDButton5, Qt::LeftButton);
    // A click on the panel, at a point inside it, opens the same box as the button.
    QTest::mouseClick(form->LMDFill1, Qt::LeftButton, {}, QPoint(20, 100));
    QCOMPARE(ui_.dialogs.size(), 2);
    // Both boxes must match: the title, the name and version lines, and two paragraphs.
    for (const FakeUi::Shown& d : ui_.dialogs) {
      QCOMPARE(d.title, QStringLiteral("Info"));
      const QStringList lines = d.message.split(QLatin1Char('\n'));
      QCOMPARE(lines.at(0), QStringLiteral("Zindral"));
      QCOMPARE(lines.at(1), QStringLiteral("Version Beta 1.0"));
      QVERIFY(d.message.contains(QStringLiteral("\n\n")));  // two paragraphs
      QVERIFY(!d.message.contains(u'@'));  // no address that nobody reads
    }
    // ui_ records that the box was shown modally.
    QVERIFY(ui_.modalWasModal);
  }
};

// QTEST_MAIN creates a full application object, which the widgets and the clipboard need.
QTEST_MAIN(WindowTest)
#include "window_test.moc"

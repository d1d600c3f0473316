// The window of an installed program: settings in the XDG config folder, dialogs in the XDG data
// folder, templates found there and among the shipped ones. The tree is faked in scratch folders.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/areatext.h"
#include "app/zindral.h"
#include "fake_ui.h"
#include "test_files.h"
#include "settings/places.h"
#include "settings/settings.h"

using namespace zindral;

namespace {

// The settings file shipped beside the program, one colour section; the user's file is expected to
// begin with exactly these bytes, and the shipped copy must keep them unchanged.
const QByteArray kShippedIni = "[kl Trans]\r\ncolor=#3A9AD9\r\n";

}  // namespace

// init builds a new scratch tree for each test, with usr/bin, usr/share/zindral, home, and the
// config and data folders that the XDG variables are pointed at.
class InstalledWindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> root_;
  // The working folder and both XDG variables belong to the whole process, so init saves them and
  // cleanup puts them back before the next test.
  QString oldCwd_;
  QByteArray oldConfig_, oldData_;
  // Replaced in init so that answer queues and recorded requests never carry over from one test to
  // the next.
  FakeUi ui_;

  QString Path(const QString& relative) const { return root_->filePath(relative); }
  QString Bin() const { return Path(QStringLiteral("usr/bin")); }
  // Shipped(QString()) gives the shipped folder itself with a trailing slash; templateLookupOrder
  // relies on this to write a file there.
  QString Shipped(const QString& name) const { return Path(QStringLiteral("usr/share/zindral/") + name); }
  QString UserIni() const { return Path(QStringLiteral("config/zindral/zindral.ini")); }
  QString Templates() const { return Path(QStringLiteral("data/zindral/templates")); }

  // Started as from the menu: /usr/bin cannot be written and holds no settings.
  std::unique_ptr<TForm1> Start() {
    // The predicate answers false for any path it is given; the next line checks that FindPlaces
    // then reports an installed program.
    const Places places = FindPlaces(Bin().toStdU32String(), [](const auto&) { return false; });
    // QVERIFY returns from the function it is written in, which must return void, so it is wrapped
    // in a lambda that is called at once; a failure is recorded and Start carries on.
    [&] { QVERIFY(places.installed); }();
    auto form = std::make_unique<TForm1>(ui_, places);
    form->show();
    return form;
  }

 private slots:
  void init() {
    // Assigning a new directory deletes the previous test's tree.
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(Bin()));
    QVERIFY(QDir().mkpath(Path(QStringLiteral("home"))));
    // WriteBytes creates the missing parent folders, so no mkpath is needed for usr/share/zindral.
    WriteBytes(Shipped(QStringLiteral("zindral.ini")), kShippedIni);
    WriteBytes(Shipped(QStringLiteral("default.tpl")), "\xa7Zeit\xa7 mitgeliefert");
    oldConfig_ = qgetenv("XDG_CONFIG_HOME");
    oldData_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", Path(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", Path(QStringLiteral("data")).toUtf8());
    oldCwd_ = QDir::currentPath();
    // The current folder is searched for templates first, so it starts empty; only
    // templateLookupOrder's "home" row puts a file there.
    QVERIFY(QDir::setCurrent(Path(QStringLiteral("home"))));  // a folder without templates
    ui_ = FakeUi();
  }

  void cleanup() {
    QDir::setCurrent(oldCwd_);
    qputenv("XDG_CONFIG_HOME", oldConfig_);
    qputenv("XDG_DATA_HOME", oldData_);
  }

  void firstStartUsesTheShippedFilesAndExitSavesToTheConfigFolder() {
    auto form = Start();
    QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.value(0).message));
    QCOMPARE(Q(AreaText(*form->Memo2)), QStringLiteral("§Zeit§ mitgeliefert"));
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("default.tpl"));
    QCOMPARE(form->width(), 809);
    QCOMPARE(Q(form->Settings.Styles[0].Color), QStringLiteral("#3A9AD9"));
    QVERIFY(!QFile::exists(UserIni()));

    form->LMDButton7Click();
    QTest::mouseClick(form->LMDButton6, Qt::LeftButton);
    QVERIFY(ui_.errors.isEmpty());
    QVERIFY(!form->isVisible());
    // The shipped bytes are carried into the user's file with [Options] appended, and nothing is
    // written to usr/bin or to the shipped file.
    QCOMPARE(ReadBytes(UserIni()), kShippedIni + "[Options]\r\nTemplate=default.tpl\r\nShow=0\r\n");
    QVERIFY(!QFile::exists(Bin() + QStringLiteral("/zindral.ini")));
    QCOMPARE(ReadBytes(Shipped(QStringLiteral("zindral.ini"))), kShippedIni);

    // The next start reads the user's file and loads the same template again.
    form.reset();
    auto again = Start();
    QVERIFY(ui_.errors.isEmpty());
    // The test expects the width after restarting (439) to differ from the first start (809) once
    // LMDButton7Click has run and Show=0 has been saved.
    QCOMPARE(again->width(), 439);
    QCOMPARE(again->LMDLabel2->text(), QStringLiteral("default.tpl"));
    QCOMPARE(Q(AreaText(*again->Memo2)), QStringLiteral("§Zeit§ mitgeliefert"));
    QCOMPARE(Q(again->Settings.Styles[0].Color), QStringLiteral("#3A9AD9"));
  }

  void templateLookupOrder_data() {
    QTest::addColumn<QStringList>("holders");  // where a file of the remembered name lies
    QTest::addColumn<QString>("loaded");       // the text the template area gets
    // Each row lists the folders that hold angriff.tpl; every file holds its own label, so the
    // area's text names the one that won. The order is current folder, then the user's templates,
    // then the shipped ones.
    QTest::newRow("current directory") << QStringList{"home", "templates", "shipped"} << "home";
    QTest::newRow("user's templates") << QStringList{"templates", "shipped"} << "templates";
    QTest::newRow("shipped") << QStringList{"shipped"} << "shipped";
  }

  void templateLookupOrder() {
    QFETCH(QStringList, holders);
    QFETCH(QString, loaded);
    WriteBytes(UserIni(), "[Options]\r\nTemplate=angriff.tpl\r\n");
    for (const QString& where : holders) {
      const QString folder = where == QLatin1String("home")        ? Path(QStringLiteral("home"))
                             : where == QLatin1String("templates") ? Templates()
                                                                   : Shipped(QString());
      WriteBytes(folder + QStringLiteral("/angriff.tpl"), where.toUtf8());
    }
    auto form = Start();
    QVERIFY(ui_.errors.isEmpty());
    QCOMPARE(form->Memo2->toPlainText(), loaded);
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("angriff.tpl"));
  }

  void rememberedTemplateThatIsGoneGivesANote_data() {
    QTest::addColumn<QString>("remembered");
    QTest::newRow("bare name") << QStringLiteral("fehlt.tpl");
    QTest::newRow("full path") << Path(QStringLiteral("usb/fehlt.tpl"));
  }

  void rememberedTemplateThatIsGoneGivesANote() {
    QFETCH(QString, remembered);
    // The missing template is remembered either as a bare name or as a full path; both must give
    // the same note.
    WriteBytes(UserIni(), "[Options]\r\nTemplate=" + remembered.toUtf8() + "\r\n");
    auto form = Start();
    QVERIFY(ui_.errors.isEmpty());
    QCOMPARE(form->Note->text(), kNoteTemplateGone.arg(remembered));
    QCOMPARE(form->Note->kind(), TNote::Kind::Warning);
    QCOMPARE(form->LMDLabel2->text(), QStringLiteral("keins"));
    QVERIFY(form->Memo2->toPlainText().isEmpty());
    QCOMPARE(Q(form->Settings.Template), remembered);  // kept: the file may come back

    // A template that is there but cannot be read is still an error.
    WriteBytes(Templates() + QStringLiteral("/kaputt.tpl/x"), "");  // a folder of that name
    WriteBytes(UserIni(), "[Options]\r\nTemplate=kaputt.tpl\r\n");
    form.reset();
    auto again = Start();
    // Unlike a missing file, a template that exists but cannot be read gives one error box rather
    // than a note.
    QCOMPARE(ui_.errors.size(), 1);
  }

  void templateOutsideTheTemplatesFolderIsRememberedByItsFullPath_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("fullPath");
    // Files under the templates folder, including the shipped ones reached through its Beispiele
    // link, are remembered by bare name; files anywhere else are remembered by full path.
    QTest::newRow("templates folder") << QStringLiteral("data/zindral/templates/a.tpl") << false;
    QTest::newRow("shipped, through the link")
        << QStringLiteral("data/zindral/templates/Beispiele/default.tpl") << false;
    QTest::newRow("another folder") << QStringLiteral("home/vorlagen/a.tpl") << true;
    QTest::newRow("the current folder") << QStringLiteral("home/a.tpl") << true;
  }

  void templateOutsideTheTemplatesFolderIsRememberedByItsFullPath() {
    QFETCH(QString, chosen);
    QFETCH(bool, fullPath);
    auto form = Start();  // makes the templates folder and its link
    // The default.tpl row writes nothing because Start has already made the link to the shipped
    // file.
    if (!chosen.contains(QStringLiteral("default.tpl"))) WriteBytes(Path(chosen), "\xa7Zeit\xa7 hier");
    ui_.openAnswers.enqueue(Path(chosen));
    form->LMDButton8Click();
    QVERIFY(ui_.errors.isEmpty());
    const QString name = QFileInfo(chosen).fileName();
    QCOMPARE(Q(form->Settings.Template), fullPath ? Path(chosen) : name);
    QCOMPARE(form->LMDLabel2->text(), name);
    form->LMDButton6Click();

    // Started again from another folder, the same file is loaded.
    form.reset();
    // The root is not the folder the template was chosen from, so the second start must find the
    // file through the remembered name or path alone.
    QVERIFY(QDir::setCurrent(root_->path()));
    auto again = Start();
    QVERIFY2(ui_.errors.isEmpty(), qPrintable(ui_.errors.value(0).message));
    // Reading the bytes as Latin-1 turns \xa7 into §, matching how the area shows the template.
    QCOMPARE(again->Memo2->toPlainText(), QString::fromLatin1(ReadBytes(Path(chosen))));
    QCOMPARE(again->LMDLabel2->text(), name);
  }

  void dialogsStartInTheTemplatesFolderWhereTheShippedOnesAreReachable() {
    auto form = Start();
    const QString viaLink = Templates() + QStringLiteral("/Beispiele/default.tpl");
    ui_.openAnswers.enqueue(viaLink);
    form->LMDButton8Click();
    ui_.saveAnswers.enqueue(Templates() + QStringLiteral("/meins.tpl"));
    form->LMDButton9Click();

    QVERIFY(ui_.errors.isEmpty());
    QCOMPARE(ui_.openRequests.at(0).directory, Templates());
    // A shipped template is offered for saving under its name among the user's own.
    QCOMPARE(ui_.saveRequests.at(0).directory, Templates());
    // The loaded shipped template is suggested under its own name inside the user's templates
    // folder, not in the shipped folder.
    QCOMPARE(ui_.saveRequests.at(0).fileName, Templates() + QStringLiteral("/default.tpl"));
    // No question is asked because meins.tpl does not exist yet.
    QVERIFY(ui_.questions.isEmpty());
    QVERIFY(QFileInfo(Templates()).isDir());
    QCOMPARE(ReadBytes(viaLink), ReadBytes(Shipped(QStringLiteral("default.tpl"))));
    QCOMPARE(ReadBytes(Templates() + QStringLiteral("/meins.tpl")), QByteArray("\xa7Zeit\xa7 mitgeliefert"));
    QCOMPARE(Q(form->Settings.Template), QStringLiteral("default.tpl"));  // found by its bare name
  }

  void configFolderThatCannotBeMadeKeepsTheWindowOpen() {
    // A file named config blocks the creation of config/zindral, so saving on exit must fail.
    WriteBytes(Path(QStringLiteral("config")), "x");  // a file where the folder should be
    auto form = Start();
    QTest::mouseClick(form->LMDButton6, Qt::LeftButton);
    QCOMPARE(ui_.errors.size(), 1);
    QCOMPARE(ui_.errors[0].message, QStringLiteral("In %1 kann nicht geschrieben werden. Ist kein Verzeichnis.").arg(UserIni()));
    // The window stays open because the settings could not be written.
    QVERIFY(form->isVisible());
  }
};

// QTEST_MAIN creates the application and runs each private slot, calling init before each test and
// cleanup after it.
QTEST_MAIN(InstalledWindowTest)
#include "installed_window_test.moc"

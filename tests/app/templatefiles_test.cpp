// The template files behind the template area, without a window: which name zindral.ini keeps
// for a chosen file, saving in the encoding it came in, what counts as edited, and the dialogs'
// folder.

#include "app/templatefiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "test_files.h"

using namespace zindral;

class TemplateFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void keepsTheEncodingAndWhatWasSaved() {
    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("alt.tpl"));
    WriteBytes(file, "Gr\xfc\xdf" "e \xa7Zeit\xa7");  // Windows-1252
    TemplateFiles files(PortablePlaces(dir.path().toStdU32String()));
    const Text templ = files.Load(file.toStdU32String());
    QCOMPARE(Q(templ), QStringLiteral("Grüße §Zeit§"));
    QCOMPARE(files.SaveSuggestion(), file);
    QVERIFY(!files.Edited(templ));
    QVERIFY(!files.Edited(U""));  // an empty area loses nothing
    QVERIFY(files.Edited(templ + U"!"));
    files.Save(dir.filePath(QStringLiteral("neu.tpl")), templ + U"!");
    QCOMPARE(ReadBytes(dir.filePath(QStringLiteral("neu.tpl"))), QByteArray("Gr\xfc\xdf" "e \xa7Zeit\xa7!"));
    files.MarkSaved(templ + U"!");
    QVERIFY(!files.Edited(templ + U"!"));
  }

  // Portable, a bare name; installed, a bare name only where the start-up lookup finds this very
  // file, else the full path. A name no line can hold is refused.
  void theNameKeptForAChosenFile() {
    const QTemporaryDir dir;
    const QString mine = dir.filePath(QStringLiteral("vorlagen/mein.tpl"));
    const QString elsewhere = dir.filePath(QStringLiteral("anderswo/mein.tpl"));
    WriteBytes(mine, "x");
    WriteBytes(elsewhere, "y");
    Places installed;
    installed.installed = true;
    installed.settingsFile = dir.filePath(QStringLiteral("zindral.ini")).toStdU32String();
    installed.dialogFolder = dir.filePath(QStringLiteral("vorlagen")).toStdU32String();
    QCOMPARE(Q(TemplateFiles(installed).RememberedName(mine)), QStringLiteral("mein.tpl"));
    QCOMPARE(Q(TemplateFiles(installed).RememberedName(elsewhere)), elsewhere);
    QCOMPARE(Q(TemplateFiles(PortablePlaces(dir.path().toStdU32String())).RememberedName(elsewhere)),
             QStringLiteral("mein.tpl"));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             TemplateFiles(installed).RememberedName(dir.filePath(QStringLiteral("a\nb.tpl"))));
  }

  // The folder of the last choice, across starts, while it is there.
  void theDialogsFolder() {
    const QTemporaryDir dir;
    const Places places = PortablePlaces(dir.path().toStdU32String());
    const QString chosen = dir.filePath(QStringLiteral("sub/x.tpl"));
    WriteBytes(chosen, "x");
    TemplateFiles files(places);
    files.Start(U"default.tpl");
    const QString start = files.DialogFolder();
    files.RememberFolder(chosen);
    QCOMPARE(files.DialogFolder(), dir.filePath(QStringLiteral("sub")));
    TemplateFiles again(places);
    again.Start(U"default.tpl");
    QCOMPARE(again.DialogFolder(), dir.filePath(QStringLiteral("sub")));
    QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).removeRecursively());
    QCOMPARE(again.DialogFolder(), start);
  }
};

QTEST_GUILESS_MAIN(TemplateFilesTest)
#include "templatefiles_test.moc"

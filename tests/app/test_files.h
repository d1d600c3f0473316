#pragma once
// Small file and text helpers, and the folders a window test runs in, shared by the window's tests.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include "parse/text.h"
#include "settings/places.h"

namespace zindral {

inline QString Q(TextView text) { return QString::fromStdU32String(Text(text)); }

// A program run from its own folder: zindral.ini there, or at ini when that is given.
inline Places PlacesOf(const QString& exeDir, const QString& ini = {}) {
  Places places = PortablePlaces(exeDir.toStdU32String());
  if (!ini.isEmpty()) places.settingsFile = ini.toStdU32String();
  return places;
}

inline QByteArray ReadBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

// Creates the folders on the way.
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(f.write(bytes), bytes.size());
}

// The scene of one window test: the program's folder, where zindral.ini lies, and a working
// folder that is the current directory while this lives; the clipboard starts empty.
class ProgramFolders {
 public:
  ProgramFolders() : oldCwd_(QDir::currentPath()) {
    QVERIFY(QDir::setCurrent(work.path()));
    QGuiApplication::clipboard()->clear();
  }
  ProgramFolders(const ProgramFolders&) = delete;
  ProgramFolders& operator=(const ProgramFolders&) = delete;
  ~ProgramFolders() { QDir::setCurrent(oldCwd_); }

  QString Ini() const { return exe.filePath(QStringLiteral("zindral.ini")); }

  const QTemporaryDir exe;
  const QTemporaryDir work;

 private:
  QString oldCwd_;
};

}  // namespace zindral

// Zindral: an OGame battle report in, a forum post on the clipboard out.

#include <QApplication>
#include <QStringList>
#include <cstdio>

#include "app/commandline.h"
#include "app/translations.h"
#include "app/uiseam.h"
#include "app/zindral.h"
#include "settings/places.h"
#include "settings/settings.h"

namespace {

void Print(FILE* to, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), to);
}

// --help and --version answer before any display is needed.
bool AnswersAtOnce(int argc, char* argv[], int& status) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const zindral::CommandLine line = zindral::ParseCommandLine(args);
  if (line.action == zindral::CommandLine::Action::Help) {
    Print(stdout, zindral::HelpText());
  } else if (line.action == zindral::CommandLine::Action::Version) {
    Print(stdout, zindral::VersionText());
  } else {
    return false;
  }
  status = 0;
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  int status = 0;
  if (AnswersAtOnce(argc, argv, status)) return status;

  zindral::DisplayGuard guard;
  QApplication app(argc, argv);
  guard.Connected();
  QApplication::setApplicationName(zindral::kApplicationTitle);

  // Qt's own options (-platform, -style …) are gone from arguments() by now.
  const zindral::CommandLine line = zindral::ParseCommandLine(QApplication::arguments().mid(1));
  if (line.action == zindral::CommandLine::Action::Wrong) {
    Print(stderr, zindral::WrongArgumentText(line.wrong));
    return 2;
  }
  // Qt's dialogs and menus speak German like the rest; the system's error texts follow the
  // user's locale, which QApplication has already set.
  zindral::InstallGermanTranslations();

  zindral::QtUiSeam ui;
  // FormCreate runs inside the constructor; its error box, if any, comes before the window.
  zindral::TForm1 form(ui, zindral::FindPlaces(zindral::ExecutableDirectory()));
  zindral::Form1 = &form;
  form.show();
  form.OpenFiles(line.files);
  const int result = app.exec();
  zindral::Form1 = nullptr;
  return result;
}

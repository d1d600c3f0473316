// Zindral: an OGame battle report in, a forum post on the clipboard out.

#include <QApplication>

#include "app/translations.h"
#include "app/uiseam.h"
#include "app/zindral.h"
#include "settings/places.h"
#include "settings/settings.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(zindral::kApplicationTitle);
  // Qt's dialogs and menus speak German like the rest; the system's error texts follow the
  // user's locale, which QApplication has already set.
  zindral::InstallGermanTranslations();

  zindral::QtUiSeam ui;
  // FormCreate runs inside the constructor; its error box, if any, comes before the window.
  zindral::TForm1 form(ui, zindral::FindPlaces(zindral::ExecutableDirectory()));
  zindral::Form1 = &form;
  form.show();
  const int result = app.exec();
  zindral::Form1 = nullptr;
  return result;
}

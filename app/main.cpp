// Zindral: a German OGame battle report in, a forum post on the clipboard out.

#include <QApplication>

#include "app/uiseam.h"
#include "app/zindral.h"
#include "settings/places.h"
#include "settings/settings.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(zindral::kApplicationTitle);

  zindral::QtUiSeam ui;
  // FormCreate runs inside the constructor; its error box, if any, comes before the window.
  zindral::TForm1 form(ui, zindral::FindPlaces(zindral::ExecutableDirectory()));
  zindral::Form1 = &form;
  form.show();
  const int result = app.exec();
  zindral::Form1 = nullptr;
  return result;
}

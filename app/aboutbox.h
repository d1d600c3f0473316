#pragma once
// The about box: what it says, and the modal dialog built from it.

#include <QString>

#include "zindral_version.h"

class QDialog;
class QWidget;

namespace zindral {

class UiSeam;

class TLMDAboutDlg {
 public:
  QString Title = QStringLiteral("Info");
  QString AppName = QStringLiteral("Zindral");
  QString Version = QString::fromUtf8(kVersionText);
  QString Description = QStringLiteral(
      "Mit Zindral lassen sich OGame-Kampfberichte wie in einem Rollenspiel als "
      "Geschichte im Forum posten.\n"
      "\n"
      "Die Textvorlagen ersparen dabei das lange Nachbearbeiten jedes einzelnen Berichts.");
  QString Credit = QStringLiteral("Programmiert vom Zindral-Team");

  // Shows the box modally through the seam.
  void Execute(QWidget* parent, UiSeam& ui) const;
};

}  // namespace zindral

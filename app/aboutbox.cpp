#include "app/aboutbox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "app/placement.h"
#include "app/uiseam.h"

namespace zindral {

namespace {

QLabel* AddLabel(QVBoxLayout* layout, QDialog* dialog, const QString& name, const QString& text) {
  auto* label = new QLabel(text, dialog);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // A fixed width gives wrapped lines a definite height, so the box never cuts them off.
  label->setFixedWidth(300);
  layout->addWidget(label);
  return label;
}

}  // namespace

void TLMDAboutDlg::Execute(QWidget* parent, UiSeam& ui) const {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("LMDAboutDlg1"));
  dialog.setWindowTitle(Title);
  dialog.setModal(true);
  auto* layout = new QVBoxLayout(&dialog);

  QLabel* name = AddLabel(layout, &dialog, QStringLiteral("AppName"), AppName);
  QFont big = name->font();
  big.setPointSize(20);
  big.setBold(true);
  name->setFont(big);
  AddLabel(layout, &dialog, QStringLiteral("Version"), Version);

  auto* line = new QFrame(&dialog);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  layout->addWidget(line);

  AddLabel(layout, &dialog, QStringLiteral("Description"), Description);
  AddLabel(layout, &dialog, QStringLiteral("Credit"), Credit);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Centred over the window, as Qt would place it, but wholly on the screen even when the
  // window itself does not fit there.
  dialog.adjustSize();
  if (parent != nullptr) {
    const QPoint centre = parent->window()->frameGeometry().center();
    dialog.move(centre - QPoint(dialog.width() / 2, dialog.height() / 2));
  }
  KeepOnScreen(dialog);
  ui.RunModal(dialog);
}

}  // namespace zindral

/*
 * Shows the window's modal boxes with Qt: open and save file dialogs built from one request, a
 * plain-text error box, and a question box that answers with a button index. RunStep wraps a
 * command so that a std::exception it throws reaches the seam's error box as a sentence instead of
 * leaving the event handler.
 */
#include "app/uiseam.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <exception>
#include <new>

#include "file/fileerror.h"

namespace zindral {

namespace {

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                      QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, request.title, request.directory, request.filter);
  dialog.setAcceptMode(mode);
  // AnyFile: opening a name that does not exist is allowed; loading it then reports the error.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  // The save dialog never asks before replacing, because the window asks its own replace question
  // after the dialog returns.
  if (mode == QFileDialog::AcceptSave) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

void RunStep(UiSeam& ui, QWidget* parent, const std::function<void()>& step) {
  QString message;
  try {
    step();
    return;
  } catch (const std::bad_alloc&) {
    message = QString::fromUtf8(kOutOfMemoryMessage);
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  }
  // Only a last character above '.' in code order gets a full stop: "nicht gefunden" gains one,
  // while "fertig." and "fertig!" are left as they are.
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) message += QLatin1Char('.');
  ui.ErrorBox(parent, kApplicationTitle, message);
}

QString QtUiSeam::OpenFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtUiSeam::SaveFileName(QWidget* parent, const FileDialogRequest& request) {
  return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

void QtUiSeam::ErrorBox(QWidget* parent, const QString& title, const QString& message) {
  QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);  // paths may hold "<" and "&"
  box.exec();
}

void QtUiSeam::RunModal(QDialog& dialog) { dialog.exec(); }

int QtUiSeam::Ask(QWidget* parent, const Question& question) {
  QMessageBox box(QMessageBox::Question, question.title, question.text, QMessageBox::NoButton,
                  parent);
  box.setTextFormat(Qt::PlainText);
  QList<QAbstractButton*> buttons;
  for (const QString& caption : question.buttons) {
    buttons << box.addButton(caption, QMessageBox::AcceptRole);
  }
  if (!buttons.isEmpty()) {
    // An escape index outside the buttons makes value() give null, so no default or escape button
    // is set then.
    box.setDefaultButton(qobject_cast<QPushButton*>(buttons.value(question.escape)));
    box.setEscapeButton(buttons.value(question.escape));
  }
  box.exec();
  // A box closed without a recorded button click gives the escape answer.
  const auto pressed = buttons.indexOf(box.clickedButton());
  return pressed < 0 ? question.escape : static_cast<int>(pressed);
}

}  // namespace zindral

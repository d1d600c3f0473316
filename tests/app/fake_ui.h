#pragma once
// Answers the window's dialogs from queues and records every box it was asked to show.

#include <QDialog>
#include <QLabel>
#include <QList>
#include <QQueue>
#include <QStringList>

#include "app/uiseam.h"

namespace zindral {

class FakeUi : public UiSeam {
 public:
  struct Shown {
    QString title;
    QString message;
  };

  QQueue<QString> openAnswers;  // an empty answer cancels
  QQueue<QString> saveAnswers;
  QList<FileDialogRequest> openRequests;
  QList<FileDialogRequest> saveRequests;
  QList<Shown> errors;
  QList<Shown> dialogs;  // title and the texts of every label, one per line
  QList<QRect> dialogPlaces;  // where each dialog was to open: position and size

  QString OpenFileName(QWidget*, const FileDialogRequest& request) override {
    openRequests.append(request);
    return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
  }
  QString SaveFileName(QWidget*, const FileDialogRequest& request) override {
    saveRequests.append(request);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
  }
  void ErrorBox(QWidget*, const QString& title, const QString& message) override {
    errors.append({title, message});
  }
  void RunModal(QDialog& dialog) override {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    dialogs.append({dialog.windowTitle(), texts.join(QLatin1Char('\n'))});
    modalWasModal = dialog.isModal();
    dialogPlaces.append(QRect(dialog.pos(), dialog.size()));
  }
  bool modalWasModal = false;

  QQueue<int> askAnswers;    // none left: the question is closed (its escape answer)
  QList<Question> questions;
  int Ask(QWidget*, const Question& question) override {
    questions.append(question);
    return askAnswers.isEmpty() ? question.escape : askAnswers.dequeue();
  }
};

}  // namespace zindral

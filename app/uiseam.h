#pragma once
// Everything the window shows modally goes through here, so tests can answer it without a
// user: the file dialogs, the error box and the about box.

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace zindral {

// Shown on the task bar and as the title of every error box.
inline const QString kApplicationTitle = QStringLiteral("Zindral");

// A question in a box of its own, answered by one of its buttons.
struct Question {
  QString title;
  QString text;
  QStringList buttons;  // left to right
  int escape = 0;       // the safe answer: the default button, and Esc or the frame's close
};

// What a file dialog is opened with.
struct FileDialogRequest {
  QString title;
  QString filter;         // e.g. "*.tpl"
  QString defaultSuffix;  // without its dot, e.g. "tpl"
  QString directory;      // the folder it starts in
  QString fileName;       // suggested file: the full path chosen last time, or empty
};

class UiSeam {
 public:
  virtual ~UiSeam() = default;
  // The chosen file's full path; empty when cancelled. The open dialog accepts names of files
  // that do not exist; the save dialog replaces a file without asking.
  virtual QString OpenFileName(QWidget* parent, const FileDialogRequest& request) = 0;
  virtual QString SaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
  // A modal box with an error icon and one OK button.
  virtual void ErrorBox(QWidget* parent, const QString& title, const QString& message) = 0;
  // Runs a dialog modally until it is closed.
  virtual void RunModal(QDialog& dialog) = 0;
  // Shows the question modally; the index of the button pressed.
  virtual int Ask(QWidget* parent, const Question& question) = 0;
};

// Runs one step of a command; an error ends it and is shown in ui's error box over parent,
// as a sentence with its full stop (running out of memory in its own German words).
void RunStep(UiSeam& ui, QWidget* parent, const std::function<void()>& step);

// The real thing: Qt's dialogs and message box.
class QtUiSeam : public UiSeam {
 public:
  QString OpenFileName(QWidget* parent, const FileDialogRequest& request) override;
  QString SaveFileName(QWidget* parent, const FileDialogRequest& request) override;
  void ErrorBox(QWidget* parent, const QString& title, const QString& message) override;
  void RunModal(QDialog& dialog) override;
  int Ask(QWidget* parent, const Question& question) override;
};

}  // namespace zindral

#pragma once
// zindral's command line: files to open, and --help and --version, which answer on the terminal
// without a window.

#include <QString>
#include <QStringList>

namespace zindral {

struct CommandLine {
  enum class Action { Run, Help, Version, Wrong };
  Action action = Action::Run;
  QStringList files;  // to open, in their order
  QString wrong;      // the argument that is no option of zindral
};

// args without the program's name. "--" ends the options, "-" alone is a file name.
CommandLine ParseCommandLine(const QStringList& args);

// The answers on standard output, each ending in a line break.
QString HelpText();
QString VersionText();
// The line on standard error for a wrong argument.
QString WrongArgumentText(const QString& wrong);
// The line on standard error when no display can be reached.
QString NoDisplayText(const QString& display);

// Holds Qt's messages back while QApplication connects to the display. When that fails, Qt
// would print its own English lines and abort; instead the one line of NoDisplayText goes to
// standard error and the process ends with status 1. Once connected, the held messages are
// passed on as they would have been.
class DisplayGuard {
 public:
  DisplayGuard();
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
  void Connected();
};

}  // namespace zindral

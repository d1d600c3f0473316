/*
 * Turns zindral's arguments into one action plus the files to open, and builds the German lines
 * printed for help, version, a wrong option and a missing display. DisplayGuard and HoldMessage
 * share two globals: the guard installs HoldMessage and a list for held messages, and Connected
 * restores the earlier handler and replays the list. The guard must exist before QApplication is
 * built, and Connected is called once it stands. A fatal message while the guard is active ends
 * the process with NoDisplayText instead.
 */
#include "app/commandline.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "zindral_version.h"

namespace zindral {

// The first help, version or unknown option returns at once and drops any files gathered before
// it, so "a.txt --help" yields Help. After "--", every argument, "-h" included, becomes a file,
// and a lone "-" is always one.
CommandLine ParseCommandLine(const QStringList& args) {
  CommandLine line;
  bool options = true;
  for (const QString& arg : args) {
    if (options && arg == QLatin1String("--")) {
      options = false;
    } else if (options && (arg == QLatin1String("--help") || arg == QLatin1String("-h"))) {
      line.action = CommandLine::Action::Help;
      return line;
    } else if (options && (arg == QLatin1String("--version") || arg == QLatin1String("-v"))) {
      line.action = CommandLine::Action::Version;
      return line;
    } else if (options && arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
      line.action = CommandLine::Action::Wrong;
      line.wrong = arg;
      return line;
    } else {
      line.files << arg;
    }
  }
  return line;
}

QString HelpText() {
  return QStringLiteral(
      "Aufruf: zindral [DATEI …]\n"
      "Öffnet das Fenster von Zindral: einen OGame-Kampfbericht einfügen, mit einer Vorlage\n"
      "(*.tpl) zum Forenbeitrag machen und diesen in die Zwischenablage kopieren.\n"
      "\n"
      "Dateien werden geladen wie mit der Maus ins Fenster gezogen: eine *.tpl als Vorlage\n"
      "(wie mit „Laden“), jede andere als Kampfbericht ins linke Feld.\n"
      "\n"
      "  -h, --help     diese Hilfe zeigen\n"
      "  -v, --version  die Version zeigen\n"
      "  --             was folgt, sind Dateinamen\n"
      "\n"
      "Ohne Fenster arbeitet zindral-cli (zindral-cli --help).\n");
}

QString VersionText() {
  return QStringLiteral("Zindral %1\n").arg(QString::fromUtf8(kVersionText));
}

QString WrongArgumentText(const QString& wrong) {
  return QStringLiteral("zindral: unbekannte Option „%1“ (zindral --help zeigt die Aufrufe)\n")
      .arg(wrong);
}

QString NoDisplayText(const QString& display) {
  const QString which = display.isEmpty() ? QStringLiteral("DISPLAY ist leer")
                                          : QStringLiteral("DISPLAY=%1").arg(display);
  return QStringLiteral(
             "zindral: kein Bildschirm erreichbar (%1): in einer grafischen Sitzung starten, "
             "ohne Fenster arbeitet zindral-cli\n")
      .arg(which);
}

namespace {

// A message and where it came from; the context's strings are static ones of the caller.
struct Held {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};
// Non-null only between the constructor and Connected; while it is null, HoldMessage is no longer
// installed.
std::vector<Held>* held = nullptr;
QtMessageHandler previous = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const QByteArray line = NoDisplayText(qEnvironmentVariable("DISPLAY")).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    // Nothing of the half-made application may run its destructors now.
    std::_Exit(1);
  }
  // Only the context's pointers are stored, not copies of their strings.
  held->push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

DisplayGuard::DisplayGuard() {
  held = new std::vector<Held>();
  previous = qInstallMessageHandler(HoldMessage);
}

// Checking held makes a second call, such as the destructor's after an explicit one, do nothing.
void DisplayGuard::Connected() {
  if (held == nullptr) return;
  // The earlier handler goes back first, so the replay reaches it rather than HoldMessage.
  qInstallMessageHandler(previous);
  std::vector<Held> messages = std::move(*held);
  delete held;
  held = nullptr;
  for (const Held& m : messages) {
    qt_message_output(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
  }
}

DisplayGuard::~DisplayGuard() { Connected(); }

}  // namespace zindral

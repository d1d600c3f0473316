#pragma once
// "Für Discord kopieren" (Strg+Umschalt+D): the post as Discord writes it, cut into messages of
// at most 2,000 characters, one message to the clipboard per press. Markdown, or one coloured
// ansi block while "Discord farbig" is ticked; that choice is kept in zindral.ini once it has
// been used.

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <cstddef>

#include "app/note.h"
#include "settings/places.h"
#include "settings/settings.h"

class QMenu;
class QPlainTextEdit;
class QWidget;

namespace zindral {

class UiSeam;

inline const QString kDiscordEntry = QStringLiteral("Für Discord kopieren");
inline const QString kDiscordColouredEntry = QStringLiteral("Discord farbig");
inline QKeySequence DiscordKeys() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D); }

// What the note says after a press.
inline const QString kNoteDiscordCopied = QStringLiteral("Für Discord kopiert");
inline const QString kNoteDiscordPart = QStringLiteral("Teil %1 von %2 kopiert");
inline const QString kNoteDiscordLastPart = QStringLiteral("Teil %1 von %2 kopiert – der letzte");
inline const QString kNoteDiscordAgain = QStringLiteral("Teil 1 von %1 kopiert – wieder von vorn");
inline const QString kWarnDiscordNoPost =
    QStringLiteral("Noch kein Beitrag: erst „bearbeiten & kopieren“ drücken.");
inline const QString kWarnDiscordEmpty =
    QStringLiteral("Der Beitrag ist leer: nichts für Discord kopiert.");

class TDiscordCopy : public QObject {
  Q_OBJECT

 public:
  // post: the area that holds the post after a run; any change of it starts again at part 1.
  // settings: the window's record, whose DiscordColoured this reads and switches.
  TDiscordCopy(QPlainTextEdit& post, UiSeam& ui, Places places, inirec& settings, inirec& saved, QObject* parent);

  struct Result {
    QString note;
    TNote::Kind kind;
  };
  // Puts the next part on the clipboard (the first after a change, again the first after the
  // last); the clipboard stays as it is when there is nothing to copy.
  Result CopyNext();

  // The area holds a fresh post, or a template again (loaded, not yet run).
  void PostMade();
  void TemplateLoaded();

  // Adds the checkable "Discord farbig" to menu; a failed save shows its error over window.
  void AddColouredEntry(QMenu& menu, QWidget* window);
  // Switches the coloured form on or off and keeps the choice in zindral.ini at once.
  void SetColoured(bool on, QWidget* window);

 private:
  void Restart() { next_ = 0; }

  QPlainTextEdit& post_;
  UiSeam& ui_;
  Places places_;
  inirec& settings_;
  inirec& saved_;  // the window's SavedSettings
  bool hasPost_ = false;
  size_t next_ = 0;  // the part the next press copies, counted from 0
};

}  // namespace zindral

#pragma once
// The preview: the template area's text as a forum shows it, in a window of its own beside the
// main window. Opened with F5 or "Vorschau" in either area's context menu; while open it
// follows every change of the template area. Its place on the screen is kept in zindral.ini
// under [Vorschau], written only once the preview has been used. Its own context menu and
// Ctrl+Shift+D copy the post for Discord, as in the main window.

#include <QObject>
#include <QPoint>
#include <QString>

#include "settings/places.h"

class QCloseEvent;
class QMenu;
class QTextBrowser;
class QTimer;
class QWidget;

namespace zindral {

class TForm1;
class TNote;
class UiSeam;

inline const QString kPreviewTitle = QStringLiteral("Zindral - Vorschau");
inline const QString kPreviewEntry = QStringLiteral("Vorschau");
inline constexpr TextView kPreviewSection = U"Vorschau";

class TPreview : public QObject {
  Q_OBJECT

 public:
  // Adds F5 to form; the window itself is made on first use.
  TPreview(TForm1& form, UiSeam& ui, Places places);

  // Shows the preview (made, placed and filled the first time) and brings it to the front.
  void Open();
  // Adds "Vorschau" (F5) to a context menu of the main window.
  void AddEntry(QMenu& menu);

  // The preview window, its view and its note; null until the first Open.
  QWidget* Window() const { return window_; }
  QTextBrowser* Browser() const { return browser_; }
  TNote* Note() const { return note_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateWindow();
  void ShowContextMenu(const QPoint& at);
  // Für Discord kopieren, with the note in this window, where the user is looking.
  void CopyForDiscord();
  void Render();
  // Stores the window's place; an error shows in the error box like a command's.
  void Remember();

  TForm1& form_;
  UiSeam& ui_;
  Places places_;
  QWidget* window_ = nullptr;
  QTextBrowser* browser_ = nullptr;
  TNote* note_ = nullptr;
  QTimer* pending_ = nullptr;  // gathers a burst of edits into one rendering
};

}  // namespace zindral

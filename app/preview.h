#pragma once
// The preview: the template area's text as a forum shows it, on a dark board or a light one,
// in a window of its own beside the main window, never over it. Opened with F5 or "Vorschau"
// in either area's context menu, the keyboard staying where it was; while open it follows
// every change of the template area. Its place on the screen and the board are kept in
// zindral.ini under [Vorschau], written only once the preview has been used. Its own context
// menu and Ctrl+Shift+D copy the post for Discord, as in the main window; Ctrl+Return runs
// "bearbeiten & kopieren", F5 goes back to the main window, Esc closes it, Ctrl+Q quits.

#include <QObject>
#include <QPoint>
#include <QString>
#include <set>

#include "app/previewhtml.h"

#include "settings/places.h"

class QCloseEvent;
class QMenu;
class QPlainTextEdit;
class QTextBrowser;
class QTimer;
class QUrl;
class QWidget;

namespace zindral {

class TDiscordCopy;
class TNote;
class UiSeam;

inline const QString kPreviewTitle = QStringLiteral("Zindral - Vorschau");
inline const QString kPreviewEntry = QStringLiteral("Vorschau");
inline constexpr TextView kPreviewSection = U"Vorschau";
// The context menu's switch to the light board, kept as Hell=1 in [Vorschau].
inline const QString kLightBoardEntry = QStringLiteral("Heller Hintergrund");
inline constexpr TextView kLightBoardKey = U"Hell";

class TPreview : public QObject {
  Q_OBJECT

 public:
  // The preview of main's post area, beside main, copying for Discord through discord. Adds F5
  // to main; the window itself is made on first use. It knows the main window only as these
  // and tells it what to do by its signals.
  TPreview(QWidget& main, QPlainTextEdit& post, TDiscordCopy& discord, UiSeam& ui, Places places);

  // Shows the preview (made, placed and filled the first time) and brings it to the front;
  // the keyboard focus stays where it was.
  void Open();
  // Adds "Vorschau" (F5) to a context menu of the main window.
  void AddEntry(QMenu& menu);

  // The preview window, its view and its note; null until the first Open.
  QWidget* Window() const { return window_; }
  QTextBrowser* Browser() const { return browser_; }
  TNote* Note() const { return note_; }
  Board CurrentBoard() const { return board_; }
  // Switches the board and keeps the choice; an error shows in the error box.
  void SetBoard(Board board);

 signals:
  // The preview's keys for the main window's commands: Ctrl+Return, Ctrl+Q.
  void runRequested();
  void quitRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateWindow();
  void ShowContextMenu(const QPoint& at);
  // Für Discord kopieren, with the note in this window, where the user is looking.
  void CopyForDiscord();
  void Render();
  // Opens or closes the spoiler a title link names.
  void FollowLink(const QUrl& url);
  // Beside or under the main window, shrunk to the room there, wanted: the outer size the
  // window would like. When no side has enough, moveMain moves the main window up to the top
  // of the screen to make room below it; otherwise the side with the most room is taken.
  void Place(QSize wanted, bool moveMain);
  // Placed anew when it lies over the main window or off the screen.
  void KeepClear(bool moveMain);
  // Stores the window's place; an error shows in the error box like a command's.
  void Remember();

  QWidget& main_;  // the main window
  QPlainTextEdit& post_;
  TDiscordCopy& discord_;
  UiSeam& ui_;
  Places places_;
  QWidget* window_ = nullptr;
  QTextBrowser* browser_ = nullptr;
  TNote* note_ = nullptr;
  QTimer* pending_ = nullptr;  // gathers a burst of edits into one rendering
  Board board_ = Board::Dark;
  std::set<int> openSpoilers_;
};

}  // namespace zindral

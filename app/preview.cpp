#include "app/preview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QUrl>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <utility>

#include "app/areatext.h"
#include "app/discordcopy.h"
#include "app/note.h"
#include "app/placement.h"
#include "app/uiseam.h"
#include "settings/settings.h"

namespace zindral {

namespace {

constexpr QSize kDefaultSize(520, 480);  // outer size, where the screen has room for it
constexpr QSize kLeastSize(320, 200);    // smaller only where the screen leaves no more
constexpr int kGap = 8;          // between the main window and a preview placed beside it
constexpr int kRenderDelay = 60;  // ms of quiet before the text is rendered again

QShortcut* AddKeys(QWidget* window, const QList<QKeySequence>& keys) {
  auto* shortcut = new QShortcut(window);
  shortcut->setKeys(keys);
  shortcut->setContext(Qt::WindowShortcut);
  return shortcut;
}

}  // namespace

TPreview::TPreview(QWidget& main, QPlainTextEdit& post, TDiscordCopy& discord, UiSeam& ui, Places places)
    : QObject(&main), main_(main), post_(post), discord_(discord), ui_(ui), places_(std::move(places)) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), &main);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, &TPreview::Open);

  pending_ = new QTimer(this);
  pending_->setSingleShot(true);
  pending_->setInterval(kRenderDelay);
  connect(pending_, &QTimer::timeout, this, &TPreview::Render);
  connect(&post_, &QPlainTextEdit::textChanged, this, [this] {
    if (window_ != nullptr && window_->isVisible()) pending_->start();
  });

  // The main window closing ends the program; an open preview keeps its place for next time.
  // Widened or moved onto the preview, the main window would be covered by it.
  main.installEventFilter(this);
}

void TPreview::AddEntry(QMenu& menu) {
  QAction* open = menu.addAction(kPreviewEntry, this, &TPreview::Open);
  open->setShortcut(QKeySequence(Qt::Key_F5));
}

void TPreview::ShowContextMenu(const QPoint& at) {
  std::unique_ptr<QMenu> menu(browser_->createStandardContextMenu(at));
  menu->addSeparator();
  menu->addAction(kDiscordEntry, this, &TPreview::CopyForDiscord)->setShortcut(DiscordKeys());
  discord_.AddColouredEntry(*menu, window_);
  menu->addSeparator();
  QAction* light = menu->addAction(kLightBoardEntry);
  light->setCheckable(true);
  light->setChecked(board_ == Board::Light);
  connect(light, &QAction::toggled, this,
          [this](bool on) { SetBoard(on ? Board::Light : Board::Dark); });
  menu->exec(browser_->viewport()->mapToGlobal(at));
}

void TPreview::CopyForDiscord() {
  RunStep(ui_, window_, [this] {
    const TDiscordCopy::Result copied = discord_.CopyNext();
    // Over the lower left of the view, clear of its scroll bar.
    const QRect view(browser_->viewport()->mapTo(window_, QPoint(0, 0)),
                     browser_->viewport()->size());
    const QPoint at(view.left() + 6, view.bottom() - 6);
    note_->Show(copied.note, copied.kind, at, view.width() - 12);
  });
}

void TPreview::CreateWindow() {
  window_ = new QWidget(&main_, Qt::Window);
  window_->setObjectName(QStringLiteral("Vorschau"));
  window_->setWindowTitle(kPreviewTitle);
  window_->setAttribute(Qt::WA_DeleteOnClose, false);
  window_->setAttribute(Qt::WA_ShowWithoutActivating);
  // Below this its title and its headings break; a remembered smaller size grows to it.
  window_->setMinimumSize(kLeastSize.shrunkBy(kAssumedFrame));
  browser_ = new QTextBrowser(window_);
  browser_->setObjectName(QStringLiteral("VorschauText"));
  browser_->setOpenLinks(false);  // a preview shows links, it does not follow them
  connect(browser_, &QTextBrowser::anchorClicked, this, &TPreview::FollowLink);
  browser_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(browser_, &QWidget::customContextMenuRequested, this, &TPreview::ShowContextMenu);
  auto* layout = new QVBoxLayout(window_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  window_->installEventFilter(this);
  note_ = new TNote(window_);
  connect(AddKeys(window_, {DiscordKeys()}), &QShortcut::activated, this, &TPreview::CopyForDiscord);
  connect(AddKeys(window_, {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}),
          &QShortcut::activated, this, &TPreview::runRequested);
  connect(AddKeys(window_, {QKeySequence(Qt::Key_F5)}), &QShortcut::activated, this, [this] {
    main_.raise();
    main_.activateWindow();
  });
  connect(AddKeys(window_, {QKeySequence(Qt::Key_Escape)}), &QShortcut::activated, window_, &QWidget::close);
  connect(AddKeys(window_, {QKeySequence(Qt::CTRL | Qt::Key_Q)}), &QShortcut::activated, this,
          &TPreview::quitRequested);

  if (LoadSettingsValue(places_, kPreviewSection, kLightBoardKey) == Text(U"1")) board_ = Board::Light;
  if (const std::optional<WindowPlace> place = LoadWindowPlace(places_, kPreviewSection)) {
    window_->resize(place->Width, place->Height);
    window_->move(place->Left, place->Top);
    KeepClear(true);
  } else {
    Place(kDefaultSize, true);
  }
}

void TPreview::Open() {
  if (window_ == nullptr) CreateWindow();
  else if (!window_->isVisible()) KeepClear(true);  // the main window may have moved meanwhile
  Render();
  // The keyboard stays where it was: the user goes on typing in the main window.
  QWidget* active = QApplication::activeWindow();
  window_->show();
  window_->raise();
  if (active != nullptr && active != window_) active->activateWindow();
}

void TPreview::Place(QSize wanted, bool moveMain) {
  const QRect frame = OuterFrame(*window_);
  const QRect client = window_->geometry();
  const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                         frame.right() - client.right(), frame.bottom() - client.bottom());
  QScreen* screen = main_.screen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  // Never below the least size: where no side has room for that, the preview may lie over a
  // part of the main window rather than come up too small to read.
  wanted = wanted.expandedTo(kLeastSize);
  std::optional<QRect> at = PlaceBeside(OuterFrame(main_), area, wanted, kLeastSize, kGap);
  if (!at && moveMain) {
    // A small screen: the main window goes up to make room below it.
    main_.move(main_.pos().x(), area.top());
    at = PlaceBeside(OuterFrame(main_), area, wanted, kLeastSize, kGap);
  }
  if (!at) {
    window_->resize(wanted.boundedTo(area.size()).expandedTo(kLeastSize).shrunkBy(margins));
    KeepOnScreen(*window_);
    return;
  }
  window_->resize(at->size().shrunkBy(margins));
  window_->move(at->topLeft());
}

void TPreview::KeepClear(bool moveMain) {
  const QRect frame = OuterFrame(*window_);
  const QList<QScreen*> screens = QGuiApplication::screens();
  const bool onScreen = std::any_of(screens.begin(), screens.end(), [&](const QScreen* s) {
    return s->availableGeometry().contains(frame);
  });
  if (onScreen && !frame.intersects(OuterFrame(main_))) return;
  // A place kept from a bigger screen is replaced as on the first opening, not squeezed.
  QScreen* screen = main_.screen();
  const bool fits = screen != nullptr && screen->availableGeometry().size().expandedTo(frame.size()) ==
                                             screen->availableGeometry().size();
  Place(fits ? frame.size() : kDefaultSize, moveMain);
}

void TPreview::SetBoard(Board board) {
  board_ = board;
  if (window_ != nullptr) Render();
  RunStep(ui_, window_ != nullptr ? window_ : &main_, [this] {
    SaveSettingsValue(kPreviewSection, kLightBoardKey, board_ == Board::Light ? U"1" : U"0", places_);
  });
}

void TPreview::FollowLink(const QUrl& url) {
  if (url.scheme() != kSpoilerScheme) return;
  bool number = false;
  const int spoiler = url.path().toInt(&number);
  if (!number) return;
  if (!openSpoilers_.erase(spoiler)) openSpoilers_.insert(spoiler);
  Render();
}

void TPreview::Render() {
  pending_->stop();
  const QString html = PreviewHtml(AreaText(post_), board_, openSpoilers_);
  // The view's own colours too: list bullets and the room below a short post.
  QPalette palette = browser_->palette();
  palette.setColor(QPalette::Base, QColor(ColoursOf(board_).page));
  palette.setColor(QPalette::Text, QColor(ColoursOf(board_).text));
  browser_->setPalette(palette);
  // Rendering anew scrolls to the top; a preview that follows typing keeps its place.
  const int scrolled = browser_->verticalScrollBar()->value();
  browser_->setHtml(html);
  browser_->verticalScrollBar()->setValue(scrolled);
}

void TPreview::Remember() {
  const QRect frame = window_->frameGeometry();
  const WindowPlace place{frame.left(), frame.top(), window_->width(), window_->height()};
  RunStep(ui_, window_, [&] { SaveWindowPlace(place, kPreviewSection, places_); });
}

bool TPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && window_ != nullptr) {
    if (watched == window_ || (watched == &main_ && window_->isVisible())) Remember();
  }
  if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && watched == &main_ &&
      window_ != nullptr && window_->isVisible()) {
    KeepClear(false);  // the user's own move of the main window is not undone
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zindral

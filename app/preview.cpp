#include "app/preview.h"

#include <QCloseEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "app/areatext.h"
#include "app/discordcopy.h"
#include "app/note.h"
#include "app/placement.h"
#include "app/zindral.h"
#include "render/bbcode.h"

namespace zindral {

namespace {

constexpr int kDefaultWidth = 520;
constexpr int kGap = 8;          // between the main window and a preview placed beside it
constexpr int kRenderDelay = 60;  // ms of quiet before the text is rendered again

// Qt's rich text knows classes only from a style sheet of the document.
const QString kStyle = QStringLiteral(
    ".bb-quote { background-color: #f3f4f6; }"
    ".bb-quote-by { font-weight: bold; }"
    ".bb-code { background-color: #f3f4f6; font-family: monospace; }"
    "summary { font-weight: bold; }");

}  // namespace

TPreview::TPreview(TForm1& form, UiSeam& ui, Places places)
    : QObject(&form), form_(form), ui_(ui), places_(std::move(places)) {
  auto* shortcut = new QShortcut(QKeySequence(Qt::Key_F5), &form);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, &TPreview::Open);

  pending_ = new QTimer(this);
  pending_->setSingleShot(true);
  pending_->setInterval(kRenderDelay);
  connect(pending_, &QTimer::timeout, this, &TPreview::Render);
  connect(form.Memo2, &QPlainTextEdit::textChanged, this, [this] {
    if (window_ != nullptr && window_->isVisible()) pending_->start();
  });

  // The main window closing ends the program; an open preview keeps its place for next time.
  form.installEventFilter(this);
}

void TPreview::AddEntry(QMenu& menu) {
  QAction* open = menu.addAction(kPreviewEntry, this, &TPreview::Open);
  open->setShortcut(QKeySequence(Qt::Key_F5));
}

void TPreview::ShowContextMenu(const QPoint& at) {
  std::unique_ptr<QMenu> menu(browser_->createStandardContextMenu(at));
  menu->addSeparator();
  menu->addAction(kDiscordEntry, this, &TPreview::CopyForDiscord)->setShortcut(DiscordKeys());
  form_.Discord->AddColouredEntry(*menu, window_);
  menu->exec(browser_->viewport()->mapToGlobal(at));
}

void TPreview::CopyForDiscord() {
  RunStep(ui_, window_, [this] {
    const TDiscordCopy::Result copied = form_.Discord->CopyNext();
    // Over the lower left of the view, clear of its scroll bar.
    const QRect view(browser_->viewport()->mapTo(window_, QPoint(0, 0)),
                     browser_->viewport()->size());
    const QPoint at(view.left() + 6, view.bottom() - 6);
    note_->Show(copied.note, copied.kind, at, view.width() - 12);
  });
}

void TPreview::CreateWindow() {
  window_ = new QWidget(&form_, Qt::Window);
  window_->setObjectName(QStringLiteral("Vorschau"));
  window_->setWindowTitle(kPreviewTitle);
  window_->setAttribute(Qt::WA_DeleteOnClose, false);
  browser_ = new QTextBrowser(window_);
  browser_->setObjectName(QStringLiteral("VorschauText"));
  browser_->setOpenLinks(false);  // a preview shows links, it does not follow them
  browser_->document()->setDefaultStyleSheet(kStyle);
  browser_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(browser_, &QWidget::customContextMenuRequested, this, &TPreview::ShowContextMenu);
  auto* layout = new QVBoxLayout(window_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  window_->installEventFilter(this);
  note_ = new TNote(window_);
  auto* discord = new QShortcut(DiscordKeys(), window_);
  discord->setContext(Qt::WindowShortcut);
  connect(discord, &QShortcut::activated, this, &TPreview::CopyForDiscord);

  if (const std::optional<WindowPlace> place = LoadWindowPlace(places_, kPreviewSection)) {
    window_->resize(place->Width, place->Height);
    window_->move(place->Left, place->Top);
  } else {
    // Beside the main window, on its right, as high as it is.
    window_->resize(kDefaultWidth, form_.height());
    const QRect main = form_.frameGeometry();
    window_->move(main.right() + 1 + kGap, main.top());
  }
}

void TPreview::Open() {
  const bool made = window_ == nullptr;
  if (made) CreateWindow();
  Render();
  window_->show();
  if (made) KeepOnScreen(*window_);
  window_->raise();
  window_->activateWindow();
}

void TPreview::Render() {
  pending_->stop();
  const Text html = BBCodeToHtml(AreaText(*form_.Memo2));
  // Rendering anew scrolls to the top; a preview that follows typing keeps its place.
  const int scrolled = browser_->verticalScrollBar()->value();
  browser_->setHtml(QString::fromUcs4(html.data(), static_cast<qsizetype>(html.size())));
  browser_->verticalScrollBar()->setValue(scrolled);
}

void TPreview::Remember() {
  const QRect frame = window_->frameGeometry();
  const WindowPlace place{frame.left(), frame.top(), window_->width(), window_->height()};
  RunStep(ui_, window_, [&] { SaveWindowPlace(place, kPreviewSection, places_); });
}

bool TPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && window_ != nullptr) {
    if (watched == window_ || (watched == &form_ && window_->isVisible())) Remember();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zindral

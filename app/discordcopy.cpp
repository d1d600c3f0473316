#include "app/discordcopy.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <utility>
#include <vector>

#include "app/areatext.h"
#include "app/uiseam.h"
#include "render/discord.h"
#include "settings/settings.h"

namespace zindral {

TDiscordCopy::TDiscordCopy(QPlainTextEdit& post, UiSeam& ui, Places places, inirec& settings, inirec& saved,
                           QObject* parent)
    : QObject(parent), post_(post), ui_(ui), places_(std::move(places)), settings_(settings), saved_(saved) {
  // A run replaces the text as well, even with the same post: both start again at part 1.
  connect(&post_, &QPlainTextEdit::textChanged, this, [this] { Restart(); });
}

void TDiscordCopy::PostMade() {
  hasPost_ = true;
  Restart();
}

void TDiscordCopy::TemplateLoaded() {
  hasPost_ = false;
  Restart();
}

TDiscordCopy::Result TDiscordCopy::CopyNext() {
  // Before a run the area holds the template: its placeholders are of no use in Discord.
  if (!hasPost_) return {kWarnDiscordNoPost, TNote::Kind::Warning};
  // Cut anew each time: cheap next to a user's press, and never stale.
  const Text post = AreaText(post_);
  const std::vector<Text> parts =
      DiscordMessages(post, settings_.DiscordColoured ? DiscordForm::Ansi : DiscordForm::Markdown);
  if (parts.empty()) return {kWarnDiscordEmpty, TNote::Kind::Warning};

  const bool again = next_ >= parts.size() && parts.size() > 1;
  if (next_ >= parts.size()) next_ = 0;
  const Text& part = parts[next_];
  QGuiApplication::clipboard()->setText(
      QString::fromUcs4(part.data(), static_cast<qsizetype>(part.size())));
  ++next_;

  const auto count = static_cast<qlonglong>(parts.size());
  if (count == 1) return {kNoteDiscordCopied, TNote::Kind::Info};
  if (again) return {kNoteDiscordAgain.arg(count), TNote::Kind::Info};
  const QString& note = next_ == parts.size() ? kNoteDiscordLastPart : kNoteDiscordPart;
  return {note.arg(static_cast<qlonglong>(next_)).arg(count), TNote::Kind::Info};
}

void TDiscordCopy::AddColouredEntry(QMenu& menu, QWidget* window) {
  QAction* coloured = menu.addAction(kDiscordColouredEntry);
  coloured->setCheckable(true);
  coloured->setChecked(settings_.DiscordColoured);
  connect(coloured, &QAction::toggled, this, [this, window](bool on) { SetColoured(on, window); });
}

void TDiscordCopy::SetColoured(bool on, QWidget* window) {
  if (settings_.DiscordColoured == on) return;
  settings_.DiscordColoured = on;
  Restart();
  // Kept at once, like the preview's place: a switch that is ticked should hold however the
  // window is closed.
  RunStep(ui_, window, [this] {
    SaveSwitches(settings_, places_, &saved_);
    saved_.DiscordColoured = settings_.DiscordColoured;
  });
}

}  // namespace zindral

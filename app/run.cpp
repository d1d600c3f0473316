#include "app/zindral.h"

// The run: "bearbeiten & kopieren" on the report area, the post it makes, the template a
// report's language brings, the series' choices and the note after the run.

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

#include "app/areatext.h"
#include "app/discordcopy.h"
#include "file/fileerror.h"
#include "parse/known_report.h"
#include "parse/language.h"
#include "render/figures.h"
#include "render/render.h"
#include "render/series.h"

namespace zindral {

void TForm1::LMDButton1Click() {
  const BusyCursor busy(Memo1->document()->characterCount());
  RunStep([this] {
    RunNoteLine note;
    // A big report is read off the window's thread, which keeps the window painted and says how
    // far it is; the report area, which that thread reads, is not painted meanwhile.
    const qsizetype chars = Memo1->document()->characterCount();
    const bool big = chars >= kBigText;
    const std::unique_ptr<Progress> reading = NoteProgress(kProgressReading);
    Memo1->setUpdatesEnabled(!big);
    const auto enable = qScopeGuard([this] { Memo1->setUpdatesEnabled(true); });
    Text area = big ? reading->Await([this] { return AreaText(*Memo1); }, chars) : AreaText(*Memo1);
    // The area still holds the last run's condensed report: another template on the same
    // battles, whose messages the window keeps.
    const bool again = hasRun_ && area == condensed_;
    if (!again) {
      // The series takes the area's text over: the report is held once. A big one is read
      // while the window stays painted and says so.
      auto read = [&area] {
        std::pair<Series, Text> read{ReadSeries(std::move(area)), Text()};
        for (const TextView piece : SeriesCondensed(read.first)) read.second += piece;
        return read;
      };
      auto [series, condensed] = big ? reading->Await(read, chars) : read();
      const bool anyone = std::any_of(series.mainRun.members.begin(), series.mainRun.members.end(),
                                      [](const TKBMember& m) { return !m.Role.empty(); });
      if (!anyone) {
        // Nothing to post: the areas and the clipboard keep what they hold.
        ShowNote(series.battles.empty() ? kWarnOnlyHarvests : kWarnNoBattle, TNote::Kind::Warning);
        return;
      }
      // Both replacements go through the areas' undo history: Ctrl+Z brings back the full
      // report and the template.
      if (condensed != *series.text) {
        const std::unique_ptr<Progress> condensing = NoteProgress(kProgressCondensing);
        ReplaceAreaText(*Memo1, condensed, big ? condensing->Sink() : ProgressSink());
      }
      series_ = std::move(series);
      condensed_ = std::move(condensed);
      hasRun_ = true;
      FuelField->clear();
      ShowSeriesBar();
      note = TakeLanguageTemplate(series_.mainRun.data.Language);
    }
    MakePost(AreaText(*Memo2), note);
  });
}

RunNoteLine TForm1::TakeLanguageTemplate(const ReportLanguage* language) {
  if (!files_.Languages().Follow()) return {};
  const Text& wanted = files_.Languages().For(language);
  if (wanted == Settings.Template) return {};
  const QString fits = ToQString(LanguageTemplateNote(language ? *language : German, TemplateFileName(wanted)));
  if (TemplateEdited()) return {kNoteTemplateKept.arg(fits), true};
  try {
    LoadTemplate(FindTemplate(places_, wanted));
  } catch (const FileError& e) {
    // The template in the area stays; the run goes on with it, and the note says why.
    if (e.error() == ENOENT) return {kNoteTemplateMissing.arg(fits), true};
    return {kNoteTemplateNotLoaded.arg(fits, QString::fromUtf8(e.what())), true};
  }
  // Remembering is a convenience: a zindral.ini that cannot be written costs it, not the run.
  try {
    if (language != nullptr && language != &German) files_.Languages().KeepGerman();
  } catch (const FileError&) {
  }
  LMDLabel2->setText(ToQString(TemplateFileName(wanted)));
  Settings.Template = wanted;
  return {fits, false};
}

const ReportLanguage* TForm1::CurrentLanguage() const {
  if (const std::optional<ReportHeader> header = FindReportHeader(AreaText(*Memo1))) return header->language;
  return hasRun_ ? series_.mainRun.data.Language : nullptr;
}

void TForm1::MakePost(const Text& templ, const RunNoteLine& note) {
  const Text post = ExpandTemplate(templ, series_, Settings, ReportNumber(FuelField->text().toStdU32String()));
  ReplaceAreaText(*Memo2, post);
  // While the area holds the post, its template is the one the run used (Nächster Bericht,
  // Beenden); a run on the last post unchanged used the template behind that post.
  if (!runTemplate_ || templ != runPost_) runTemplate_ = templ;
  runPost_ = post;
  Memo2->selectAll();
  // Set the clipboard from the raw text: the area's own copy would turn no-break spaces
  // into blanks.
  const QString copied = AreaClipboardText(*Memo2);
  QGuiApplication::clipboard()->setText(copied);
  Discord->PostMade();
  ShowRunNote(templ, copied, note);
}

void TForm1::ShowSeriesBar() {
  const bool series = IsSeries(&series_);
  MainChoice->clear();
  for (const SeriesBattle& battle : series_.battles) {
    MainChoice->addItem(ToQString(battle.data.Date + U" " + battle.data.Time));
  }
  MainChoice->setCurrentIndex(static_cast<int>(series_.main));
  SeriesBar->setVisible(series);
  // The report area gives the row its foot; without a series it has the design's height.
  Memo1->resize(Memo1->width(), kReportAreaHeight - (series ? SeriesBar->height() + 2 : 0));
}

bool TForm1::RemakeLastPost() {
  if (!hasRun_ || !runTemplate_ || AreaText(*Memo2) != runPost_) return false;
  MakePost(*runTemplate_);
  return true;
}

void TForm1::SeriesChoiceChanged() {
  RunStep([this] {
    if (!hasRun_) return;
    ChooseMainBattle(series_, static_cast<size_t>(MainChoice->currentIndex()) + 1);
    if (!RemakeLastPost()) ShowNote(kNoteSeriesNextRun, TNote::Kind::Info);
  });
}

void TForm1::ShowRunNote(TextView templ, const QString& copied, const RunNoteLine& note) {
  QStringList warnings;
  if (!templ.empty() && templ.find(U'§') == TextView::npos) warnings << kWarnNoPlaceholder;
  if (copied.isEmpty()) warnings << kWarnEmptyPost;

  // A report that is not whole is copied all the same, but the note says what it lacks.
  QStringList gaps;
  for (const Text& warning : SeriesWarnings(series_)) gaps << ToQString(warning);

  // A report read in another language than German: which one, on a line of its own after the
  // length or the warnings, so a wrongly recognised report is noticed. Of several messages,
  // what was found first.
  QStringList lines = warnings;
  if (warnings.isEmpty()) {
    const auto length = static_cast<qlonglong>(copied.toUcs4().size());
    lines << kNoteCopied.arg(QLocale(QLocale::German).toString(length));
  }
  if (IsSeries(&series_)) lines << ToQString(SeriesNote(series_));
  if (!note.text.isEmpty()) lines << note.text;
  lines << gaps;
  const Text language = LanguageNote(series_.mainRun.data.Language);
  if (!language.empty()) lines << ToQString(language);
  const bool fine = warnings.isEmpty() && gaps.isEmpty() && !note.warning;
  if (fine) lines << kNoteNextReport;
  ShowNote(lines.join(QLatin1Char('\n')), fine ? TNote::Kind::Info : TNote::Kind::Warning);
}

void TForm1::ShowNote(const QString& text, TNote::Kind kind) {
  // Over the lower part of the report area, just above the button: visible when narrow too.
  const QRect report(Memo1->mapTo(this, Memo1->viewport()->pos()), Memo1->viewport()->size());
  const QPoint at(LMDButton1->x(), report.bottom() - 3);
  const int width = report.right() - 3 - at.x();
  Note->Show(text, kind, at, width);
}

std::unique_ptr<Progress> TForm1::NoteProgress(const QString& what) {
  return std::make_unique<Progress>([this](const QString& text) { ShowNote(text, TNote::Kind::Info); }, what);
}

void TForm1::SetHideCoords(bool hidden) {
  if (Settings.HideCoords == hidden) return;
  Settings.HideCoords = hidden;
  // The post on screen (and on the clipboard) follows the switch at once; a template in the
  // area follows it from the next run.
  RunStep([this, hidden] {
    if (RemakeLastPost()) {
      ShowNote(hidden ? kNoteCoordsHiddenNow : kNoteCoordsShownNow, TNote::Kind::Info);
    } else {
      ShowNote(hidden ? kNoteCoordsHidden : kNoteCoordsShown, TNote::Kind::Info);
    }
  });
  // Kept at once, like the preview's place; "Beenden" would write it too, but a window closed
  // with the cross would forget a switch the user has just ticked.
  RunStep([this] {
    SaveSwitches(Settings, places_, &SavedSettings);
    SavedSettings.HideCoords = Settings.HideCoords;
  });
}

void TForm1::SetFollowLanguage(bool follow) {
  RunStep([this, follow] { files_.Languages().SetFollow(follow); });
}

}  // namespace zindral

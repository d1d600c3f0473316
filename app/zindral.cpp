#include "app/zindral.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QShortcut>
#include <QDir>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/areatext.h"
#include "app/dialogfolder.h"
#include "app/discordcopy.h"
#include "app/filedrop.h"
#include "app/keytext.h"
#include "app/placement.h"
#include "app/preview.h"
#include "file/fileerror.h"
#include "parse/fleets.h"
#include "parse/known_report.h"
#include "parse/language.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/figures.h"
#include "render/render.h"
#include "render/series.h"
#include "settings/settings.h"

namespace zindral {

TForm1* Form1 = nullptr;

namespace {

// "Der Name der Vorlage enthält einen Zeilenumbruch und kann nicht gemerkt werden".
std::string NameNotRemembered(TextView name) {
  return "Der Name der Vorlage " + NotStorableReason(name) + " und kann nicht gemerkt werden";
}

std::filesystem::path ToPath(const QString& name) {
  return std::filesystem::path(name.toStdU32String());
}

QString ToQString(TextView text) {
  return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
}

struct Place {
  int left, top, width, height;
};

template <typename W>
W* Create(QWidget* parent, const char* name, Place at) {
  auto* w = new W(parent);
  w->setObjectName(QString::fromLatin1(name));
  w->setGeometry(at.left, at.top, at.width, at.height);
  return w;
}

QPushButton* CreateButton(QWidget* parent, const char* name, Place at, const QString& caption) {
  auto* b = Create<TButton>(parent, name, at);
  b->setText(caption);
  return b;
}

QLabel* CreateLabel(QWidget* parent, const char* name, Place at, const QString& caption) {
  auto* l = Create<QLabel>(parent, name, at);
  l->setTextFormat(Qt::PlainText);  // file names are shown as they are
  l->setText(caption);
  return l;
}

// Whether the start-up lookup of an installed program finds file by its bare name: the first
// of the templates folder and the shipped folder that holds the name holds this very file.
bool FoundByName(const Places& places, const QFileInfo& file) {
  const std::filesystem::path name = ToPath(file.fileName());
  for (const std::filesystem::path& folder : {places.dialogFolder, places.shippedFolder}) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::exists(folder / name, ec)) continue;
    return std::filesystem::equivalent(folder / name, ToPath(file.absoluteFilePath()), ec);
  }
  return false;
}

// Whether file lies among an installed program's shipped templates (also through the link
// "Beispiele"): a folder the user should not save into.
bool InShippedFolder(const Places& places, const QFileInfo& file) {
  if (!places.installed || places.shippedFolder.empty()) return false;
  std::error_code ec;
  return std::filesystem::equivalent(ToPath(file.absolutePath()), places.shippedFolder, ec);
}

}  // namespace

TForm1::TForm1(UiSeam& ui, Places places, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(ui),
      places_(std::move(places)) {
  CreateDesign();
  Discord = new TDiscordCopy(*Memo2, ui_, places_, Settings, SavedSettings, this);
  CreateKeyboard();
  FormCreate();
  // The design position, unless the window would reach past the screen's edges there.
  KeepOnScreen(*this);
  Preview = new TPreview(*this, *Memo2, *Discord, ui_, places_);
  connect(Preview, &TPreview::runRequested, this, &TForm1::LMDButton1Click);
  connect(Preview, &TPreview::quitRequested, this, &TForm1::LMDButton6Click);
  pasting_ = NoteProgress(kProgressPasting);
  Memo1->pasting = Memo2->pasting = pasting_->Sink();
  for (TMemo* area : {Memo1, Memo2}) {
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(area, &QWidget::customContextMenuRequested, this,
            [this, area](const QPoint& at) { ShowAreaMenu(*area, at); });
  }
  // Files dropped from a file manager: on the template area they are templates, anywhere
  // else they go by their kind.
  auto* drop = new TFileDrop(this);
  const auto open = [this](const QStringList& files) { OpenFiles(files); };
  drop->Watch(*this, open);
  drop->Watch(*Memo1->viewport(), open);
  drop->Watch(*Memo2->viewport(), [this](const QStringList& files) {
    for (const QString& file : files) RunStep([&] { LoadChosenTemplate(file); });
  });
}

void TForm1::CreateDesign() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Zindral - "));
  setFont(DesignFont(QStringLiteral("MS Sans Serif"), 11));
  setFixedSize(kNarrowClientWidth, kClientHeight);
  move(334, 174);

  LMDFill1 = Create<TLMDFill>(this, "LMDFill1", {0, 0, 41, 321});
  LMDFill1->caption = QStringLiteral("Zindral");
  LMDFill1->captionFont = DesignFont(QStringLiteral("Arial"), 25, true);

  Memo1 = Create<TMemo>(this, "Memo1", {48, 8, 361, kReportAreaHeight});
  LMDLabel1 = CreateLabel(this, "LMDLabel1", {48, 272, 49, 15}, QStringLiteral("Template:"));
  LMDLabel2 = CreateLabel(this, "LMDLabel2", {104, 272, 305, 15}, kNoTemplateCaption);
  LMDButton2 = CreateButton(this, "LMDButton2", {48, 288, 49, 25}, QStringLiteral("Einfügen"));
  // "&&" shows one "&" and makes no mnemonic.
  LMDButton1 = CreateButton(this, "LMDButton1", {104, 288, 113, 25},
                            QStringLiteral("bearbeiten && kopieren"));
  LMDButton3 = CreateButton(this, "LMDButton3", {224, 288, 41, 25}, QStringLiteral("löschen"));
  LMDButton5 = CreateButton(this, "LMDButton5", {304, 288, 49, 25}, QStringLiteral("Über ..."));
  LMDButton6 = CreateButton(this, "LMDButton6", {368, 288, 65, 25}, QStringLiteral("Beenden"));
  QString stacked;
  for (const QChar c : QStringLiteral("Textvorlage")) {
    if (!stacked.isEmpty()) stacked += QLatin1Char('\n');
    stacked += c;
  }
  LMDButton7 = CreateButton(this, "LMDButton7", {416, 8, 17, 273}, stacked);
  LMDButton7->setFont(DesignFont(QStringLiteral("Arial"), 11));
  Memo2 = Create<TMemo>(this, "Memo2", {440, 8, 361, 273});
  LMDButton8 = CreateButton(this, "LMDButton8", {440, 288, 41, 25}, QStringLiteral("Laden"));
  LMDButton10 = CreateButton(this, "LMDButton10", {592, 287, 41, 25}, QStringLiteral("löschen"));
  LMDButton9 =
      CreateButton(this, "LMDButton9", {720, 287, 81, 25}, QStringLiteral("Speichern unter"));

  CreateSeriesBar();

  OpenDialog1.Request.title = QStringLiteral("Template laden");
  SaveDialog1.Request.title = QStringLiteral("Template speichern unter");

  QWidget* order[] = {Memo1,      Memo2,      LMDButton1, LMDButton2, LMDButton3, LMDButton5,
                      LMDButton6, LMDButton7, LMDButton8, LMDButton9, LMDButton10};
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

  connect(LMDButton1, &QPushButton::clicked, this, &TForm1::LMDButton1Click);
  connect(LMDButton2, &QPushButton::clicked, this, &TForm1::LMDButton2Click);
  connect(LMDButton3, &QPushButton::clicked, this, &TForm1::LMDButton3Click);
  connect(LMDButton5, &QPushButton::clicked, this, &TForm1::LMDButton5Click);
  connect(LMDFill1, &TLMDFill::clicked, this, &TForm1::LMDFill1Click);
  connect(LMDButton6, &QPushButton::clicked, this, &TForm1::LMDButton6Click);
  connect(LMDButton7, &QPushButton::clicked, this, &TForm1::LMDButton7Click);
  connect(LMDButton8, &QPushButton::clicked, this, &TForm1::LMDButton8Click);
  connect(LMDButton9, &QPushButton::clicked, this, &TForm1::LMDButton9Click);
  connect(LMDButton10, &QPushButton::clicked, this, &TForm1::LMDButton10Click);

  Note = new TNote(this);
}

void TForm1::CreateSeriesBar() {
  constexpr int kRow = 22;
  SeriesBar = Create<QWidget>(this, "SeriesBar", {48, 8 + kReportAreaHeight - kRow, 361, kRow});
  auto* row = new QHBoxLayout(SeriesBar);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(4);
  auto* mainCaption = new QLabel(kMainBattleCaption, SeriesBar);
  MainChoice = new QComboBox(SeriesBar);
  MainChoice->setObjectName(QStringLiteral("MainChoice"));
  MainChoice->setToolTip(
      QStringLiteral("Der Kampf, von dem die Platzhalter des einzelnen Berichts sprechen; zuerst der mit dem "
                     "meisten Schaden"));
  mainCaption->setBuddy(MainChoice);
  auto* fuelCaption = new QLabel(kFuelCaption, SeriesBar);
  FuelField = new QLineEdit(SeriesBar);
  FuelField->setObjectName(QStringLiteral("FuelField"));
  FuelField->setPlaceholderText(QStringLiteral("Deuterium"));
  FuelField->setToolTip(
      QStringLiteral("Deuterium für die Flüge, abgezogen im Gewinn der Serie (Eingabe übernimmt)"));
  FuelField->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,26}")), FuelField));
  fuelCaption->setBuddy(FuelField);
  row->addWidget(mainCaption);
  row->addWidget(MainChoice, 3);
  row->addWidget(fuelCaption);
  row->addWidget(FuelField, 2);
  SeriesBar->hide();
  connect(MainChoice, &QComboBox::activated, this, &TForm1::SeriesChoiceChanged);
  connect(FuelField, &QLineEdit::editingFinished, this, [this] {
    // Enter and leaving the field both finish it: once per change.
    if (!FuelField->isModified()) return;
    FuelField->setModified(false);
    SeriesChoiceChanged();
  });
}

void TForm1::CreateKeyboard() {
  struct Command {
    QPushButton* button;
    QList<QKeySequence> keys;  // the first one is named in the tooltip
    const char* what;
    void (TForm1::*run)();
  };
  const Command commands[] = {
      {LMDButton1, {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
       "Bericht kürzen, Vorlage füllen und den Beitrag kopieren", &TForm1::LMDButton1Click},
      {LMDButton2, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)},
       "Bericht aus der Zwischenablage einfügen", &TForm1::LMDButton2Click},
      {LMDButton3, {}, "Bericht leeren (Strg+Z im Feld holt ihn zurück)", nullptr},
      {LMDButton5, {QKeySequence(Qt::Key_F1)}, "Über Zindral", &TForm1::LMDButton5Click},
      {LMDButton6, {QKeySequence(Qt::CTRL | Qt::Key_Q)},
       "Vorlage und Fensterbreite merken und beenden", &TForm1::LMDButton6Click},
      {LMDButton7, {}, "Vorlage zeigen oder verbergen", nullptr},
      {LMDButton8, {QKeySequence(Qt::CTRL | Qt::Key_O)}, "Vorlage laden", &TForm1::LMDButton8Click},
      {LMDButton9, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, "Vorlage speichern unter",
       &TForm1::LMDButton9Click},
      {LMDButton10, {}, "Vorlage leeren (Strg+Z im Feld holt sie zurück)", nullptr},
  };
  for (const Command& c : commands) {
    QString tip = QString::fromUtf8(c.what);
    if (!c.keys.isEmpty()) {
      tip += QStringLiteral(" (%1)").arg(GermanKeyText(c.keys.first()));
      AddShortcut(c.keys, c.run);
    }
    c.button->setToolTip(tip);
  }
  // No button of its own: the key and the areas' context menus.
  AddShortcut({DiscordKeys()}, &TForm1::DiscordCopyClick);
  AddShortcut({QKeySequence(Qt::CTRL | Qt::Key_N)}, &TForm1::NextReportClick);

  // Without the metric-compatible fonts a wider face stands in; keep every caption whole.
  for (QPushButton* b : {LMDButton1, LMDButton2, LMDButton3, LMDButton5, LMDButton6, LMDButton7,
                         LMDButton8, LMDButton9, LMDButton10}) {
    FitCaption(*b);
  }
  FitCaption(*LMDLabel1);
}

void TForm1::ShowAreaMenu(QPlainTextEdit& area, const QPoint& at) {
  std::unique_ptr<QMenu> menu(area.createStandardContextMenu(at));
  menu->addSeparator();
  menu->addAction(kNextReportEntry, this, &TForm1::NextReportClick)
      ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  menu->addSeparator();
  QAction* hide = menu->addAction(kHideCoordsEntry);
  hide->setCheckable(true);
  hide->setChecked(Settings.HideCoords);
  connect(hide, &QAction::toggled, this, &TForm1::SetHideCoords);
  QAction* follow = menu->addAction(kFollowLanguageEntry);
  follow->setCheckable(true);
  follow->setChecked(languageTemplates_.Follow());
  connect(follow, &QAction::toggled, this, &TForm1::SetFollowLanguage);
  menu->addSeparator();
  menu->addAction(kDiscordEntry, this, &TForm1::DiscordCopyClick)->setShortcut(DiscordKeys());
  Discord->AddColouredEntry(*menu, this);
  menu->addSeparator();
  Preview->AddEntry(*menu);
  menu->exec(area.viewport()->mapToGlobal(at));
}

void TForm1::AddShortcut(const QList<QKeySequence>& keys, void (TForm1::*command)()) {
  auto* shortcut = new QShortcut(this);
  shortcut->setKeys(keys);
  shortcut->setContext(Qt::WindowShortcut);
  connect(shortcut, &QShortcut::activated, this, command);
}

int TForm1::OuterWidth() const {
  return width() == kWideClientWidth ? WideWindowWidth : NarrowWindowWidth;
}

void TForm1::SetClientWidth(int width) { setFixedSize(width, kClientHeight); }

void TForm1::LoadTemplate(const std::filesystem::path& file) {
  EncodedText loaded = ReadTextFile(file, FileKind::Template);
  SetAreaText(*Memo2, loaded.text);
  templateEncoding_ = loaded.encoding;
  Discord->TemplateLoaded();
  runTemplate_.reset();
  savedTemplate_ = AreaText(*Memo2);
  // "Speichern unter" suggests the loaded template's name in its folder; for a shipped one,
  // that name in the user's templates folder.
  const QFileInfo where(QString::fromStdU32String(file.u32string()));
  SaveDialog1.FileName = where.absoluteFilePath();
  if (InShippedFolder(places_, where)) {
    const std::filesystem::path mine = places_.dialogFolder / ToPath(where.fileName());
    SaveDialog1.FileName = QString::fromStdU32String(mine.u32string());
  }
}

void TForm1::FormCreate() {
  RunStep([this] {
    setWindowTitle(windowTitle() + LMDAboutDlg1.Version);
    // A zindral.ini that is there but cannot be read gives the defaults, and a warning: the
    // template loaded next may not be the one the user expects.
    LoadedSettings loaded = LoadSettings(places_);
    Settings = std::move(loaded.settings);
    SavedSettings = Settings;
    if (!loaded.warning.empty()) {
      ShowNote(QString::fromUtf8(loaded.warning) + QLatin1Char('.'), TNote::Kind::Warning);
    }
    SetClientWidth(Settings.Show == 1 ? kWideClientWidth : kNarrowClientWidth);
    if (const std::optional<Text> folder =
            LoadSettingsValue(places_, kDialogSection, kDialogFolderKey)) {
      dialogFolder_ = ToQString(*folder);
    }
    // A bare name is looked up in the current directory, as the path is relative (installed,
    // also in the user's and the shipped template folders).
    languageTemplates_ = LanguageTemplates(places_, Settings.Template);
    const std::filesystem::path file = FindTemplate(places_, Settings.Template);
    try {
      LoadTemplate(file);
    } catch (const FileError& e) {
      // Installed, the remembered template may have been moved or deleted since: say so
      // without a box at every start. The name stays remembered.
      const bool gone = e.error() == ENOENT || e.error() == ENOTDIR;
      if (!places_.installed || !gone) throw;
      ShowNote(kNoteTemplateGone.arg(ToQString(Settings.Template)), TNote::Kind::Warning);
      return;
    }
    LMDLabel2->setText(ToQString(TemplateFileName(Settings.Template)));
  });
}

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
  if (!languageTemplates_.Follow()) return {};
  const Text& wanted = languageTemplates_.For(language);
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
    if (language != nullptr && language != &German) languageTemplates_.KeepGerman();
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

void TForm1::LMDButton2Click() {
  RunStep([this] { Memo1->paste(); });
}

void TForm1::LMDButton3Click() {
  RunStep([this] { ReplaceAreaText(*Memo1, {}); });
}

void TForm1::LMDButton5Click() {
  RunStep([this] { LMDAboutDlg1.Execute(this, ui_); });
}

void TForm1::LMDFill1Click() {
  RunStep([this] { LMDAboutDlg1.Execute(this, ui_); });
}

void TForm1::LMDButton6Click() {
  // The one way to quit with the settings saved: the button, Ctrl+Q and the preview's Ctrl+Q.
  bool quit = false;
  RunStep([&] {
    if (!OfferTemplateSave()) return;
    try {
      SaveSettings(Settings, OuterWidth(), places_, &SavedSettings);
      SavedSettings = Settings;
      quit = true;
    } catch (const NotStorable& e) {
      // The rest is saved; the name alone is not, and trying again would not change that.
      quit = true;
      throw std::runtime_error(std::string(e.what()) + ".\n" +
                               kNotSavedOnQuit.arg(QStringLiteral("der Name der Vorlage")).toStdString());
    } catch (const FileError& e) {
      // A file that would grow past the reader's limit (or is past it already) stays as it is,
      // at every try: the window says what is lost and closes. Any other failure keeps the
      // window open, so the user can mend the folder or the disk and try again.
      quit = e.error() == EFBIG;
      if (!quit) throw;
      const QString lost = QStringLiteral("Vorlage „%1“ und Fensterbreite").arg(ToQString(Settings.Template));
      throw std::runtime_error(std::string(e.what()) + ".\n" + kNotSavedOnQuit.arg(lost).toStdString());
    }
  });
  if (!quit) return;
  quitting_ = true;
  close();
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool stay = false;
  if (!quitting_) {
    // A save that fails keeps the window open, as with Beenden.
    RunStep([&] {
      stay = true;
      stay = !OfferTemplateSave();
    });
  }
  quitting_ = false;
  if (stay) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TForm1::LMDButton7Click() {
  RunStep([this] {
    // Resizing keeps the left edge where it is.
    SetClientWidth(OuterWidth() == WideWindowWidth ? kNarrowClientWidth : kWideClientWidth);
  });
}

QString TForm1::ChooseTemplateFile(TFileDialog& dialog,
                                   QString (UiSeam::*ask)(QWidget*, const FileDialogRequest&)) {
  const QString start = DialogStartFolder(PrepareDialogFolder(places_));
  // The folder of the last choice, this session or an earlier one, while it is still there.
  const bool remembered = !dialogFolder_.isEmpty() && OrdinaryFolder(ToPath(dialogFolder_));
  dialog.Request.directory = remembered ? dialogFolder_ : start;
  dialog.Request.fileName = OfferedFileName(dialog.FileName);
  const QString chosen = (ui_.*ask)(this, dialog.Request);
  if (chosen.isEmpty()) return chosen;
  dialog.FileName = chosen;
  RememberDialogFolder(chosen);
  return chosen;
}

void TForm1::LMDButton8Click() {
  RunStep([this] {
    const QString chosen = ChooseTemplateFile(OpenDialog1, &UiSeam::OpenFileName);
    if (chosen.isEmpty()) return;
    LoadChosenTemplate(chosen);
  });
}

void TForm1::LoadChosenTemplate(const QString& chosen) {
  LoadTemplate(ToPath(chosen));
  const QFileInfo file(chosen);
  const QString name = file.fileName();
  LMDLabel2->setText(name);
  // Installed, a bare name is looked up in the templates folder and among the shipped ones:
  // a template that this would not find is remembered by its full path.
  QString remembered = name;
  if (places_.installed && !FoundByName(places_, file)) remembered = file.absoluteFilePath();
  // A name with a line break would add lines of its own to zindral.ini: the template stays
  // loaded, but the one remembered is the one before.
  if (!StorableInSettings(remembered.toStdU32String())) {
    throw std::runtime_error(NameNotRemembered(remembered.toStdU32String()));
  }
  Settings.Template = remembered.toStdU32String();
  // The template chosen is the one for the language of the report at hand.
  try {
    if (languageTemplates_.Follow()) languageTemplates_.Remember(CurrentLanguage(), Settings.Template);
  } catch (const FileError&) {
    // As for the dialogs' folder: a file that cannot be written costs the next start this choice.
  }
}

void TForm1::LoadReportFile(const QString& file) {
  const EncodedText loaded = ReadTextFile(ToPath(file), FileKind::Report);
  ReplaceAreaText(*Memo1, loaded.text);
  ShowNote(kNoteReportLoaded.arg(QFileInfo(file).fileName()), TNote::Kind::Info);
}

void TForm1::OpenFiles(const QStringList& files) {
  for (const QString& file : files) {
    RunStep([&] {
      if (file.endsWith(QStringLiteral(".tpl"), Qt::CaseInsensitive)) {
        LoadChosenTemplate(file);
      } else {
        LoadReportFile(file);
      }
    });
  }
  if (!files.isEmpty()) activateWindow();
}

void TForm1::RememberDialogFolder(const QString& chosen) {
  const QFileInfo file(chosen);
  const QString folder = file.absolutePath();
  // The shipped templates are one click away through "Beispiele"; the dialogs stay where the
  // user's own are.
  if (folder == dialogFolder_ || InShippedFolder(places_, file)) return;
  dialogFolder_ = folder;
  try {
    SaveSettingsValue(kDialogSection, kDialogFolderKey, folder.toStdU32String(), places_);
  } catch (const FileError&) {
    // Only a convenience: a file that cannot be written costs the next start this folder.
  }
}

bool TForm1::SaveTemplateAs(TextView text) {
  for (;;) {
    const QString chosen = ChooseTemplateFile(SaveDialog1, &UiSeam::SaveFileName);
    if (chosen.isEmpty()) return false;
    const QFileInfo file(chosen);
    if (file.exists()) {
      const QString folder = QDir::toNativeSeparators(file.absolutePath());
      const Question replace{.title = SaveDialog1.Request.title,
                             .text = kReplaceQuestion.arg(file.fileName(), folder),
                             .buttons = kReplaceAnswers,
                             .escape = 1};
      // Not replaced: back to the dialog, as a native one would go.
      if (ui_.Ask(this, replace) != 0) continue;
    }
    SaveTextFile(ToPath(chosen), text, templateEncoding_);
    return true;
  }
}

Text TForm1::TemplateBehindArea() const { return runTemplate_ ? *runTemplate_ : AreaText(*Memo2); }

bool TForm1::TemplateEdited() const {
  const Text templ = TemplateBehindArea();
  return !templ.empty() && templ != savedTemplate_;
}

bool TForm1::OfferTemplateSave() {
  if (!TemplateEdited()) return true;
  const Question quit{
      .title = kApplicationTitle, .text = kQuitQuestion, .buttons = kQuitAnswers, .escape = 2};
  switch (ui_.Ask(this, quit)) {
    case 0: {
      const Text templ = TemplateBehindArea();
      if (!SaveTemplateAs(templ)) return false;
      savedTemplate_ = templ;
      return true;
    }
    case 1:
      return true;
    default:
      return false;
  }
}

void TForm1::NextReportClick() {
  RunStep([this] {
    if (runTemplate_) {
      if (AreaText(*Memo2) != *runTemplate_) ReplaceAreaText(*Memo2, *runTemplate_);
      runTemplate_.reset();
      Discord->TemplateLoaded();
    }
    if (!Memo1->document()->isEmpty()) ReplaceAreaText(*Memo1, {});
    Memo1->setFocus();
    ShowNote(kNoteReadyForNext, TNote::Kind::Info);
  });
}

void TForm1::LMDButton9Click() {
  RunStep([this] {
    const Text text = AreaText(*Memo2);
    // A post saved from the area leaves the template behind it as edited as it was.
    if (SaveTemplateAs(text) && !runTemplate_) savedTemplate_ = text;
  });
}

void TForm1::LMDButton10Click() {
  RunStep([this] {
    ReplaceAreaText(*Memo2, {});
    runTemplate_.reset();
    LMDLabel2->setText(kNoTemplateCaption);
  });
}

void TForm1::DiscordCopyClick() {
  RunStep([this] {
    const TDiscordCopy::Result copied = Discord->CopyNext();
    ShowNote(copied.note, copied.kind);
  });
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
  RunStep([this, follow] { languageTemplates_.SetFollow(follow); });
}

}  // namespace zindral

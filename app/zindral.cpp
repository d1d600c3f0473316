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

}  // namespace

TForm1::TForm1(UiSeam& ui, Places places, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(ui),
      places_(std::move(places)),
      files_(places_) {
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
    if (Progress::Turning()) return;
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
  follow->setChecked(files_.Languages().Follow());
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
    files_.Start(Settings.Template);
    // A bare name is looked up in the current directory, as the path is relative (installed,
    // also in the user's and the shipped template folders).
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
  // Closed while a big text is at work: the step ends first, then the window can be closed.
  if (Progress::Turning()) {
    event->ignore();
    return;
  }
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

void TForm1::LMDButton8Click() {
  RunStep([this] {
    const QString chosen = ChooseTemplateFile(OpenDialog1, &UiSeam::OpenFileName);
    if (chosen.isEmpty()) return;
    LoadChosenTemplate(chosen);
  });
}

void TForm1::LoadReportFile(const QString& file) {
  const EncodedText loaded = ReadTextFile(ToPath(file), FileKind::Report);
  ReplaceAreaText(*Memo1, loaded.text);
  ShowNote(kNoteReportLoaded.arg(QFileInfo(file).fileName()), TNote::Kind::Info);
}

void TForm1::OpenFiles(const QStringList& files) {
  if (Progress::Turning()) return;  // dropped while a big text is at work: not into the middle of it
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
    if (SaveTemplateAs(text) && !runTemplate_) files_.MarkSaved(text);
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

}  // namespace zindral

#include "app/zindral.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

#include "app/areatext.h"
#include "file/fileerror.h"
#include "parse/report.h"
#include "parse/textfile.h"
#include "render/render.h"
#include "settings/settings.h"

namespace zindral {

TForm1* Form1 = nullptr;

namespace {

constexpr const char* kNameNotRemembered =
    "Der Name der Vorlage enthält einen Zeilenumbruch und kann nicht gemerkt werden";

QString FromPath(const std::filesystem::path& path) {
  return QString::fromStdU32String(path.u32string());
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
  auto* b = Create<QPushButton>(parent, name, at);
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

Text TemplateFileName(TextView name) {
  const size_t cut = name.find_last_of(U"\\:/");
  return Text(cut == TextView::npos ? name : name.substr(cut + 1));
}

TForm1::TForm1(UiSeam& ui, std::filesystem::path settingsFile,
               std::filesystem::path executableDir, QWidget* parent)
    : TForm1(ui,
             Places{.installed = false,
                    .settingsFile = std::move(settingsFile),
                    .shippedSettings = {},
                    .dialogFolder = std::move(executableDir),
                    .shippedFolder = {}},
             parent) {}

TForm1::TForm1(UiSeam& ui, Places places, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(ui),
      places_(std::move(places)) {
  CreateDesign();
  FormCreate();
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

  Memo1 = Create<TMemo>(this, "Memo1", {48, 8, 361, 257});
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

  OpenDialog1.Title = QStringLiteral("Template laden");
  SaveDialog1.Title = QStringLiteral("Template speichern unter");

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
}

int TForm1::OuterWidth() const {
  return width() == kWideClientWidth ? WideWindowWidth : NarrowWindowWidth;
}

void TForm1::SetClientWidth(int width) { setFixedSize(width, kClientHeight); }

void TForm1::RunStep(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::bad_alloc&) {
    ShowError(QString::fromUtf8(kOutOfMemoryMessage));
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
}

void TForm1::ShowError(const QString& message) {
  QString shown = message;
  if (!shown.isEmpty() && shown.back() > QLatin1Char('.')) shown += QLatin1Char('.');
  ui_.ErrorBox(this, kApplicationTitle, shown);
}

void TForm1::LoadTemplate(const std::filesystem::path& file) {
  LoadedText loaded = ReadTextFile(file, FileKind::Template);
  SetAreaText(*Memo2, loaded.text);
  templateEncoding_ = loaded.encoding;
}

void TForm1::FormCreate() {
  RunStep([this] {
    setWindowTitle(windowTitle() + LMDAboutDlg1.Version);
    LoadSettings(places_);
    SetClientWidth(Settings.Show == 1 ? kWideClientWidth : kNarrowClientWidth);
    // Members is a fixed table of ten empty slots from the start: nothing to create.
    // A bare name is looked up in the current directory, as the path is relative (installed,
    // also in the user's and the shipped template folders).
    LoadTemplate(FindTemplate(places_, Settings.Template));
    LMDLabel2->setText(ToQString(TemplateFileName(Settings.Template)));
  });
}

void TForm1::LMDButton1Click() {
  RunStep([this] {
    const Text& condensed = ProcessReport(AreaText(*Memo1));
    SetAreaText(*Memo1, condensed);
    const Text post = ExpandTemplate(AreaText(*Memo2));
    SetAreaText(*Memo2, post);
    Memo2->selectAll();
    // Set the clipboard from the raw text: the area's own copy would turn no-break spaces
    // into blanks.
    QGuiApplication::clipboard()->setText(AreaClipboardText(*Memo2));
  });
}

void TForm1::LMDButton2Click() {
  RunStep([this] { Memo1->paste(); });
}

void TForm1::LMDButton3Click() {
  RunStep([this] { Memo1->clear(); });
}

void TForm1::LMDButton5Click() {
  RunStep([this] { LMDAboutDlg1.Execute(this, ui_); });
}

void TForm1::LMDFill1Click() {
  RunStep([this] { LMDAboutDlg1.Execute(this, ui_); });
}

void TForm1::LMDButton6Click() {
  RunStep([this] {
    SaveSettings(OuterWidth(), places_);
    close();
  });
}

void TForm1::LMDButton7Click() {
  RunStep([this] {
    // Resizing keeps the left edge where it is.
    SetClientWidth(OuterWidth() == WideWindowWidth ? kNarrowClientWidth : kWideClientWidth);
  });
}

void TForm1::LMDButton8Click() {
  RunStep([this] {
    OpenDialog1.InitialDir = FromPath(PrepareDialogFolder(places_));
    const QString chosen = ui_.OpenFileName(
        this, {OpenDialog1.Title, OpenDialog1.Filter, OpenDialog1.DefaultExt,
               OpenDialog1.InitialDir, OpenDialog1.FileName});
    if (chosen.isEmpty()) return;
    OpenDialog1.FileName = chosen;
    LoadTemplate(ToPath(chosen));
    const QString name = QFileInfo(chosen).fileName();
    LMDLabel2->setText(name);
    // A name with a line break would add lines of its own to zindral.ini: the template stays
    // loaded, but the one remembered is the one before.
    if (!StorableInSettings(name.toStdU32String())) throw std::runtime_error(kNameNotRemembered);
    Settings.Template = name.toStdU32String();
  });
}

void TForm1::LMDButton9Click() {
  RunStep([this] {
    SaveDialog1.InitialDir = FromPath(PrepareDialogFolder(places_));
    const QString chosen = ui_.SaveFileName(
        this, {SaveDialog1.Title, SaveDialog1.Filter, SaveDialog1.DefaultExt,
               SaveDialog1.InitialDir, SaveDialog1.FileName});
    if (chosen.isEmpty()) return;
    SaveDialog1.FileName = chosen;
    SaveTextFile(ToPath(chosen), AreaText(*Memo2), templateEncoding_);
  });
}

void TForm1::LMDButton10Click() {
  RunStep([this] {
    Memo2->clear();
    LMDLabel2->setText(kNoTemplateCaption);
  });
}

}  // namespace zindral

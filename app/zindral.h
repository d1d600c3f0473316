#pragma once
// The form module: the main window Form1 of class TForm1 with its controls and commands.

#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/aboutbox.h"
#include "app/note.h"
#include "app/progress.h"
#include "app/templatefiles.h"
#include "app/uiseam.h"
#include "app/widgets.h"
#include "parse/codec.h"
#include "parse/report.h"
#include "render/series.h"
#include "settings/places.h"
#include "settings/languagetemplates.h"
#include "settings/settings.h"

namespace zindral {

class TDiscordCopy;
class TPreview;

// The client area: the outer widths of the settings (settings.h) less a frame of 6.
inline constexpr int kClientHeight = 320;
inline constexpr int kWindowFrame = 6;
inline constexpr int kNarrowClientWidth = NarrowWindowWidth - kWindowFrame;
inline constexpr int kWideClientWidth = WideWindowWidth - kWindowFrame;
inline constexpr int kReportAreaHeight = 257;

// The template label's caption while no template file is loaded.
inline const QString kNoTemplateCaption = QStringLiteral("keins");

// What the note after "bearbeiten & kopieren" says: the length of the post on the clipboard,
// or what went wrong, one warning per line; then the report's language unless it is German.
inline const QString kNoteCopied = QStringLiteral("Beitrag kopiert – %1 Zeichen");
inline const QString kWarnNoPlaceholder =
    QStringLiteral("Kein „§“ in der Vorlage: der Beitrag ist der vorige. Vorlage neu laden?");
// No participant found: the run stops there, so the clipboard and both areas stay as they were.
inline const QString kWarnNoBattle = QStringLiteral(
    "Kein Kampfbericht erkannt (kein Teilnehmer): nichts kopiert, beide Felder wie zuvor.");
inline const QString kWarnEmptyPost =
    QStringLiteral("Der Beitrag ist leer, die Zwischenablage auch. Vorlage laden?");

// Several messages in one paste: nothing to post without a battle report.
inline const QString kWarnOnlyHarvests = QStringLiteral(
    "Kein Kampfbericht erkannt, nur Recyclerberichte: nichts kopiert, beide Felder wie zuvor.");
// The series' controls, shown only while the last run read more than one message; a choice
// while the template area no longer holds the post applies to the next run.
inline const QString kMainBattleCaption = QStringLiteral("Hauptkampf:");
inline const QString kFuelCaption = QStringLiteral("Treibstoff:");
inline const QString kNoteSeriesNextRun = QStringLiteral("Gilt ab dem nächsten „bearbeiten & kopieren“");

// "Nächster Bericht": named in the note after every run, and its own note when used.
inline const QString kNextReportEntry = QStringLiteral("Nächster Bericht");
inline const QString kNoteNextReport = QStringLiteral("Nächster Bericht: Strg+N");
inline const QString kNoteReadyForNext =
    QStringLiteral("Nächsten Bericht einfügen (Strg+V), dann Strg+Eingabe");
// A report loaded from a file (dropped, or named on the command line).
inline const QString kNoteReportLoaded = QStringLiteral("Bericht „%1“ geladen");
// Installed, a remembered template that is gone: a note, no error box.
inline const QString kNoteTemplateGone = QStringLiteral("Vorlage nicht gefunden: %1");

// The questions before a template file is replaced, and before an edited template is lost.
inline const QString kReplaceQuestion =
    QStringLiteral("„%1“ gibt es schon in %2.\nSoll die Datei ersetzt werden?");
inline const QStringList kReplaceAnswers = {QStringLiteral("Ersetzen"), QStringLiteral("Abbrechen")};
inline const QString kQuitQuestion =
    QStringLiteral("Die Vorlage wurde geändert.\nVor dem Beenden speichern?");
inline const QStringList kQuitAnswers = {QStringLiteral("Speichern"), QStringLiteral("Verwerfen"),
                                         QStringLiteral("Abbrechen")};

// What the note says while a big text goes in or is read (progress.h).
inline const QString kProgressPasting = QStringLiteral("Einfügen");
inline const QString kProgressReading = QStringLiteral("Bericht wird gelesen");
inline const QString kProgressCondensing = QStringLiteral("Gekürzter Bericht");

// The areas' switch for the participants' coordinates, and what the note says when it is set
// while the template area holds a template: the next run follows the switch.
inline const QString kHideCoordsEntry = QStringLiteral("Koordinaten verbergen");
inline const QString kNoteCoordsHidden =
    QStringLiteral("Koordinaten verborgen – ab dem nächsten „bearbeiten & kopieren“");
inline const QString kNoteCoordsShown =
    QStringLiteral("Koordinaten gezeigt – ab dem nächsten „bearbeiten & kopieren“");
// While the template area holds the last post, it is made anew at once: what is shown and
// copied never holds a coordinate the user has just hidden.
inline const QString kNoteCoordsHiddenNow = QStringLiteral("Koordinaten verborgen – Beitrag neu erstellt und kopiert");
inline const QString kNoteCoordsShownNow = QStringLiteral("Koordinaten gezeigt – Beitrag neu erstellt und kopiert");

// Templates that follow the report's language: the areas' switch, and what the note says when
// a report's language would bring another template but the one in the area has been edited.
inline const QString kFollowLanguageEntry = QStringLiteral("Vorlage nach Sprache");
inline const QString kNoteTemplateKept =
    QStringLiteral("Vorlage geändert und nicht gespeichert, daher behalten – passend wäre: %1");
inline const QString kNoteTemplateMissing = QStringLiteral("%1 nicht gefunden");
inline const QString kNoteTemplateNotLoaded = QStringLiteral("%1 nicht geladen: %2");

// What "Beenden" adds to the error box when zindral.ini cannot take what it keeps for good (a
// file that would grow past the reader's limit, a name no line can hold): the window closes
// all the same, as trying again would fail the same way.
inline const QString kNotSavedOnQuit = QStringLiteral("Nicht gespeichert: %1. Zindral wird trotzdem beendet");

// A file dialog's settings, kept between uses like the form's dialog components.
struct TFileDialog {
  // What it opens with; the start folder and the suggested file are set anew each time.
  FileDialogRequest Request{.title = {},
                            .filter = QStringLiteral("*.tpl"),
                            .defaultSuffix = QStringLiteral("tpl"),
                            .directory = {},
                            .fileName = {}};
  QString FileName;  // the full path chosen last, offered again next time
};

// A line for the run's note besides what the post gives; a warning makes the note one.
struct RunNoteLine {
  QString text;
  bool warning = false;
};

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // places: where zindral.ini and the templates are, for an installed or a portable program.
  // Runs FormCreate; an error in it has been shown by the time the constructor returns.
  TForm1(UiSeam& ui, Places places, QWidget* parent = nullptr);

  TLMDFill* LMDFill1;
  TMemo* Memo1;
  QLabel* LMDLabel1;
  QLabel* LMDLabel2;
  QPushButton* LMDButton1;
  QPushButton* LMDButton2;
  QPushButton* LMDButton3;
  QPushButton* LMDButton5;
  QPushButton* LMDButton6;
  QPushButton* LMDButton7;
  TMemo* Memo2;
  QPushButton* LMDButton8;
  QPushButton* LMDButton9;
  QPushButton* LMDButton10;
  TLMDAboutDlg LMDAboutDlg1;
  TFileDialog OpenDialog1;
  TFileDialog SaveDialog1;
  // The fading note after each run; not part of the design, it lies over the report area.
  TNote* Note;
  // Not part of the design: the post as the forum shows it, in a window of its own (F5).
  TPreview* Preview = nullptr;
  // Not part of the design: the post for Discord, part by part (Ctrl+Shift+D).
  TDiscordCopy* Discord = nullptr;
  // Not part of the design: when a paste held several messages, a row over the report area's
  // foot to choose the main battle and give the fuel the flights cost.
  QWidget* SeriesBar;
  QComboBox* MainChoice;  // the battles in time order, the main one selected
  QLineEdit* FuelField;   // deuterium, "15000" or "15.000"; empty for none
  // The settings record: read from zindral.ini at start, the template name and the switches
  // changed by the window, saved by "Beenden" and as the switches are set.
  inirec Settings;
  // The record as this window read zindral.ini or saved it last: a value it has not changed
  // since is not written over one another window saved meanwhile.
  inirec SavedSettings;

  // The window's outer width as the settings know it: 815 when wide, else 445.
  int OuterWidth() const;
  // The encoding the template area is saved in: that of the file loaded last.
  Encoding TemplateEncoding() const { return files_.encoding(); }

  void FormCreate();
  void LMDButton1Click();   // bearbeiten & kopieren
  void LMDButton2Click();   // Einfügen
  void LMDButton3Click();   // löschen (report)
  void LMDButton5Click();   // Über ...
  void LMDFill1Click();     // the gradient panel: about box as well
  void LMDButton6Click();   // Beenden
  void LMDButton7Click();   // width toggle
  void LMDButton8Click();   // Laden
  void LMDButton9Click();   // Speichern unter
  void LMDButton10Click();  // löschen (template)
  // Additions, from the areas' context menus and the keyboard.
  // Nächster Bericht (Ctrl+N): the last run's template back on the right, the report area
  // emptied, each one undo step.
  void NextReportClick();
  // Files from the command line or dropped on the window: a .tpl as "Laden" loads it, any
  // other file as the report. Each file is one step; an error ends that file's step only.
  void OpenFiles(const QStringList& files);
  // Whether "Beenden" would lose a change: the template (the one the last run used, while the
  // area holds its post) differs from the one loaded or saved last.
  bool TemplateEdited() const;
  void DiscordCopyClick();         // Für Discord kopieren: the next part, with its note
  void SetHideCoords(bool hidden);  // Koordinaten verbergen: kept in zindral.ini at once
  void SetFollowLanguage(bool follow);  // Vorlage nach Sprache: kept in zindral.ini at once
  // Hauptkampf or Treibstoff changed: the post made anew from the last run's template.
  void SeriesChoiceChanged();

 protected:
  // The title bar's cross (and the system's close) asks, as Beenden does, before an edited
  // template is lost; unlike Beenden it saves no settings.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateDesign();
  void CreateSeriesBar();
  // Tooltips, shortcuts and the caption fitting: everyday use on top of the design.
  void CreateKeyboard();
  void AddShortcut(const QList<QKeySequence>& keys, void (TForm1::*command)());
  // Either area's context menu: Qt's own entries, then the additions.
  void ShowAreaMenu(QPlainTextEdit& area, const QPoint& at);
  // The series bar shown for a series, its battles listed, and hidden for a single report.
  void ShowSeriesBar();
  // The post of templ from the last run into the template area and onto the clipboard.
  void MakePost(const Text& templ, const RunNoteLine& note = {});
  // Before a run on a new report: the template remembered for its language loaded, unless it
  // is the one loaded or the one in the area has been edited. What the run's note says of it,
  // empty when there is nothing to say.
  RunNoteLine TakeLanguageTemplate(const ReportLanguage* language);
  // The language of the report in the report area, else of the last run; German without either.
  const ReportLanguage* CurrentLanguage() const;
  // The last post made anew from its template, when the template area still holds it; false
  // when it does not (the area holds a template of the user's, which the next run takes).
  bool RemakeLastPost();
  void ShowRunNote(TextView templ, const QString& copied, const RunNoteLine& note);
  // The note over the lower part of the report area, just above "bearbeiten & kopieren".
  void ShowNote(const QString& text, TNote::Kind kind);
  // A step on a big text that says how far it is in that note.
  std::unique_ptr<Progress> NoteProgress(const QString& what);
  void SetClientWidth(int width);
  void LoadTemplate(const std::filesystem::path& file);
  // "Laden"'s steps after its dialog: the file, the label and the remembered name.
  void LoadChosenTemplate(const QString& chosen);
  void LoadReportFile(const QString& file);
  // The save dialog, with the question before an existing file is replaced; false when
  // cancelled. Throws FileError when the file cannot be written.
  bool SaveTemplateAs(TextView text);
  // Beenden's question for an edited template; false when the user stays.
  bool OfferTemplateSave();
  // The template behind the template area: the area's text, or the last run's template while
  // the area holds that run's post.
  Text TemplateBehindArea() const;
  // Shows dialog through ask (the open or the save dialog), starting in the template folder;
  // the chosen file's path, kept for next time, or empty when cancelled.
  QString ChooseTemplateFile(TFileDialog& dialog,
                             QString (UiSeam::*ask)(QWidget*, const FileDialogRequest&));
  // Runs one start-up step or command; an error ends it and is shown in the error box.
  void RunStep(const std::function<void()>& step) { zindral::RunStep(ui_, this, step); }

  UiSeam& ui_;
  Places places_;
  TemplateFiles files_;
  // The last run that found a battle: its messages and all read from them, and the condensed
  // text it left in the report area, for running another template on the same report; its
  // template, while the area holds its post.
  bool quitting_ = false;  // Beenden has asked already
  bool hasRun_ = false;
  Series series_;
  Text condensed_;
  std::optional<Text> runTemplate_;
  Text runPost_;
  std::unique_ptr<Progress> pasting_;  // a big paste into either area
};

// The program's one window, set by main.
extern TForm1* Form1;

}  // namespace zindral

#pragma once
// The form module: the main window Form1 of class TForm1 with its controls and commands.

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "app/aboutbox.h"
#include "app/note.h"
#include "app/uiseam.h"
#include "app/widgets.h"
#include "parse/codec.h"
#include "settings/places.h"
#include "settings/settings.h"

namespace zindral {

class TDiscordCopy;
class TPreview;

// The client area: the outer widths of the settings (settings.h) less a frame of 6.
inline constexpr int kClientHeight = 320;
inline constexpr int kWindowFrame = 6;
inline constexpr int kNarrowClientWidth = NarrowWindowWidth - kWindowFrame;
inline constexpr int kWideClientWidth = WideWindowWidth - kWindowFrame;

// The template label's caption while no template file is loaded.
inline const QString kNoTemplateCaption = QStringLiteral("keins");

// What the note after "bearbeiten & kopieren" says: the length of the post on the clipboard,
// or what went wrong, one warning per line; then the report's language unless it is German.
inline const QString kNoteCopied = QStringLiteral("Beitrag kopiert – %1 Zeichen");
inline const QString kWarnNoPlaceholder =
    QStringLiteral("Kein „§“ in der Vorlage: der Beitrag ist der vorige. Vorlage neu laden?");
inline const QString kWarnNoBattle =
    QStringLiteral("Kein Kampfbericht erkannt (kein Teilnehmer): die Werte im Beitrag sind leer.");
inline const QString kWarnEmptyPost =
    QStringLiteral("Der Beitrag ist leer, die Zwischenablage auch. Vorlage laden?");

// The areas' switch for the participants' coordinates, and what the note says when it is set:
// the post in the area is left as it is, the next run follows the switch.
inline const QString kHideCoordsEntry = QStringLiteral("Koordinaten verbergen");
inline const QString kNoteCoordsHidden =
    QStringLiteral("Koordinaten verborgen – ab dem nächsten „bearbeiten & kopieren“");
inline const QString kNoteCoordsShown =
    QStringLiteral("Koordinaten gezeigt – ab dem nächsten „bearbeiten & kopieren“");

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

  // The window's outer width as the settings know it: 815 when wide, else 445.
  int OuterWidth() const;
  // The encoding the template area is saved in: that of the file loaded last.
  Encoding TemplateEncoding() const { return templateEncoding_; }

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
  void DiscordCopyClick();         // Für Discord kopieren: the next part, with its note
  void SetHideCoords(bool hidden);  // Koordinaten verbergen: kept in zindral.ini at once

 private:
  void CreateDesign();
  // Tooltips, shortcuts and the caption fitting: everyday use on top of the design.
  void CreateKeyboard();
  void AddShortcut(const QList<QKeySequence>& keys, void (TForm1::*command)());
  // Either area's context menu: Qt's own entries, then the additions.
  void ShowAreaMenu(QPlainTextEdit& area, const QPoint& at);
  void ShowRunNote(TextView templ, const QString& copied);
  // The note over the lower part of the report area, just above "bearbeiten & kopieren".
  void ShowNote(const QString& text, TNote::Kind kind);
  void SetClientWidth(int width);
  void LoadTemplate(const std::filesystem::path& file);
  // Shows dialog through ask (the open or the save dialog), starting in the template folder;
  // the chosen file's path, kept for next time, or empty when cancelled.
  QString ChooseTemplateFile(TFileDialog& dialog,
                             QString (UiSeam::*ask)(QWidget*, const FileDialogRequest&));
  // Runs one start-up step or command; an error ends it and is shown in the error box.
  void RunStep(const std::function<void()>& step) { zindral::RunStep(ui_, this, step); }

  UiSeam& ui_;
  Places places_;
  Encoding templateEncoding_ = Encoding::Windows1252;
};

// The program's one window, set by main.
extern TForm1* Form1;

// The file-name part of a template name: after its last "\", ":" or "/".
Text TemplateFileName(TextView name);

}  // namespace zindral

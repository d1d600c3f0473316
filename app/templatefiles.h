#pragma once
// The template files behind the window's template area: the encoding and the text of the one
// loaded or saved last, the name zindral.ini remembers it by, the folder the file dialogs open
// in, and the template each report language takes. It knows files and names only; the window
// shows the text and asks the questions.

#include <QString>
#include <filesystem>

#include "parse/codec.h"
#include "parse/language.h"
#include "parse/text.h"
#include "settings/languagetemplates.h"
#include "settings/places.h"

namespace zindral {

// Where the folder of the file dialogs' last choice is kept in zindral.ini.
inline constexpr TextView kDialogSection = U"Dialoge";
inline constexpr TextView kDialogFolderKey = U"Ordner";

class TemplateFiles {
 public:
  explicit TemplateFiles(Places places = {});

  // At start-up, from zindral.ini: the dialogs' folder and the templates of the languages;
  // startTemplate is the template name the window starts with.
  void Start(TextView startTemplate);

  // A template file read: its text. Its encoding is kept for saving, the text as the one saved
  // last, and its path for "Speichern unter" to suggest (for a shipped template, that name in
  // the user's templates folder). Throws FileError.
  Text Load(const std::filesystem::path& file);
  // A file chosen in "Laden" or dropped: the name zindral.ini keeps for it. Installed, a bare
  // name is looked up in the templates folder and among the shipped ones, so a template that
  // this would not find is kept by its full path. Throws std::runtime_error when no line of the
  // file can hold the name.
  Text RememberedName(const QString& chosen) const;

  // The template written to chosen in the encoding of the one loaded last; it is then the one
  // saved last. Throws FileError.
  void Save(const QString& chosen, TextView text);
  // Whether templ, the template behind the area, differs from the one loaded or saved last.
  bool Edited(TextView templ) const { return !templ.empty() && templ != saved_; }
  void MarkSaved(TextView templ) { saved_ = Text(templ); }
  Encoding encoding() const { return encoding_; }
  // The file "Speichern unter" suggests: the one loaded last.
  const QString& SaveSuggestion() const { return suggestion_; }

  // The folder a file dialog opens in: that of the last choice while it is still there, else the
  // templates folder.
  QString DialogFolder() const;
  // A file chosen in either dialog: its folder is kept for the next start, unless it is the
  // shipped one, which "Beispiele" reaches anyway. Never throws: a zindral.ini that cannot be
  // written costs the next start this folder.
  void RememberFolder(const QString& chosen);

  // The template for each report language (languagetemplates.h).
  LanguageTemplates& Languages() { return languages_; }
  const LanguageTemplates& Languages() const { return languages_; }

 private:
  Places places_;
  Encoding encoding_ = Encoding::Windows1252;
  Text saved_;
  QString suggestion_;
  QString folder_;
  LanguageTemplates languages_;
};

}  // namespace zindral

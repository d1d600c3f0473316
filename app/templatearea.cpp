#include "app/zindral.h"

// The template area's files: a template loaded, one chosen in "Laden" or dropped, the file
// dialogs, "Speichern unter" with its question before a file is replaced, and Beenden's question
// before an edited template is lost. The files themselves are TemplateFiles'.

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "app/areatext.h"
#include "app/dialogfolder.h"
#include "app/discordcopy.h"
#include "file/fileerror.h"

namespace zindral {

void TForm1::LoadTemplate(const std::filesystem::path& file) {
  SetAreaText(*Memo2, files_.Load(file));
  Discord->TemplateLoaded();
  runTemplate_.reset();
  files_.MarkSaved(AreaText(*Memo2));
  SaveDialog1.FileName = files_.SaveSuggestion();
}

QString TForm1::ChooseTemplateFile(TFileDialog& dialog,
                                   QString (UiSeam::*ask)(QWidget*, const FileDialogRequest&)) {
  dialog.Request.directory = files_.DialogFolder();
  dialog.Request.fileName = OfferedFileName(dialog.FileName);
  const QString chosen = (ui_.*ask)(this, dialog.Request);
  if (chosen.isEmpty()) return chosen;
  dialog.FileName = chosen;
  files_.RememberFolder(chosen);
  return chosen;
}

void TForm1::LoadChosenTemplate(const QString& chosen) {
  LoadTemplate(ToPath(chosen));
  LMDLabel2->setText(QFileInfo(chosen).fileName());
  // A name no line of zindral.ini can hold: the template stays loaded, but the one remembered
  // is the one before.
  Settings.Template = files_.RememberedName(chosen);
  // The template chosen is the one for the language of the report at hand.
  try {
    if (files_.Languages().Follow()) files_.Languages().Remember(CurrentLanguage(), Settings.Template);
  } catch (const FileError&) {
    // As for the dialogs' folder: a file that cannot be written costs the next start this choice.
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
    files_.Save(chosen, text);
    return true;
  }
}

Text TForm1::TemplateBehindArea() const { return runTemplate_ ? *runTemplate_ : AreaText(*Memo2); }

bool TForm1::TemplateEdited() const { return files_.Edited(TemplateBehindArea()); }

bool TForm1::OfferTemplateSave() {
  if (!TemplateEdited()) return true;
  const Question quit{
      .title = kApplicationTitle, .text = kQuitQuestion, .buttons = kQuitAnswers, .escape = 2};
  switch (ui_.Ask(this, quit)) {
    case 0: {
      const Text templ = TemplateBehindArea();
      if (!SaveTemplateAs(templ)) return false;
      files_.MarkSaved(templ);
      return true;
    }
    case 1:
      return true;
    default:
      return false;
  }
}

}  // namespace zindral

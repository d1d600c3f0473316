#include "app/templatefiles.h"

#include <QFileInfo>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/areatext.h"
#include "app/dialogfolder.h"
#include "file/fileerror.h"
#include "parse/textfile.h"
#include "settings/settings.h"

namespace zindral {

namespace {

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

TemplateFiles::TemplateFiles(Places places) : places_(std::move(places)) {}

void TemplateFiles::Start(TextView startTemplate) {
  if (const std::optional<Text> folder = LoadSettingsValue(places_, kDialogSection, kDialogFolderKey)) {
    folder_ = QString::fromStdU32String(*folder);
  }
  languages_ = LanguageTemplates(places_, startTemplate);
}

Text TemplateFiles::Load(const std::filesystem::path& file) {
  EncodedText loaded = ReadTextFile(file, FileKind::Template);
  encoding_ = loaded.encoding;
  const QFileInfo where(QString::fromStdU32String(file.u32string()));
  suggestion_ = where.absoluteFilePath();
  if (InShippedFolder(places_, where)) {
    suggestion_ = QString::fromStdU32String((places_.dialogFolder / ToPath(where.fileName())).u32string());
  }
  saved_ = loaded.text;
  return std::move(loaded.text);
}

Text TemplateFiles::RememberedName(const QString& chosen) const {
  const QFileInfo file(chosen);
  const Text remembered = (places_.installed && !FoundByName(places_, file) ? file.absoluteFilePath()
                                                                            : file.fileName())
                              .toStdU32String();
  // A name with a line break would add lines of its own to zindral.ini.
  if (!StorableInSettings(remembered)) {
    throw std::runtime_error("Der Name der Vorlage " + NotStorableReason(remembered) + " und kann nicht gemerkt werden");
  }
  return remembered;
}

void TemplateFiles::Save(const QString& chosen, TextView text) {
  SaveTextFile(ToPath(chosen), text, encoding_);
}

QString TemplateFiles::DialogFolder() const {
  const QString start = DialogStartFolder(PrepareDialogFolder(places_));
  return !folder_.isEmpty() && OrdinaryFolder(ToPath(folder_)) ? folder_ : start;
}

void TemplateFiles::RememberFolder(const QString& chosen) {
  const QFileInfo file(chosen);
  const QString folder = file.absolutePath();
  if (folder == folder_ || InShippedFolder(places_, file)) return;
  folder_ = folder;
  try {
    SaveSettingsValue(kDialogSection, kDialogFolderKey, folder.toStdU32String(), places_);
  } catch (const FileError&) {
  }
}

}  // namespace zindral

/*
 * Reads the "Vorlagen" section once, in the constructor: the follow switch and one template name
 * per entry of ReportLanguages, stored in names_ by that list's position. An empty name counts as
 * none and falls back to the shipped template, or for German to the start template. Slot 0 is the
 * one KeepGerman saves and germanWritten_ tracks, so German's entry reaches the file only once it
 * is already there or another language's is written.
 */
#include "settings/languagetemplates.h"

#include <algorithm>

#include "settings/settings.h"

namespace zindral {

namespace {

size_t IndexOf(const ReportLanguage* language) {
  // A null language maps to German's slot.
  const auto at = std::find(ReportLanguages.begin(), ReportLanguages.end(), language == nullptr ? &German : language);
  return static_cast<size_t>(at - ReportLanguages.begin());
}

Text Key(const ReportLanguage& language) { return Text(language.code.begin(), language.code.end()); }

}  // namespace

LanguageTemplates::LanguageTemplates(const Places& places, TextView startTemplate) : places_(places) {
  // One reading of the file for the switch and the six names.
  const std::optional<IniFile> ini = LoadSettingsFile(places_);
  const auto read = [&ini](TextView key) { return ini ? ini->Read(kTemplatesSection, key) : std::nullopt; };
  // Any value but "0" turns following on; without the key, follow_ keeps its default true.
  if (const std::optional<Text> follow = read(kFollowLanguageKey)) follow_ = *follow != U"0";
  const Text startFile = TemplateFileName(startTemplate);
  const bool foreignStart = std::any_of(ReportLanguages.begin() + 1, ReportLanguages.end(), [&](const ReportLanguage* l) {
    // Only the file-name part is compared, so "C:\t\english.tpl" still matches a shipped
    // "english.tpl".
    return startFile == l->shippedTemplate;
  });
  for (size_t k = 0; k < ReportLanguages.size(); ++k) {
    const ReportLanguage& language = *ReportLanguages[k];
    std::optional<Text> name = read(Key(language));
    // An empty entry takes the same fallback as a missing one.
    if (name && name->empty()) name.reset();
    if (k == 0) germanWritten_ = name.has_value();
    if (!name) {
      name = &language == &German && !startTemplate.empty() && !foreignStart ? Text(startTemplate)
                                                                             : Text(language.shippedTemplate);
    }
    names_[k] = std::move(*name);
  }
}

void LanguageTemplates::SetFollow(bool follow) {
  follow_ = follow;
  SaveSettingsValue(kTemplatesSection, kFollowLanguageKey, follow ? U"1" : U"0", places_);
}

const Text& LanguageTemplates::For(const ReportLanguage* language) const { return names_[IndexOf(language)]; }

void LanguageTemplates::Remember(const ReportLanguage* language, TextView name) {
  const size_t k = IndexOf(language);
  names_[k] = Text(name);
  if (k != 0) KeepGerman();
  // Another language's name forces German's onto the file first, so German's no longer follows the
  // start template.
  if (k != 0 || germanWritten_) Save(k);
}

void LanguageTemplates::KeepGerman() {
  if (germanWritten_) return;
  Save(0);
  germanWritten_ = true;
}

void LanguageTemplates::Save(size_t k) const {
  // A name the file cannot hold stays in names_ for this session only.
  if (!StorableInSettings(names_[k])) return;
  SaveSettingsValue(kTemplatesSection, Key(*ReportLanguages[k]), names_[k], places_);
}

}  // namespace zindral

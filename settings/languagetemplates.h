#pragma once
// Templates that follow the report's language: one template remembered per report language in
// the section "Vorlagen" of zindral.ini ("de=default.tpl", "en=english.tpl", …), taken when a
// report of that language is run, and the switch "NachSprache" there ("0" turns it off).
//
// A language the file names no template for has its shipped one (ReportLanguage::
// shippedTemplate). German, the language every template was for before there were others, has
// the template the window started with, unless that is another language's shipped template: so
// a German report keeps the template a user has always had. The first time a template is
// remembered, German's is written too, so that it no longer moves with the template loaded.

#include <array>

#include "parse/language.h"
#include "parse/text.h"
#include "settings/places.h"

namespace zindral {

inline constexpr TextView kTemplatesSection = U"Vorlagen";
inline constexpr TextView kFollowLanguageKey = U"NachSprache";

class LanguageTemplates {
 public:
  LanguageTemplates() = default;
  // Reads the section from places' zindral.ini; startTemplate: the template name the window
  // started with ([Options] Template).
  LanguageTemplates(const Places& places, TextView startTemplate);

  bool Follow() const { return follow_; }
  // Kept in zindral.ini at once. Throws as SaveSettingsValue does.
  void SetFollow(bool follow);

  // The template name for reports of language (German for none).
  const Text& For(const ReportLanguage* language) const;
  // Remembers name for the language and keeps it in zindral.ini at once; a name that
  // StorableInSettings refuses is kept for this session only. German's alone is not written
  // while the file names none: the template the window starts with is German's then, and a
  // user who posts German reports only finds zindral.ini as the window always left it.
  // Throws as SaveSettingsValue does.
  void Remember(const ReportLanguage* language, TextView name);
  // Before another language's template takes the place of German's: German's written, so that
  // it stays German's when the window next starts with another. Throws as SaveSettingsValue does.
  void KeepGerman();

 private:
  void Save(size_t k) const;

  Places places_;
  bool follow_ = true;
  bool germanWritten_ = false;
  std::array<Text, ReportLanguages.size()> names_;
};

}  // namespace zindral

#include "settings/languagetemplates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/file_helpers.h"

namespace zindral {
namespace {

using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
using test::U8;

// Which template each language gets: the file's, else German the start template unless that is
// another language's shipped one, else the shipped one of the language.
TEST(LanguageTemplates, WhatEachLanguageGets) {
  const struct {
    const char* shape;
    std::optional<std::string> ini;
    TextView start;
    TextView german, english, spanish;
    bool follow;
  } cases[] = {
      {"no file", std::nullopt, U"kurz.tpl", U"kurz.tpl", U"english.tpl", U"espanol.tpl", true},
      {"no section", "[Options]\r\nTemplate=kurz.tpl\r\n", U"kurz.tpl", U"kurz.tpl", U"english.tpl", U"espanol.tpl",
       true},
      {"started with the English one", std::nullopt, U"english.tpl", U"default.tpl", U"english.tpl", U"espanol.tpl",
       true},
      {"started with a path to the Spanish one", std::nullopt, U"/home/a/espanol.tpl", U"default.tpl", U"english.tpl",
       U"espanol.tpl", true},
      {"named in the file", "[Vorlagen]\r\nde=mein.tpl\r\nen=/x/my.tpl\r\nes=\r\nNachSprache=0\r\n", U"english.tpl",
       U"mein.tpl", U"/x/my.tpl", U"espanol.tpl", false},
      {"switched on", "[Vorlagen]\r\nNachSprache=1\r\n", U"", U"default.tpl", U"english.tpl", U"espanol.tpl", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    TempDir dir;
    const Places places = PortablePlaces(dir.path());
    if (c.ini) WriteBytes(places.settingsFile, *c.ini);
    const LanguageTemplates templates(places, c.start);
    EXPECT_EQ(U8(templates.For(nullptr)), U8(c.german));
    EXPECT_EQ(U8(templates.For(&German)), U8(c.german));
    EXPECT_EQ(U8(templates.For(&English)), U8(c.english));
    EXPECT_EQ(U8(templates.For(&Spanish)), U8(c.spanish));
    EXPECT_EQ(templates.Follow(), c.follow);
  }
}

// German's choice alone leaves zindral.ini as it is; another language's is written with German's,
// and both are read back by the next start, whatever template it starts with.
TEST(LanguageTemplates, RememberedAcrossStarts) {
  TempDir dir;
  const Places places = PortablePlaces(dir.path());
  const std::string ini = "[Options]\r\nTemplate=kurz.tpl\r\n";
  WriteBytes(places.settingsFile, ini);
  LanguageTemplates templates(places, U"kurz.tpl");
  templates.Remember(&German, U"lang.tpl");
  EXPECT_EQ(ReadBytes(places.settingsFile), ini);
  EXPECT_EQ(U8(templates.For(&German)), "lang.tpl");

  templates.Remember(&French, U"moi.tpl");
  EXPECT_EQ(ReadBytes(places.settingsFile), ini + "[Vorlagen]\r\nde=lang.tpl\r\nfr=moi.tpl\r\n");
  templates.Remember(&German, U"kurz.tpl");
  templates.SetFollow(false);
  EXPECT_EQ(ReadBytes(places.settingsFile), ini + "[Vorlagen]\r\nde=kurz.tpl\r\nfr=moi.tpl\r\nNachSprache=0\r\n");

  const LanguageTemplates again(places, U"moi.tpl");
  EXPECT_EQ(U8(again.For(&German)), "kurz.tpl");
  EXPECT_EQ(U8(again.For(&French)), "moi.tpl");
  EXPECT_FALSE(again.Follow());

  // A name no line can hold is kept for the session only.
  templates.Remember(&Italian, U"zwei\nzeilen.tpl");
  EXPECT_EQ(U8(templates.For(&Italian)), "zwei\nzeilen.tpl");
  EXPECT_EQ(ReadBytes(places.settingsFile).find("it="), std::string::npos);
}

}  // namespace
}  // namespace zindral

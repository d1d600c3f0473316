// Several messages in one text: battle reports by their header lines, harvest reports by their
// sentence, and whatever else stands around them belonging to none.

#include "parse/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "parse/codec.h"
#include "support/text_helpers.h"

namespace zindral {
namespace {

std::string Numbers(const HarvestReport& h) {
  std::string all;
  for (const TextView n : {h.recyclers, h.capacity, h.fieldMetal, h.fieldCrystal, h.metal, h.crystal}) {
    all += EncodeUtf8(n) + "/";
  }
  return all;
}

// The sentence as each language's servers write it, copied with what may stand in front of it.
TEST(FindMessages, TheHarvestSentenceInEveryLanguage) {
  const struct {
    std::string_view language;
    TextView line;
  } cases[] = {
      {"de", U"Die Recycler 25 haben eine Gesamtnutzlast von 500.000. Das Trümmerfeld enthält 212.100 Metall und "
             U"194.700 Kristall. Extrahiert 212.100 Metall und 194.700 Kristall."},
      {"en", U"\tThe 25 recyclers have a total capacity of 500.000. The debris field contains 212.100 metal and "
             U"194.700 crystal. Recycled 212.100 metal and 194.700 crystal."},
      {"it", U" Le tue navi riciclatrici (25) hanno una stiva totale di 500.000 unità. Sul campo bersaglio "
             U"fluttuano 212.100 Metallo e 194.700 Cristallo. Hai raccolto 212.100 Metallo e 194.700 Cristallo."},
      {"ru", U"Переработчики в количестве 25 штук обладают общей грузоподъёмностью в 500.000. Поле обломков "
             U"содержит 212.100 металла и 194.700 кристалла. Добыто 212.100 металла и 194.700 кристалла."},
      {"es", U"Los 25 recicladores tienen una capacidad total de 500.000. El campo de escombros contiene 212.100 "
             U"de metal y 194.700 de cristal. Se reciclaron 212.100 de metal y 194.700 de cristal."},
      {"fr", U"Les 25 recycleurs ont une capacité totale de 500.000. Le champ de débris contient 212.100 métal et "
             U"194.700 cristal. 212.100 métal et 194.700 cristal ont été recyclés."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language));
    const Messages found = FindMessages(c.line);
    EXPECT_TRUE(found.battles.empty());
    ASSERT_EQ(found.harvests.size(), 1u);
    const HarvestReport& h = found.harvests[0];
    EXPECT_EQ(h.language->code, c.language);
    EXPECT_EQ(Numbers(h), "25/500.000/212.100/194.700/212.100/194.700/");
    EXPECT_EQ(h.sentence, TrimView(c.line));
    EXPECT_TRUE(h.date.empty() && h.time.empty());
  }
  // Not a harvest: a number missing, or another sentence.
  for (const TextView line : {TextView(U"The recyclers have a total capacity of 500.000. The debris field contains 1 "
                                       U"metal and 2 crystal. Recycled 1 metal and 2 crystal."),
                              TextView(U"Recycled 1 metal and 2 crystal."), TextView(U"")}) {
    EXPECT_TRUE(FindMessages(line).harvests.empty()) << EncodeUtf8(line);
  }
}

// A paste as players make it: the message list's rows above two harvests, a subject line above a
// battle, blank lines, two battles in two languages, the newest first.
TEST(FindMessages, BattlesAndHarvestsInOnePaste) {
  const Text english = test::DataText("reports/languages/en-raid.txt");
  const Text german = test::DataText("reports/languages/de-raid.txt");
  const Text paste =
      U"03-15 10:00:00\tFlotte\tGeheimdienst\r\n"
      U"\tDie Recycler 11 haben eine Gesamtnutzlast von 220.000. Das Trümmerfeld enthält 150.000 Metall und "
      U"90.000 Kristall. Extrahiert 110.000 Metall und 90.000 Kristall.\r\n"
      U"\r\n" +
      german + U"\r\n11-02 07:00:00 Fleet Intelligence\r\n"
               U"The 21 recyclers have a total capacity of 420.000. The debris field contains 212.100 metal and "
               U"194.700 crystal. Recycled 212.100 metal and 194.700 crystal.\r\n"
               U"Combat Report [4:91:12] (D:7.857.500,A:971.000)\r\n\r\n" +
      english + U"\r\n\r\nnoch etwas\r\n";
  const Messages found = FindMessages(paste);
  ASSERT_EQ(found.battles.size(), 2u);
  EXPECT_EQ(found.battles[0].header.language->code, "de");
  EXPECT_EQ(test::U8(german), test::U8(found.battles[0].text));
  EXPECT_EQ(found.battles[1].header.language->code, "en");
  EXPECT_EQ(found.battles[1].header.date, U"11-02");
  EXPECT_EQ(test::U8(english), test::U8(found.battles[1].text));

  ASSERT_EQ(found.harvests.size(), 2u);
  EXPECT_EQ(found.harvests[0].language->code, "de");
  EXPECT_EQ(found.harvests[0].date, U"03-15");
  EXPECT_EQ(found.harvests[0].time, U"10:00:00");
  EXPECT_EQ(Numbers(found.harvests[0]), "11/220.000/150.000/90.000/110.000/90.000/");
  EXPECT_EQ(found.harvests[1].language->code, "en");
  EXPECT_EQ(found.harvests[1].date, U"11-02");
  EXPECT_EQ(found.harvests[1].time, U"07:00:00");
}

// A battle cut short runs up to the next message: the harvest's row is not its own.
TEST(FindMessages, ABattleCutShortEndsWhereTheNextMessageBegins) {
  const Text english = test::DataText("reports/languages/en-raid.txt");
  const Text cut = english.substr(0, english.find(U"The attacker has won"));
  const Text harvest = U"11-02 07:00:00 Fleet Intelligence\r\nThe 1 recyclers have a total capacity of 20.000. "
                       U"The debris field contains 0 metal and 0 crystal. Recycled 0 metal and 0 crystal.\r\n";
  const Text text = cut + harvest + english;  // the messages are views into it
  const Messages found = FindMessages(text);
  ASSERT_EQ(found.battles.size(), 2u);
  EXPECT_EQ(test::U8(cut), test::U8(found.battles[0].text));
  EXPECT_EQ(test::U8(english), test::U8(found.battles[1].text));
  ASSERT_EQ(found.harvests.size(), 1u);
  // No message at all.
  const Messages none = FindMessages(U"Hallo\r\n03-15 10:00:00 Flotte Geheimdienst\r\n");
  EXPECT_TRUE(none.battles.empty() && none.harvests.empty());
}

}  // namespace
}  // namespace zindral

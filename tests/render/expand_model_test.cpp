// ExpandTemplate against a literal model: the expansion written step by step on copied texts with
// TextPos, TextCopy and TextDelete, exactly as the scanning rules read. The real expansion cuts
// views instead; on thousands of generated templates both must agree character for character.

#include <cstdint>
#include <random>

#include "render/render.h"
#include "render_fixture.h"

namespace zindral::rendertest {
namespace {

Text ModelExpand(const Text& templ, const ReportRun& run, const inirec& settings);

Text ModelBlock(const Text& condition, const Text& body, const ReportRun& run, const inirec& settings) {
  const Text name = TextTrim(condition);
  if (name == U"Mondentstehung") {
    if (run.data.MoonText.empty()) return {};
    const Text& colour = settings.Styles[SlotMond].Color;
    return ColorOpen(colour) + body + ColorClose(colour);
  }
  if (name == U"Sieger Angreifer") return run.data.Winner == U"Angreifer" ? ModelExpand(body, run, settings) : Text();
  return {};
}

Text ModelExpand(const Text& templ, const ReportRun& run, const inirec& settings) {
  Text output;
  Text rest = templ;
  while (TextPos(U"§", rest) > 0) {
    const int32_t p = TextPos(U"§", rest);
    output += TextCopy(rest, 1, p - 1);
    TextDelete(rest, 1, p);
    const int32_t q = TextPos(U"§", rest);
    const Text token = TextCopy(rest, 1, q);
    TextDelete(rest, 1, q);
    if (TextPos(U"Wenn ", token) > 0) {
      const int32_t s = TextPos(U" ", token);
      const Text condition = TextCopy(token, s, static_cast<int32_t>(token.size()) - s);
      const int32_t m = TextPos(U"§Wenn Ende§", rest);
      const Text body = TextCopy(rest, 1, m - 1);
      TextDelete(rest, 1, m + 10);
      output += ModelBlock(condition, body, run, settings);
    } else {
      output += ResolvePlaceholder(token, run, settings);
    }
  }
  output += rest;
  return output;
}

// Pieces that the generator strings together: markup, broken markup and literal text of
// various lengths, so that the ten characters dropped after a lone opener land anywhere.
constexpr TextView kPieces[] = {
    U"§",
    U"§",
    U"§Wenn Mondentstehung§",
    U"§Wenn Sieger Angreifer§",
    U"§Wenn Ende§",
    U"§Wenn Ende§",
    U"§Wenn Regen§",
    U"§Wenn  Mondentstehung §",
    U"§Zeit§",
    U"§Angreifer§",
    U"§Verteidiger§",
    U"§Sieger_der§",
    U"§Beute_Metall§",
    U"§Mondchance§",
    U"§Startrunde§",
    U"§Endrunde§",
    U"§Angreifer_Flotten_Start§",
    U"§Unbekannt§",
    U"Wenn ",
    U"Wenn Ende",
    U"Ende§",
    U" ",
    U"\r\n",
    U"a",
    U"xy",
    U"Text ",
    U"0123456789",
    U"Größe ",
};

class ExpandModelTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SetAllColours(U"#000000");
    TKBMember& a = SetMember(0, U"Angreifer", U"Alpha", U"1:1:1");
    a.StartCounts[2] = U"150";
    a.EndCounts[2] = U"90";
    TKBMember& d = SetMember(1, U"Verteidiger", U"Beta", U"2:2:2");
    d.StartCounts[14] = U"7";
    d.DestroyedAtEnd = true;
    run.data.Time = U"12:00:00";
    run.data.LootMetal = U"10.000";
    run.data.MoonChance = U"20 %";
  }
};

TEST_F(ExpandModelTest, AgreesWithTheLiteralModelOnGeneratedTemplates) {
  std::mt19937 random(20240917u);  // fixed seed: a failure names its case and can be rerun
  const TextView winners[] = {U"Angreifer", U"Verteidiger", U"Niemand"};
  constexpr size_t kPieceCount = std::size(kPieces);
  // How often the generator reached the paths that matter, so agreement proves something.
  int expandedBodies = 0;
  int openersWithoutEnd = 0;
  for (int n = 0; n < 4000; ++n) {
    const uint32_t pieces = random() % 24;
    Text templ;
    for (uint32_t i = 0; i < pieces; ++i) templ += kPieces[random() % kPieceCount];
    run.data.MoonText = random() % 2 == 0 ? U"" : U"Mond";
    run.data.Winner = Text(winners[random() % 3]);
    settings.Styles[SlotMond].Color = random() % 4 == 0 ? U"" : U"#00ff00";

    const Text expected = ModelExpand(templ, run, settings);
    const Text actual = ExpandTemplate(templ, run, settings);
    if (expected != actual) {
      ADD_FAILURE() << "case " << n << ", Winner " << EncodeUtf8(run.data.Winner) << ", MoonText "
                    << EncodeUtf8(run.data.MoonText) << "\n template: " << EncodeUtf8(templ)
                    << "\n expected: " << EncodeUtf8(expected) << "\n actual:   " << EncodeUtf8(actual);
      return;
    }

    const int32_t opener = TextPos(U"§Wenn Sieger Angreifer§", templ);
    if (opener == 0) continue;
    const Text after = TextCopy(templ, opener + 23, static_cast<int32_t>(templ.size()));
    if (TextPos(U"§Wenn Ende§", after) == 0) {
      ++openersWithoutEnd;
    } else if (run.data.Winner == U"Angreifer") {
      ++expandedBodies;
    }
  }
  EXPECT_GT(expandedBodies, 100);
  EXPECT_GT(openersWithoutEnd, 100);
}

}  // namespace
}  // namespace zindral::rendertest

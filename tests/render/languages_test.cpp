// Reports in every language of the table, read end to end: each fixture under
// reports/languages goes through ProcessReport, and every placeholder the post takes from it must
// come out as the report states it, in the report's own words.
//
// Farm raids: a defender with nothing on the planet is shown with its slot line and tech line and
// no table at all (no destroyed word either: there was nothing to destroy). Its listing is then its
// header line followed by two empty lines.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "parse/language.h"
#include "parse/report.h"
#include "render/render.h"
#include "render_fixture.h"
#include "support/text_helpers.h"

namespace zindral::rendertest {
namespace {

// One placeholder on one fixture "<lang>-<shape>.txt".
struct Expectation {
  // The fixture shape, such as "raid" or "farm": the part of the file name after the language
  // code.
  std::string_view shape;
  // The placeholder without its opening § and with its closing §, as ResolvePlaceholder takes it.
  TextView token;
  // The expected text exactly, trailing ", " and CR LF included; an empty value means the
  // placeholder must resolve to nothing.
  TextView value;
};

// For example, ("fr", "farm") gives "reports/languages/fr-farm.txt"; the same string names the
// fixture in every SCOPED_TRACE.
std::string FixturePath(std::string_view lang, std::string_view shape) {
  return "reports/languages/" + std::string(lang) + "-" + std::string(shape) + ".txt";
}

// Lines first..last (counted from 1, both included) of text, each with its CR LF; last 0 reads to
// the end. Lets the expected condensed report be cut from the fixture itself.
Text LineRange(const Text& text, size_t first, size_t last) {
  // out collects whole lines; line is the 1-based number of the line that starts at pos.
  Text out;
  size_t line = 1;
  size_t pos = 0;
  // The loop stops at the end of text or once it is past last; with last 0, only the end of text
  // stops it.
  while (pos < text.size() && (last == 0 || line <= last)) {
    // The search starts at pos, so each pass looks only at the current line and the ones after it.
    size_t end = text.find(U"\r\n", pos);
    // end lands one past the CR LF, so a taken line keeps its line break, and a final line without
    // CR LF runs to the end of text. For example, "a\r\nb\r\nc" with first 2 and last 0 gives
    // "b\r\nc".
    end = end == Text::npos ? text.size() : end + 2;
    // Lines before first are skipped but still counted, so the numbers match the fixture file; a
    // first past the last line gives an empty result.
    if (line >= first) out.append(text, pos, end - pos);
    pos = end;
    ++line;
  }
  return out;
}

// RenderTest supplies run and settings. Every helper here processes into that same run, so a
// placeholder always reads the report processed last.
class LanguageTest : public RenderTest {
 protected:
  // Runs the fixture and checks the language it was read in; returns the condensed report.
  const Text& Run(std::string_view lang, std::string_view shape) {
    // test::DataText reads the fixture by its relative path; the report is processed into the
    // fixture's run.
    const Text& condensed = ProcessReport(test::DataText(FixturePath(lang, shape)), run);
    // The language is null when the report was read in no language. EXPECT_NE does not stop the
    // test, so the check below guards the dereference.
    EXPECT_NE(run.data.Language, nullptr) << "read in no language";
    if (run.data.Language != nullptr) {
      // The detected language must be the one named in the file name, compared by its code.
      EXPECT_EQ(run.data.Language->code, lang);
    }
    // This is the condensed report as ProcessReport returns it; Check ignores it, while
    // CondensedReport and SubjectLineIsLeftOut compare it.
    return condensed;
  }

  // Resolves each row's placeholder against the run of that row's shape, for one language.
  void Check(std::string_view lang, std::initializer_list<Expectation> table) {
    // current starts empty, which no shape equals, so the first row always processes its fixture.
    std::string_view current;
    for (const Expectation& e : table) {
      // The trace names the fixture and the token, so a failing row can be found.
      SCOPED_TRACE(FixturePath(lang, e.shape) + " " + EncodeUtf8(e.token));
      // A fixture is read again only when the shape differs from the row before, so rows of one
      // shape are kept together; a shape that came back later would simply be processed again.
      if (e.shape != current) {
        current = e.shape;
        Run(lang, current);
      }
      // Each row compares exactly, so a trailing blank, a missing CR LF or a dot in the wrong
      // place fails.
      EXPECT_TEXT_EQ(e.value, ResolvePlaceholder(e.token, run, settings));
    }
  }
};

// German, with the old loot line (comma after Metall), the empty loot line and the colony ship
// column "Kol." (in de-raid) besides the shapes every language has.
TEST_F(LanguageTest, German) {
  // Worked figures of de-raid: loot 412.350 + 198.775 + 87.120 = 698.245, and debris 234.300 +
  // 111.900 = 346.200, which needs 18 recyclers at one per started 20.000. The attacker's profit
  // is 698.245 + 346.200 - 996.000 = 48.445 and the defender's is 346.200 - 6.466.000 =
  // -6.119.800. The damage total is 996.000 + 6.466.000 = 7.462.000, and raid-comma's loot is
  // 95.400 + 47.700 + 23.850 = 166.950.
  Check("de", {
      {"raid", U"Datum§", U"03-14"},
      {"raid", U"Zeit§", U"21:07:55"},
      {"raid", U"Angreifer§", U"Nachtfalke, "},
      {"raid", U"Verteidiger§", U"Gorbag, "},
      {"raid", U"Angreifer_Namen§", U"Nachtfalke"},
      {"raid", U"Verteidiger_Namen§", U"Gorbag"},
      {"raid", U"Sieger_der§", U"Der Angreifer"},
      {"raid", U"Beute_Metall§", U"412.350"},
      {"raid", U"Beute_Kristall§", U"198.775"},
      {"raid", U"Beute_Deuterium§", U"87.120"},
      {"raid", U"Verluste_Angreifer§", U"996.000"},
      {"raid", U"Verluste_Verteidiger§", U"6.466.000"},
      {"raid", U"TF_Metall§", U"234.300"},
      {"raid", U"TF_Kristall§", U"111.900"},
      {"raid", U"Mondchance§", U"3 %."},
      {"raid", U"Angreifer_Flotten_Start§", U"Angreifer Nachtfalke ([3:214:8])\r\n"
       U"1.225 große Transporter, 2.400 leichte Jäger, 310 Schlachtschiffe, 85 Schlachtkreuzer\r\n"
       U"\r\n"},
      {"raid", U"Verteidiger_Flotten_Start§", U"Verteidiger Gorbag ([2:150:4])\r\n"
       U"12 kleine Transporter, 1 Kolonialisierungsschiffe, 40 Solarsatelliten, 1.500 Raketenwerfer, 900 leichte Laser, 120 schwere Laser, 14 Gaußkanonen\r\n"
       U"\r\n"},
      {"raid", U"Startrunde§", U"Angreifer Nachtfalke ([3:214:8])\r\n"
       U"1.225 große Transporter, 2.400 leichte Jäger, 310 Schlachtschiffe, 85 Schlachtkreuzer\r\n"
       U"\r\n"
       U"Verteidiger Gorbag ([2:150:4])\r\n"
       U"12 kleine Transporter, 1 Kolonialisierungsschiffe, 40 Solarsatelliten, 1.500 Raketenwerfer, 900 leichte Laser, 120 schwere Laser, 14 Gaußkanonen"},
      {"raid", U"Endrunde§", U"Angreifer Nachtfalke ([3:214:8])\r\n"
       U"1.225 große Transporter, 2.151 leichte Jäger, 310 Schlachtschiffe, 85 Schlachtkreuzer\r\n"
       U"\r\n"
       U"Verteidiger Gorbag ([2:150:4])\r\n"
       U"Vernichtet"},
      {"raid", U"Runden§", U"2"},
      {"raid", U"Beute_Gesamt§", U"698.245"},
      {"raid", U"TF_Gesamt§", U"346.200"},
      {"raid", U"Recycler§", U"18"},
      {"raid", U"Gewinn_Angreifer§", U"48.445"},
      {"raid", U"Gewinn_Verteidiger§", U"-6.119.800"},
      {"raid", U"Titel§", U"Nachtfalke vs. Gorbag"},
      {"raid", U"Schaden_Gesamt§", U"7.462.000"},
      {"raid-comma", U"Beute_Metall§", U"95.400"},
      {"raid-comma", U"Beute_Kristall§", U"47.700"},
      {"raid-comma", U"Beute_Deuterium§", U"23.850"},
      {"raid-comma", U"Beute_Gesamt§", U"166.950"},
      {"nothing", U"Beute_Metall§", U"0"},
      {"nothing", U"Beute_Kristall§", U"0"},
      {"nothing", U"Beute_Deuterium§", U"0"},
      {"nothing", U"Beute_Gesamt§", U"0"},
      {"nothing", U"Gewinn_Angreifer§", U"-112.000"},
      {"farm", U"Angreifer§", U"Kornkammer, "},
      {"farm", U"Verteidiger§", U"Bauer Klaus, "},
      {"farm", U"Angreifer_Namen§", U"Kornkammer"},
      {"farm", U"Verteidiger_Namen§", U"Bauer Klaus"},
      {"farm", U"Angreifer_Flotten_Start§", U"Angreifer Kornkammer ([4:22:6])\r\n"
       U"412 kleine Transporter, 1 Spionagesonden\r\n"
       U"\r\n"},
      {"farm", U"Verteidiger_Flotten_Start§", U"Verteidiger Bauer Klaus ([4:25:9])\r\n"
       U"\r\n"
       U"\r\n"},
      {"farm", U"Startrunde§", U"Angreifer Kornkammer ([4:22:6])\r\n"
       U"412 kleine Transporter, 1 Spionagesonden\r\n"
       U"\r\n"
       U"Verteidiger Bauer Klaus ([4:25:9])\r\n"},
      {"farm", U"Endrunde§", U"Angreifer Kornkammer ([4:22:6])\r\n"
       U"412 kleine Transporter, 1 Spionagesonden\r\n"
       U"\r\n"
       U"Verteidiger Bauer Klaus ([4:25:9])\r\n"},
      {"farm", U"Runden§", U"0"},
      {"farm", U"Beute_Metall§", U"38.200"},
      {"farm", U"Beute_Kristall§", U"19.100"},
      {"farm", U"Beute_Deuterium§", U"9.550"},
      {"farm", U"Beute_Gesamt§", U"66.850"},
      {"farm", U"TF_Gesamt§", U"0"},
      {"farm", U"Recycler§", U"0"},
      {"farm", U"Mondchance§", U"0 %."},
      {"farm", U"Gewinn_Angreifer§", U"66.850"},
      {"alliance", U"Angreifer§", U"Ramses II, Hathor, "},
      {"alliance", U"Verteidiger§", U"Sobek, Nofretete, "},
      {"alliance", U"Angreifer_Namen§", U"Ramses II und Hathor"},
      {"alliance", U"Verteidiger_Namen§", U"Sobek und Nofretete"},
      {"alliance", U"Titel§", U"Ramses II, Hathor vs. Sobek, Nofretete"},
      {"alliance", U"Schaden_Gesamt§", U"36.482.000"},
      {"alliance", U"Startrunde§", U"Angreifer Ramses II ([1:42:7])\r\n"
       U"850 Kreuzer, 120 Recycler, 64 Zerstörer\r\n"
       U"\r\n"
       U"Angreifer Hathor ([1:44:9])\r\n"
       U"1.400 schwere Jäger, 45 Bomber\r\n"
       U"\r\n"
       U"Verteidiger Sobek ([1:45:4])\r\n"
       U"150 Ionenwerfer, 35 Plasmawerfer, 1 kleine Schildkuppel, 1 große Schildkuppel\r\n"
       U"\r\n"
       U"Verteidiger Nofretete ([1:49:8])\r\n"
       U"25 Spionagesonden, 1 RIPs"},
      {"alliance", U"Endrunde§", U"Angreifer Ramses II ([1:42:7])\r\n"
       U"781 Kreuzer, 118 Recycler, 60 Zerstörer\r\n"
       U"\r\n"
       U"Angreifer Hathor ([1:44:9])\r\n"
       U"Vernichtet\r\n"
       U"\r\n"
       U"Verteidiger Sobek ([1:45:4])\r\n"
       U"Vernichtet\r\n"
       U"\r\n"
       U"Verteidiger Nofretete ([1:49:8])\r\n"
       U"Vernichtet"},
      {"alliance", U"Runden§", U"3"},
      {"alliance", U"Mondchance§", U"20 %."},
      {"draw", U"Sieger_der§", U"Niemand"},
      {"draw", U"Beute_Metall§", U""},
      {"draw", U"Beute_Kristall§", U""},
      {"draw", U"Beute_Deuterium§", U""},
      {"draw", U"Beute_Gesamt§", U"0"},
      {"draw", U"Runden§", U"6"},
      {"draw", U"Gewinn_Angreifer§", U"-2.065.000"},
      {"defender", U"Datum§", U"10-03"},
      {"defender", U"Zeit§", U"02:12:09"},
      {"defender", U"Sieger_der§", U"Der Verteidiger"},
      {"defender", U"Gewinn_Angreifer§", U"-3.076.000"},
      {"subject", U"Datum§", U"02-11"},
      {"subject", U"Zeit§", U"20:15:45"},
  });
}

TEST_F(LanguageTest, English) {
  Check("en", {
      {"raid", U"Datum§", U"11-02"},
      {"raid", U"Zeit§", U"06:45:10"},
      {"raid", U"Angreifer§", U"Stormcrow, "},
      {"raid", U"Verteidiger§", U"Mister Blue, "},
      {"raid", U"Angreifer_Namen§", U"Stormcrow"},
      {"raid", U"Verteidiger_Namen§", U"Mister Blue"},
      {"raid", U"Sieger_der§", U"The attacker"},
      {"raid", U"Beute_Metall§", U"1.204.500"},
      {"raid", U"Beute_Kristall§", U"633.125"},
      {"raid", U"Beute_Deuterium§", U"250.000"},
      {"raid", U"Verluste_Angreifer§", U"971.000"},
      {"raid", U"Verluste_Verteidiger§", U"7.857.500"},
      {"raid", U"TF_Metall§", U"212.100"},
      {"raid", U"TF_Kristall§", U"194.700"},
      {"raid", U"Mondchance§", U"4 %."},
      {"raid", U"Angreifer_Flotten_Start§", U"Attacker Stormcrow ([4:87:9])\r\n"
       U"860 Large Cargo, 1.750 Light Fighter, 145 Battleship, 212 Battlecruiser\r\n"
       U"\r\n"},
      {"raid", U"Verteidiger_Flotten_Start§", U"Defender Mister Blue ([4:91:12])\r\n"
       U"30 Small Cargo, 2 Colony Ship, 125 Solar Satellite, 2.150 Rocket Launcher, 1.100 Light Laser, 64 Heavy Laser, 9 Gauss Cannon\r\n"
       U"\r\n"},
      {"raid", U"Startrunde§", U"Attacker Stormcrow ([4:87:9])\r\n"
       U"860 Large Cargo, 1.750 Light Fighter, 145 Battleship, 212 Battlecruiser\r\n"
       U"\r\n"
       U"Defender Mister Blue ([4:91:12])\r\n"
       U"30 Small Cargo, 2 Colony Ship, 125 Solar Satellite, 2.150 Rocket Launcher, 1.100 Light Laser, 64 Heavy Laser, 9 Gauss Cannon"},
      {"raid", U"Endrunde§", U"Attacker Stormcrow ([4:87:9])\r\n"
       U"860 Large Cargo, 1.571 Light Fighter, 145 Battleship, 209 Battlecruiser\r\n"
       U"\r\n"
       U"Defender Mister Blue ([4:91:12])\r\n"
       U"destroyed"},
      {"raid", U"Runden§", U"2"},
      {"raid", U"Beute_Gesamt§", U"2.087.625"},
      {"raid", U"TF_Gesamt§", U"406.800"},
      {"raid", U"Recycler§", U"21"},
      {"raid", U"Gewinn_Angreifer§", U"1.523.425"},
      {"raid", U"Gewinn_Verteidiger§", U"-7.450.700"},
      {"raid", U"Titel§", U"Stormcrow vs. Mister Blue"},
      {"raid", U"Schaden_Gesamt§", U"8.828.500"},
      {"farm", U"Angreifer§", U"Harvester, "},
      {"farm", U"Verteidiger§", U"Sleepy Joe, "},
      {"farm", U"Angreifer_Namen§", U"Harvester"},
      {"farm", U"Verteidiger_Namen§", U"Sleepy Joe"},
      {"farm", U"Angreifer_Flotten_Start§", U"Attacker Harvester ([2:310:4])\r\n"
       U"95 Small Cargo, 1 Espionage Probe\r\n"
       U"\r\n"},
      {"farm", U"Verteidiger_Flotten_Start§", U"Defender Sleepy Joe ([2:308:11])\r\n"
       U"\r\n"
       U"\r\n"},
      {"farm", U"Startrunde§", U"Attacker Harvester ([2:310:4])\r\n"
       U"95 Small Cargo, 1 Espionage Probe\r\n"
       U"\r\n"
       U"Defender Sleepy Joe ([2:308:11])\r\n"},
      {"farm", U"Endrunde§", U"Attacker Harvester ([2:310:4])\r\n"
       U"95 Small Cargo, 1 Espionage Probe\r\n"
       U"\r\n"
       U"Defender Sleepy Joe ([2:308:11])\r\n"},
      {"farm", U"Runden§", U"0"},
      {"farm", U"Beute_Metall§", U"117.000"},
      {"farm", U"Beute_Kristall§", U"60.250"},
      {"farm", U"Beute_Deuterium§", U"35.600"},
      {"farm", U"Beute_Gesamt§", U"212.850"},
      {"farm", U"TF_Gesamt§", U"0"},
      {"farm", U"Recycler§", U"0"},
      {"farm", U"Mondchance§", U"0 %."},
      {"farm", U"Gewinn_Angreifer§", U"212.850"},
      {"alliance", U"Angreifer§", U"Ramses II, Iron Duke, "},
      {"alliance", U"Verteidiger§", U"Nelson, Blackbeard, "},
      {"alliance", U"Angreifer_Namen§", U"Ramses II and Iron Duke"},
      {"alliance", U"Verteidiger_Namen§", U"Nelson and Blackbeard"},
      {"alliance", U"Titel§", U"Ramses II, Iron Duke vs. Nelson, Blackbeard"},
      {"alliance", U"Schaden_Gesamt§", U"41.778.000"},
      {"alliance", U"Startrunde§", U"Attacker Ramses II ([3:100:1])\r\n"
       U"1.020 Cruiser, 144 Recycler, 77 Destroyer\r\n"
       U"\r\n"
       U"Attacker Iron Duke ([3:104:6])\r\n"
       U"1.680 Heavy Fighter, 54 Bomber\r\n"
       U"\r\n"
       U"Defender Nelson ([3:101:9])\r\n"
       U"180 Ion Cannon, 42 Plasma Turret, 1 Small Shield Dome, 1 Large Shield Dome\r\n"
       U"\r\n"
       U"Defender Blackbeard ([3:98:2])\r\n"
       U"30 Espionage Probe, 1 Deathstar"},
      {"alliance", U"Endrunde§", U"Attacker Ramses II ([3:100:1])\r\n"
       U"937 Cruiser, 142 Recycler, 72 Destroyer\r\n"
       U"\r\n"
       U"Attacker Iron Duke ([3:104:6])\r\n"
       U"destroyed\r\n"
       U"\r\n"
       U"Defender Nelson ([3:101:9])\r\n"
       U"destroyed\r\n"
       U"\r\n"
       U"Defender Blackbeard ([3:98:2])\r\n"
       U"destroyed"},
      {"alliance", U"Runden§", U"3"},
      {"alliance", U"Mondchance§", U"20 %."},
      {"draw", U"Sieger_der§", U"Nobody"},
      {"draw", U"Beute_Metall§", U""},
      {"draw", U"Beute_Kristall§", U""},
      {"draw", U"Beute_Deuterium§", U""},
      {"draw", U"Beute_Gesamt§", U"0"},
      {"draw", U"Runden§", U"6"},
      {"draw", U"Gewinn_Angreifer§", U"-4.130.000"},
      {"defender", U"Datum§", U"05-17"},
      {"defender", U"Zeit§", U"13:37:00"},
      {"defender", U"Sieger_der§", U"The defender"},
      {"defender", U"Gewinn_Angreifer§", U"-4.306.400"},
      {"subject", U"Datum§", U"06-21"},
      {"subject", U"Zeit§", U"12:34:56"},
  });
}

// The same battles and numbers as the English fixtures, so every computed figure matches English
// and only the words differ. Names join with " y ", and destroyed fleets read "destruido". Names
// with letters outside ASCII, such as "Señor Azul", must come through unchanged.
TEST_F(LanguageTest, Spanish) {
  Check("es", {
      {"raid", U"Datum§", U"11-02"},
      {"raid", U"Zeit§", U"06:45:10"},
      {"raid", U"Angreifer§", U"Cuervo, "},
      {"raid", U"Verteidiger§", U"Señor Azul, "},
      {"raid", U"Angreifer_Namen§", U"Cuervo"},
      {"raid", U"Verteidiger_Namen§", U"Señor Azul"},
      {"raid", U"Sieger_der§", U"El atacante"},
      {"raid", U"Beute_Metall§", U"1.204.500"},
      {"raid", U"Beute_Kristall§", U"633.125"},
      {"raid", U"Beute_Deuterium§", U"250.000"},
      {"raid", U"Verluste_Angreifer§", U"971.000"},
      {"raid", U"Verluste_Verteidiger§", U"7.857.500"},
      {"raid", U"TF_Metall§", U"212.100"},
      {"raid", U"TF_Kristall§", U"194.700"},
      {"raid", U"Mondchance§", U"4 %."},
      {"raid", U"Angreifer_Flotten_Start§", U"Atacante Cuervo ([4:87:9])\r\n"
       U"860 Gran carguero, 1.750 Cazador ligero, 145 Acorazado, 212 Crucero de batalla\r\n"
       U"\r\n"},
      {"raid", U"Verteidiger_Flotten_Start§", U"Defensor Señor Azul ([4:91:12])\r\n"
       U"30 Pequeño carguero, 2 Nave de colonización, 125 Satélite solar, 2.150 Lanzamisiles, 1.100 Láser ligero, 64 Láser pesado, 9 Cañón de Gauss\r\n"
       U"\r\n"},
      {"raid", U"Startrunde§", U"Atacante Cuervo ([4:87:9])\r\n"
       U"860 Gran carguero, 1.750 Cazador ligero, 145 Acorazado, 212 Crucero de batalla\r\n"
       U"\r\n"
       U"Defensor Señor Azul ([4:91:12])\r\n"
       U"30 Pequeño carguero, 2 Nave de colonización, 125 Satélite solar, 2.150 Lanzamisiles, 1.100 Láser ligero, 64 Láser pesado, 9 Cañón de Gauss"},
      {"raid", U"Endrunde§", U"Atacante Cuervo ([4:87:9])\r\n"
       U"860 Gran carguero, 1.571 Cazador ligero, 145 Acorazado, 209 Crucero de batalla\r\n"
       U"\r\n"
       U"Defensor Señor Azul ([4:91:12])\r\n"
       U"destruido"},
      {"raid", U"Runden§", U"2"},
      {"raid", U"Beute_Gesamt§", U"2.087.625"},
      {"raid", U"TF_Gesamt§", U"406.800"},
      {"raid", U"Recycler§", U"21"},
      {"raid", U"Gewinn_Angreifer§", U"1.523.425"},
      {"raid", U"Gewinn_Verteidiger§", U"-7.450.700"},
      {"raid", U"Titel§", U"Cuervo vs. Señor Azul"},
      {"raid", U"Schaden_Gesamt§", U"8.828.500"},
      {"farm", U"Angreifer§", U"Cosechador, "},
      {"farm", U"Verteidiger§", U"Sleepy Joe, "},
      {"farm", U"Angreifer_Namen§", U"Cosechador"},
      {"farm", U"Verteidiger_Namen§", U"Sleepy Joe"},
      {"farm", U"Angreifer_Flotten_Start§", U"Atacante Cosechador ([2:310:4])\r\n"
       U"95 Pequeño carguero, 1 Sonda de espionaje\r\n"
       U"\r\n"},
      {"farm", U"Verteidiger_Flotten_Start§", U"Defensor Sleepy Joe ([2:308:11])\r\n"
       U"\r\n"
       U"\r\n"},
      {"farm", U"Startrunde§", U"Atacante Cosechador ([2:310:4])\r\n"
       U"95 Pequeño carguero, 1 Sonda de espionaje\r\n"
       U"\r\n"
       U"Defensor Sleepy Joe ([2:308:11])\r\n"},
      {"farm", U"Endrunde§", U"Atacante Cosechador ([2:310:4])\r\n"
       U"95 Pequeño carguero, 1 Sonda de espionaje\r\n"
       U"\r\n"
       U"Defensor Sleepy Joe ([2:308:11])\r\n"},
      {"farm", U"Runden§", U"0"},
      {"farm", U"Beute_Metall§", U"117.000"},
      {"farm", U"Beute_Kristall§", U"60.250"},
      {"farm", U"Beute_Deuterium§", U"35.600"},
      {"farm", U"Beute_Gesamt§", U"212.850"},
      {"farm", U"TF_Gesamt§", U"0"},
      {"farm", U"Recycler§", U"0"},
      {"farm", U"Mondchance§", U"0 %."},
      {"farm", U"Gewinn_Angreifer§", U"212.850"},
      {"alliance", U"Angreifer§", U"Ramsés II, Iron Duke, "},
      {"alliance", U"Verteidiger§", U"Nelson, Blackbeard, "},
      {"alliance", U"Angreifer_Namen§", U"Ramsés II y Iron Duke"},
      {"alliance", U"Verteidiger_Namen§", U"Nelson y Blackbeard"},
      {"alliance", U"Titel§", U"Ramsés II, Iron Duke vs. Nelson, Blackbeard"},
      {"alliance", U"Schaden_Gesamt§", U"41.778.000"},
      {"alliance", U"Startrunde§", U"Atacante Ramsés II ([3:100:1])\r\n"
       U"1.020 Crucero, 144 Reciclador, 77 Destructor\r\n"
       U"\r\n"
       U"Atacante Iron Duke ([3:104:6])\r\n"
       U"1.680 Cazador pesado, 54 Bombardero\r\n"
       U"\r\n"
       U"Defensor Nelson ([3:101:9])\r\n"
       U"180 Cañón iónico, 42 Torreta de plasma, 1 Pequeña cúpula de escudo, 1 Gran cúpula de escudo\r\n"
       U"\r\n"
       U"Defensor Blackbeard ([3:98:2])\r\n"
       U"30 Sonda de espionaje, 1 Estrella de la muerte"},
      {"alliance", U"Endrunde§", U"Atacante Ramsés II ([3:100:1])\r\n"
       U"937 Crucero, 142 Reciclador, 72 Destructor\r\n"
       U"\r\n"
       U"Atacante Iron Duke ([3:104:6])\r\n"
       U"destruido\r\n"
       U"\r\n"
       U"Defensor Nelson ([3:101:9])\r\n"
       U"destruido\r\n"
       U"\r\n"
       U"Defensor Blackbeard ([3:98:2])\r\n"
       U"destruido"},
      {"alliance", U"Runden§", U"3"},
      {"alliance", U"Mondchance§", U"20 %."},
      {"draw", U"Sieger_der§", U"Nadie"},
      {"draw", U"Beute_Metall§", U""},
      {"draw", U"Beute_Kristall§", U""},
      {"draw", U"Beute_Deuterium§", U""},
      {"draw", U"Beute_Gesamt§", U"0"},
      {"draw", U"Runden§", U"6"},
      {"draw", U"Gewinn_Angreifer§", U"-4.130.000"},
      {"defender", U"Datum§", U"05-17"},
      {"defender", U"Zeit§", U"13:37:00"},
      {"defender", U"Sieger_der§", U"El defensor"},
      {"defender", U"Gewinn_Angreifer§", U"-4.306.400"},
      {"subject", U"Datum§", U"06-21"},
      {"subject", U"Zeit§", U"12:34:56"},
  });
}

// French writes the moon chance without "%"; the post adds it like everywhere else.
TEST_F(LanguageTest, French) {
  // Worked figures of fr-raid: loot 305.000 + 142.675 + 61.300 = 508.975, and debris 148.200 needs
  // 8 recyclers (7,41 rounded up). The attacker's profit is 508.975 + 148.200 - 324.000 = 333.175
  // and the defender's is 148.200 - 3.098.000 = -2.949.800. The damage total is 3.422.000. Names
  // join with " et ", while the title still uses ", ".
  Check("fr", {
      {"raid", U"Datum§", U"07-30"},
      {"raid", U"Zeit§", U"23:59:02"},
      {"raid", U"Angreifer§", U"Vercingétorix, "},
      {"raid", U"Verteidiger§", U"Le Baron, "},
      {"raid", U"Angreifer_Namen§", U"Vercingétorix"},
      {"raid", U"Verteidiger_Namen§", U"Le Baron"},
      {"raid", U"Sieger_der§", U"L'attaquant"},
      {"raid", U"Beute_Metall§", U"305.000"},
      {"raid", U"Beute_Kristall§", U"142.675"},
      {"raid", U"Beute_Deuterium§", U"61.300"},
      {"raid", U"Verluste_Angreifer§", U"324.000"},
      {"raid", U"Verluste_Verteidiger§", U"3.098.000"},
      {"raid", U"TF_Metall§", U"78.900"},
      {"raid", U"TF_Kristall§", U"69.300"},
      {"raid", U"Mondchance§", U"1 %."},
      {"raid", U"Angreifer_Flotten_Start§", U"Attaquant Vercingétorix ([1:333:6])\r\n"
       U"400 Grand Transporteur, 980 Chasseur Léger, 72 Cuirassé, 40 Croiseur de Bataille\r\n"
       U"\r\n"},
      {"raid", U"Verteidiger_Flotten_Start§", U"Défenseur Le Baron ([1:340:10])\r\n"
       U"5 Petit Transporteur, 1 Vaisseau de Colonisation, 60 Satellite Solaire, 800 Lanceur de Missile, 450 Laser Léger, 30 Laser Lourd, 4 Canon de Gauss\r\n"
       U"\r\n"},
      {"raid", U"Startrunde§", U"Attaquant Vercingétorix ([1:333:6])\r\n"
       U"400 Grand Transporteur, 980 Chasseur Léger, 72 Cuirassé, 40 Croiseur de Bataille\r\n"
       U"\r\n"
       U"Défenseur Le Baron ([1:340:10])\r\n"
       U"5 Petit Transporteur, 1 Vaisseau de Colonisation, 60 Satellite Solaire, 800 Lanceur de Missile, 450 Laser Léger, 30 Laser Lourd, 4 Canon de Gauss"},
      {"raid", U"Endrunde§", U"Attaquant Vercingétorix ([1:333:6])\r\n"
       U"400 Grand Transporteur, 899 Chasseur Léger, 72 Cuirassé, 40 Croiseur de Bataille\r\n"
       U"\r\n"
       U"Défenseur Le Baron ([1:340:10])\r\n"
       U"détruit"},
      {"raid", U"Runden§", U"2"},
      {"raid", U"Beute_Gesamt§", U"508.975"},
      {"raid", U"TF_Gesamt§", U"148.200"},
      {"raid", U"Recycler§", U"8"},
      {"raid", U"Gewinn_Angreifer§", U"333.175"},
      {"raid", U"Gewinn_Verteidiger§", U"-2.949.800"},
      {"raid", U"Titel§", U"Vercingétorix vs. Le Baron"},
      {"raid", U"Schaden_Gesamt§", U"3.422.000"},
      {"farm", U"Angreifer§", U"Moissonneur, "},
      {"farm", U"Verteidiger§", U"Dormeur, "},
      {"farm", U"Angreifer_Namen§", U"Moissonneur"},
      {"farm", U"Verteidiger_Namen§", U"Dormeur"},
      {"farm", U"Angreifer_Flotten_Start§", U"Attaquant Moissonneur ([5:140:9])\r\n"
       U"28 Petit Transporteur, 1 Sonde d'Espionnage\r\n"
       U"\r\n"},
      {"farm", U"Verteidiger_Flotten_Start§", U"Défenseur Dormeur ([5:142:3])\r\n"
       U"\r\n"
       U"\r\n"},
      {"farm", U"Startrunde§", U"Attaquant Moissonneur ([5:140:9])\r\n"
       U"28 Petit Transporteur, 1 Sonde d'Espionnage\r\n"
       U"\r\n"
       U"Défenseur Dormeur ([5:142:3])\r\n"},
      {"farm", U"Endrunde§", U"Attaquant Moissonneur ([5:140:9])\r\n"
       U"28 Petit Transporteur, 1 Sonde d'Espionnage\r\n"
       U"\r\n"
       U"Défenseur Dormeur ([5:142:3])\r\n"},
      {"farm", U"Runden§", U"0"},
      {"farm", U"Beute_Metall§", U"26.400"},
      {"farm", U"Beute_Kristall§", U"13.200"},
      {"farm", U"Beute_Deuterium§", U"6.600"},
      {"farm", U"Beute_Gesamt§", U"46.200"},
      {"farm", U"TF_Gesamt§", U"0"},
      {"farm", U"Recycler§", U"0"},
      {"farm", U"Mondchance§", U"0 %."},
      {"farm", U"Gewinn_Angreifer§", U"46.200"},
      {"alliance", U"Angreifer§", U"Ramses II, Jeanne, "},
      {"alliance", U"Verteidiger§", U"Colbert, Surcouf, "},
      {"alliance", U"Angreifer_Namen§", U"Ramses II et Jeanne"},
      {"alliance", U"Verteidiger_Namen§", U"Colbert et Surcouf"},
      {"alliance", U"Titel§", U"Ramses II, Jeanne vs. Colbert, Surcouf"},
      {"alliance", U"Schaden_Gesamt§", U"34.007.000"},
      {"alliance", U"Startrunde§", U"Attaquant Ramses II ([2:250:5])\r\n"
       U"765 Croiseur, 108 Recycleur, 58 Destroyer\r\n"
       U"\r\n"
       U"Attaquant Jeanne ([2:251:3])\r\n"
       U"1.260 Chasseur Lourd, 41 Bombardier\r\n"
       U"\r\n"
       U"Défenseur Colbert ([2:255:8])\r\n"
       U"135 Canon à Ion, 32 Tourelle Plasma, 1 Petit Dome, 1 Grand Dome\r\n"
       U"\r\n"
       U"Défenseur Surcouf ([2:247:12])\r\n"
       U"23 Sonde d'Espionnage, 1 Etoile de la Mort"},
      {"alliance", U"Endrunde§", U"Attaquant Ramses II ([2:250:5])\r\n"
       U"703 Croiseur, 106 Recycleur, 54 Destroyer\r\n"
       U"\r\n"
       U"Attaquant Jeanne ([2:251:3])\r\n"
       U"détruit\r\n"
       U"\r\n"
       U"Défenseur Colbert ([2:255:8])\r\n"
       U"détruit\r\n"
       U"\r\n"
       U"Défenseur Surcouf ([2:247:12])\r\n"
       U"détruit"},
      {"alliance", U"Runden§", U"3"},
      {"alliance", U"Mondchance§", U"20 %."},
      {"draw", U"Sieger_der§", U"Personne"},
      {"draw", U"Beute_Metall§", U""},
      {"draw", U"Beute_Kristall§", U""},
      {"draw", U"Beute_Deuterium§", U""},
      {"draw", U"Beute_Gesamt§", U"0"},
      {"draw", U"Runden§", U"6"},
      {"draw", U"Gewinn_Angreifer§", U"-2.697.100"},
      {"defender", U"Datum§", U"11-11"},
      {"defender", U"Zeit§", U"11:11:11"},
      {"defender", U"Sieger_der§", U"Le défenseur"},
      {"defender", U"Gewinn_Angreifer§", U"-2.153.200"},
      {"subject", U"Datum§", U"03-27"},
      {"subject", U"Zeit§", U"08:08:08"},
  });
}

// Italian loot stands on one line. In it-alliance both attackers are the same player (two
// planets), so the joint lists the name once.
TEST_F(LanguageTest, Italian) {
  // Worked figures of it-raid: loot 2.150.400 + 1.022.100 + 480.000 = 3.652.500. Debris 780.000 is
  // exactly 39 times 20.000, so nothing is rounded up and Recycler is 39. The attacker's profit is
  // 3.652.500 + 780.000 - 1.920.000 = 2.512.500. Angreifer§ lists Ramses II twice, once per slot,
  // while the name list and the title drop the repeat; the join word is " e ".
  Check("it", {
      {"raid", U"Datum§", U"01-05"},
      {"raid", U"Zeit§", U"12:00:48"},
      {"raid", U"Angreifer§", U"Cesare, "},
      {"raid", U"Verteidiger§", U"Lupo Grigio, "},
      {"raid", U"Angreifer_Namen§", U"Cesare"},
      {"raid", U"Verteidiger_Namen§", U"Lupo Grigio"},
      {"raid", U"Sieger_der§", U"L'attaccante"},
      {"raid", U"Beute_Metall§", U"2.150.400"},
      {"raid", U"Beute_Kristall§", U"1.022.100"},
      {"raid", U"Beute_Deuterium§", U"480.000"},
      {"raid", U"Verluste_Angreifer§", U"1.920.000"},
      {"raid", U"Verluste_Verteidiger§", U"15.029.500"},
      {"raid", U"TF_Metall§", U"467.400"},
      {"raid", U"TF_Kristall§", U"312.600"},
      {"raid", U"Mondchance§", U"7 %."},
      {"raid", U"Angreifer_Flotten_Start§", U"Attaccante Cesare ([5:12:3])\r\n"
       U"2.010 Cargo pesante, 4.500 Caccia leggero, 520 Nave da battaglia, 150 Incrociatore da battaglia\r\n"
       U"\r\n"},
      {"raid", U"Verteidiger_Flotten_Start§", U"Difensore Lupo Grigio ([5:18:7])\r\n"
       U"44 Cargo leggero, 3 Colonizzatrice, 207 Satellite solare, 3.300 Lanciamissili, 2.050 Laser leggero, 310 Laser pesante, 28 Cannone gauss\r\n"
       U"\r\n"},
      {"raid", U"Startrunde§", U"Attaccante Cesare ([5:12:3])\r\n"
       U"2.010 Cargo pesante, 4.500 Caccia leggero, 520 Nave da battaglia, 150 Incrociatore da battaglia\r\n"
       U"\r\n"
       U"Difensore Lupo Grigio ([5:18:7])\r\n"
       U"44 Cargo leggero, 3 Colonizzatrice, 207 Satellite solare, 3.300 Lanciamissili, 2.050 Laser leggero, 310 Laser pesante, 28 Cannone gauss"},
      {"raid", U"Endrunde§", U"Attaccante Cesare ([5:12:3])\r\n"
       U"2.010 Cargo pesante, 4.050 Caccia leggero, 518 Nave da battaglia, 150 Incrociatore da battaglia\r\n"
       U"\r\n"
       U"Difensore Lupo Grigio ([5:18:7])\r\n"
       U"Distrutto"},
      {"raid", U"Runden§", U"2"},
      {"raid", U"Beute_Gesamt§", U"3.652.500"},
      {"raid", U"TF_Gesamt§", U"780.000"},
      {"raid", U"Recycler§", U"39"},
      {"raid", U"Gewinn_Angreifer§", U"2.512.500"},
      {"raid", U"Gewinn_Verteidiger§", U"-14.249.500"},
      {"raid", U"Titel§", U"Cesare vs. Lupo Grigio"},
      {"raid", U"Schaden_Gesamt§", U"16.949.500"},
      {"farm", U"Angreifer§", U"Mietitore, "},
      {"farm", U"Verteidiger§", U"Pigro, "},
      {"farm", U"Angreifer_Namen§", U"Mietitore"},
      {"farm", U"Verteidiger_Namen§", U"Pigro"},
      {"farm", U"Angreifer_Flotten_Start§", U"Attaccante Mietitore ([9:77:2])\r\n"
       U"1.750 Cargo leggero, 1 Sonda spia\r\n"
       U"\r\n"},
      {"farm", U"Verteidiger_Flotten_Start§", U"Difensore Pigro ([9:79:14])\r\n"
       U"\r\n"
       U"\r\n"},
      {"farm", U"Startrunde§", U"Attaccante Mietitore ([9:77:2])\r\n"
       U"1.750 Cargo leggero, 1 Sonda spia\r\n"
       U"\r\n"
       U"Difensore Pigro ([9:79:14])\r\n"},
      {"farm", U"Endrunde§", U"Attaccante Mietitore ([9:77:2])\r\n"
       U"1.750 Cargo leggero, 1 Sonda spia\r\n"
       U"\r\n"
       U"Difensore Pigro ([9:79:14])\r\n"},
      {"farm", U"Runden§", U"0"},
      {"farm", U"Beute_Metall§", U"21.500.000"},
      {"farm", U"Beute_Kristall§", U"11.200.400"},
      {"farm", U"Beute_Deuterium§", U"4.025.600"},
      {"farm", U"Beute_Gesamt§", U"36.726.000"},
      {"farm", U"TF_Gesamt§", U"0"},
      {"farm", U"Recycler§", U"0"},
      {"farm", U"Mondchance§", U"0 %."},
      {"farm", U"Gewinn_Angreifer§", U"36.726.000"},
      {"alliance", U"Angreifer§", U"Ramses II, Ramses II, "},
      {"alliance", U"Verteidiger§", U"Garibaldi, Dante, "},
      {"alliance", U"Angreifer_Namen§", U"Ramses II"},
      {"alliance", U"Verteidiger_Namen§", U"Garibaldi e Dante"},
      {"alliance", U"Titel§", U"Ramses II vs. Garibaldi, Dante"},
      {"alliance", U"Schaden_Gesamt§", U"49.759.000"},
      {"alliance", U"Startrunde§", U"Attaccante Ramses II ([4:300:4])\r\n"
       U"1.275 Incrociatore, 180 Riciclatrice, 96 Corazzata\r\n"
       U"\r\n"
       U"Attaccante Ramses II ([4:305:10])\r\n"
       U"2.100 Caccia pesante, 68 Bombardiere\r\n"
       U"\r\n"
       U"Difensore Garibaldi ([4:302:8])\r\n"
       U"225 Cannone ionico, 53 Cannone al plasma, 1 Cupola scudo, 1 Cupola scudo potenziata\r\n"
       U"\r\n"
       U"Difensore Dante ([4:299:15])\r\n"
       U"38 Sonda spia, 1 Morte nera"},
      {"alliance", U"Endrunde§", U"Attaccante Ramses II ([4:300:4])\r\n"
       U"1.172 Incrociatore, 177 Riciclatrice, 90 Corazzata\r\n"
       U"\r\n"
       U"Attaccante Ramses II ([4:305:10])\r\n"
       U"Distrutto\r\n"
       U"\r\n"
       U"Difensore Garibaldi ([4:302:8])\r\n"
       U"Distrutto\r\n"
       U"\r\n"
       U"Difensore Dante ([4:299:15])\r\n"
       U"Distrutto"},
      {"alliance", U"Runden§", U"3"},
      {"alliance", U"Mondchance§", U"20 %."},
      {"draw", U"Sieger_der§", U"Nessuno"},
      {"draw", U"Beute_Metall§", U""},
      {"draw", U"Beute_Kristall§", U""},
      {"draw", U"Beute_Deuterium§", U""},
      {"draw", U"Beute_Gesamt§", U"0"},
      {"draw", U"Runden§", U"6"},
      {"draw", U"Gewinn_Angreifer§", U"-1.643.600"},
      {"defender", U"Datum§", U"04-25"},
      {"defender", U"Zeit§", U"17:45:15"},
      {"defender", U"Sieger_der§", U"Il difensore"},
      {"defender", U"Gewinn_Angreifer§", U"-6.767.200"},
      {"subject", U"Datum§", U"10-31"},
      {"subject", U"Zeit§", U"18:00:30"},
  });
}

// Russian: the attacker's side word has a blank in it ("Флот атакующего"), and so do player names.
TEST_F(LanguageTest, Russian) {
  // Worked figures of ru-raid: loot 801.600 + 399.950 + 120.030 = 1.321.580, and debris 398.400
  // needs 20 recyclers (19,92 rounded up). The attacker's profit is 1.321.580 + 398.400 -
  // 1.068.000 = 651.980 and the defender's is 398.400 - 8.391.500 = -7.993.100. Names join with "
  // и ". The side word of a defender win is the same word that heads the defender's slots.
  Check("ru", {
      {"raid", U"Datum§", U"09-21"},
      {"raid", U"Zeit§", U"03:14:27"},
      {"raid", U"Angreifer§", U"Буран, "},
      {"raid", U"Verteidiger§", U"Старый Мельник, "},
      {"raid", U"Angreifer_Namen§", U"Буран"},
      {"raid", U"Verteidiger_Namen§", U"Старый Мельник"},
      {"raid", U"Sieger_der§", U"Атакующий"},
      {"raid", U"Beute_Metall§", U"801.600"},
      {"raid", U"Beute_Kristall§", U"399.950"},
      {"raid", U"Beute_Deuterium§", U"120.030"},
      {"raid", U"Verluste_Angreifer§", U"1.068.000"},
      {"raid", U"Verluste_Verteidiger§", U"8.391.500"},
      {"raid", U"TF_Metall§", U"255.300"},
      {"raid", U"TF_Kristall§", U"143.100"},
      {"raid", U"Mondchance§", U"3 %."},
      {"raid", U"Angreifer_Flotten_Start§", U"Флот атакующего Буран ([6:201:5])\r\n"
       U"1.500 Большой транспорт, 3.100 Лёгкий истребитель, 260 Линкор, 95 Линейный крейсер\r\n"
       U"\r\n"},
      {"raid", U"Verteidiger_Flotten_Start§", U"Обороняющийся Старый Мельник ([6:199:11])\r\n"
       U"20 Малый транспорт, 1 Колонизатор, 75 Солнечный спутник, 1.980 Ракетная установка, 1.240 Лёгкий лазер, 150 Тяжёлый лазер, 12 Пушка Гаусса\r\n"
       U"\r\n"},
      {"raid", U"Startrunde§", U"Флот атакующего Буран ([6:201:5])\r\n"
       U"1.500 Большой транспорт, 3.100 Лёгкий истребитель, 260 Линкор, 95 Линейный крейсер\r\n"
       U"\r\n"
       U"Обороняющийся Старый Мельник ([6:199:11])\r\n"
       U"20 Малый транспорт, 1 Колонизатор, 75 Солнечный спутник, 1.980 Ракетная установка, 1.240 Лёгкий лазер, 150 Тяжёлый лазер, 12 Пушка Гаусса"},
      {"raid", U"Endrunde§", U"Флот атакующего Буран ([6:201:5])\r\n"
       U"1.500 Большой транспорт, 2.833 Лёгкий истребитель, 260 Линкор, 95 Линейный крейсер\r\n"
       U"\r\n"
       U"Обороняющийся Старый Мельник ([6:199:11])\r\n"
       U"уничтожен"},
      {"raid", U"Runden§", U"2"},
      {"raid", U"Beute_Gesamt§", U"1.321.580"},
      {"raid", U"TF_Gesamt§", U"398.400"},
      {"raid", U"Recycler§", U"20"},
      {"raid", U"Gewinn_Angreifer§", U"651.980"},
      {"raid", U"Gewinn_Verteidiger§", U"-7.993.100"},
      {"raid", U"Titel§", U"Буран vs. Старый Мельник"},
      {"raid", U"Schaden_Gesamt§", U"9.459.500"},
      {"farm", U"Angreifer§", U"Жнец, "},
      {"farm", U"Verteidiger§", U"Соня, "},
      {"farm", U"Angreifer_Namen§", U"Жнец"},
      {"farm", U"Verteidiger_Namen§", U"Соня"},
      {"farm", U"Angreifer_Flotten_Start§", U"Флот атакующего Жнец ([3:11:7])\r\n"
       U"233 Малый транспорт, 1 Шпионский зонд\r\n"
       U"\r\n"},
      {"farm", U"Verteidiger_Flotten_Start§", U"Обороняющийся Соня ([3:14:8])\r\n"
       U"\r\n"
       U"\r\n"},
      {"farm", U"Startrunde§", U"Флот атакующего Жнец ([3:11:7])\r\n"
       U"233 Малый транспорт, 1 Шпионский зонд\r\n"
       U"\r\n"
       U"Обороняющийся Соня ([3:14:8])\r\n"},
      {"farm", U"Endrunde§", U"Флот атакующего Жнец ([3:11:7])\r\n"
       U"233 Малый транспорт, 1 Шпионский зонд\r\n"
       U"\r\n"
       U"Обороняющийся Соня ([3:14:8])\r\n"},
      {"farm", U"Runden§", U"0"},
      {"farm", U"Beute_Metall§", U"290.500"},
      {"farm", U"Beute_Kristall§", U"140.250"},
      {"farm", U"Beute_Deuterium§", U"70.125"},
      {"farm", U"Beute_Gesamt§", U"500.875"},
      {"farm", U"TF_Gesamt§", U"0"},
      {"farm", U"Recycler§", U"0"},
      {"farm", U"Mondchance§", U"0 %."},
      {"farm", U"Gewinn_Angreifer§", U"500.875"},
      {"alliance", U"Angreifer§", U"Ramses II, Ледокол, "},
      {"alliance", U"Verteidiger§", U"Тайга, Северный Ветер, "},
      {"alliance", U"Angreifer_Namen§", U"Ramses II и Ледокол"},
      {"alliance", U"Verteidiger_Namen§", U"Тайга и Северный Ветер"},
      {"alliance", U"Titel§", U"Ramses II, Ледокол vs. Тайга, Северный Ветер"},
      {"alliance", U"Schaden_Gesamt§", U"39.178.000"},
      {"alliance", U"Startrunde§", U"Флот атакующего Ramses II ([7:50:3])\r\n"
       U"935 Крейсер, 132 Переработчик, 70 Уничтожитель\r\n"
       U"\r\n"
       U"Флот атакующего Ледокол ([7:52:6])\r\n"
       U"1.540 Тяжёлый истребитель, 50 Бомбардировщик\r\n"
       U"\r\n"
       U"Обороняющийся Тайга ([7:55:9])\r\n"
       U"165 Ионное орудие, 39 Плазменное орудие, 1 Малый щитовой купол, 1 Большой щитовой купол\r\n"
       U"\r\n"
       U"Обороняющийся Северный Ветер ([7:48:1])\r\n"
       U"28 Шпионский зонд, 1 Звезда смерти"},
      {"alliance", U"Endrunde§", U"Флот атакующего Ramses II ([7:50:3])\r\n"
       U"859 Крейсер, 130 Переработчик, 66 Уничтожитель\r\n"
       U"\r\n"
       U"Флот атакующего Ледокол ([7:52:6])\r\n"
       U"уничтожен\r\n"
       U"\r\n"
       U"Обороняющийся Тайга ([7:55:9])\r\n"
       U"уничтожен\r\n"
       U"\r\n"
       U"Обороняющийся Северный Ветер ([7:48:1])\r\n"
       U"уничтожен"},
      {"alliance", U"Runden§", U"3"},
      {"alliance", U"Mondchance§", U"20 %."},
      {"draw", U"Sieger_der§", U"Никто"},
      {"draw", U"Beute_Metall§", U""},
      {"draw", U"Beute_Kristall§", U""},
      {"draw", U"Beute_Deuterium§", U""},
      {"draw", U"Beute_Gesamt§", U"0"},
      {"draw", U"Runden§", U"6"},
      {"draw", U"Gewinn_Angreifer§", U"-3.497.900"},
      {"defender", U"Datum§", U"05-09"},
      {"defender", U"Zeit§", U"09:45:00"},
      {"defender", U"Sieger_der§", U"Обороняющийся"},
      {"defender", U"Gewinn_Angreifer§", U"-4.921.600"},
      {"subject", U"Datum§", U"07-04"},
      {"subject", U"Zeit§", U"04:20:00"},
  });
}

// Every language of the table, by its code: a language added there without its fixtures fails
// the tests below.
std::vector<std::string_view> Codes() {
  // Built from the language table at run time, so a new entry is picked up by every loop test
  // below without editing them.
  std::vector<std::string_view> codes;
  for (const ReportLanguage* language : ReportLanguages) codes.push_back(language->code);
  return codes;
}

// The condensed report, cut from the fixture by its line numbers: header and opening block up to
// the first round line, the banner, the slots after the last round pair up to the result line,
// and the result to the end.
TEST_F(LanguageTest, CondensedReport) {
  // The banner is expected between the opening block and the last round, followed by one empty
  // line.
  const Text banner = U"=== Knall Bumm Peng ===\r\n\r\n";
  // Line numbers count from 1 and bound inclusive ranges, as LineRange takes them.
  const struct {
    std::string_view lang;
    std::string_view shape;
    size_t openingEnd;   // last line before the first round line
    size_t lastFrom;     // first slot line after the last round pair
    size_t lastEnd;      // last line before the result line
    size_t resultFrom;   // the result line
  } cases[] = {
      {"en", "raid", 22, 47, 57, 58},
      {"ru", "raid", 22, 47, 57, 58},
      // No round at all: the opening block stands for the last round as well.
      {"en", "farm", 16, 5, 16, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FixturePath(c.lang, c.shape));
    const Text report = test::DataText(FixturePath(c.lang, c.shape));
    const Text expected = LineRange(report, 1, c.openingEnd) + banner +
                          LineRange(report, c.lastFrom, c.lastEnd) + LineRange(report, c.resultFrom, 0);
    // Run also checks the detected language before the condensed report is compared.
    EXPECT_TEXT_EQ(expected, Run(c.lang, c.shape));
  }
}

// The six shapes that every language must provide. German's extra fixtures "raid-comma" and
// "nothing" are read only by the German table.
constexpr std::string_view kShapes[] = {"raid", "farm", "alliance", "draw", "defender", "subject"};

// Each fixture of each language, whole, gives no warning; with one or two blanks (or both by
// turns) for each TAB, as some browsers copy a report, it gives the same post as with TABs.
TEST_F(LanguageTest, BlanksForTabsAndNoWarning) {
  // Eighteen placeholders joined by "|", so a value that moves or goes missing changes the post.
  const Text everything =
      U"§Datum§|§Zeit§|§Angreifer_Namen§|§Verteidiger_Namen§|§Sieger_der§|§Beute_Metall§|§Beute_Kristall§|"
      U"§Beute_Deuterium§|§Verluste_Angreifer§|§Verluste_Verteidiger§|§TF_Metall§|§TF_Kristall§|§Mondchance§|"
      U"§Runden§|§Startrunde§|§Endrunde§|§Angreifer_Flotten_Start§|§Verteidiger_Flotten_Start§";
  for (std::string_view lang : Codes()) {
    for (std::string_view shape : kShapes) {
      SCOPED_TRACE(FixturePath(lang, shape));
      // The raw text is kept, so each TAB can be replaced character by character below.
      const Text report = test::DataText(FixturePath(lang, shape));
      Run(lang, shape);
      // gtest evaluates the streamed message only when the expectation fails, so front() is read
      // only when there is a warning.
      EXPECT_TRUE(ReportWarnings(run).empty()) << EncodeUtf8(ReportWarnings(run).front());
      // The post built from the TAB version is the reference that each blank variant must
      // reproduce.
      const Text post = ExpandTemplate(everything, run, settings);
      // Turns 1 and 2 put one or two blanks for every TAB; turn 3 alternates between the two.
      for (const int turns : {1, 2, 3}) {
        Text blanks;
        int tab = 0;
        // The loop runs over char32_t, so each TAB is one code point and every other character is
        // copied as it is.
        for (const char32_t c : report) {
          if (c != U'\t') {
            blanks += c;
          } else {
            // With turns 3, the first TAB makes tab 1, and 1 % 2 + 1 = 2, so two blanks. The
            // second TAB makes tab 2, and 0 + 1 = 1, so one blank. The chosen count is then
            // compared with 1 to pick one blank or two.
            blanks += (turns == 3 ? ++tab % 2 + 1 : turns) == 1 ? U" " : U"  ";
          }
        }
        SCOPED_TRACE(turns);
        // ProcessReport is called directly, so Run's language check is not repeated for the
        // variants; each variant is processed into the same run.
        ProcessReport(blanks, run);
        // Every variant must expand to exactly the post of the TAB version, character for
        // character.
        EXPECT_TEXT_EQ(post, ExpandTemplate(everything, run, settings));
      }
    }
  }
}

// Copied from the message list, a report has the subject line (coordinates and colons in it) and
// an empty line above its header; the condensed report still starts at the header.
TEST_F(LanguageTest, SubjectLineIsLeftOut) {
  for (std::string_view lang : Codes()) {
    SCOPED_TRACE(FixturePath(lang, "subject"));
    const Text report = test::DataText(FixturePath(lang, "subject"));
    Text subject = LineRange(report, 1, 1);
    // Drops the last two characters, the CR LF that LineRange keeps, so the search below looks for
    // the subject text alone.
    subject.resize(subject.size() - 2);        // without its CR LF
    const Text header = LineRange(report, 3, 6);  // header line and its three empty lines
    const Text& condensed = Run(lang, "subject");
    EXPECT_TEXT_EQ(header, condensed.substr(0, header.size()));
    // The subject text must appear nowhere in the condensed report, not just be absent from its
    // start.
    EXPECT_EQ(condensed.find(subject), Text::npos) << "the subject line is in the condensed report";
  }
}

// The alliance battles end with the moon formed line; the raids give a moon chance but no moon.
TEST_F(LanguageTest, MoonBlock) {
  // Each language's alliance and raid fixtures run back to back into the same run. The raid result
  // therefore also shows that the moon flag does not stay set from the alliance.
  for (std::string_view lang : Codes()) {
    SCOPED_TRACE(std::string(lang));
    Run(lang, "alliance");
    // The text between §Wenn Mondentstehung§ and §Wenn Ende§, here "M", is kept only when the
    // report says a moon was formed.
    EXPECT_TEXT_EQ(U"M", ExpandTemplate(U"§Wenn Mondentstehung§M§Wenn Ende§", run, settings));
    // The raid fixtures give a moon chance, such as "3 %." in German, but report no moon formed,
    // so the block expands to nothing.
    Run(lang, "raid");
    EXPECT_TEXT_EQ(U"", ExpandTemplate(U"§Wenn Mondentstehung§M§Wenn Ende§", run, settings));
  }
}

// The attacker wins in raid, farm, alliance and the subject fixture; the draw and the defender win
// must drop the block.
TEST_F(LanguageTest, AttackerWonBlock) {
  const struct {
    std::string_view shape;
    bool attackerWon;
  } shapes[] = {
      {"raid", true}, {"farm", true},  {"alliance", true},
      {"subject", true}, {"draw", false}, {"defender", false},
  };
  // Runs every language against all six shapes, so a language added to the table without these
  // fixtures fails here as well.
  for (std::string_view lang : Codes()) {
    for (const auto& s : shapes) {
      SCOPED_TRACE(FixturePath(lang, s.shape));
      Run(lang, s.shape);
      // The §Wenn Sieger Angreifer§ block keeps "W" only for an attacker win; a draw counts as no
      // win, the same as a defender win.
      EXPECT_TEXT_EQ(s.attackerWon ? U"W" : U"",
                     ExpandTemplate(U"§Wenn Sieger Angreifer§W§Wenn Ende§", run, settings));
    }
  }
}

}  // namespace
}  // namespace zindral::rendertest

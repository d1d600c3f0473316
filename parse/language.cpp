/*
 * Holds one table of report wording for each of six languages, plus three small helpers that read
 * those tables. Each table pairs the words a battle report in that language is recognised and read
 * by with the labels and names of that language's listings. Its header lines hold "MM-DD HH:MM:SS"
 * where the date and time stand, and its patterns hold "#" where a number stands; the German
 * harvest line holds six, the most MatchPattern returns. Unit kinds keep one order in every table,
 * so index k of columnLabels and of unitNames names the same kind in every language, and a kind
 * may carry a second spelling of its column label. UnitKindOfLabel maps a column label read from a
 * report back to that index, while LanguageNote and LanguageTemplateNote build German notes about
 * the language a report was found in.
 */
#include "parse/language.h"

namespace zindral {

// German: the words every cut of the program has read since its first version, and the labels
// of its listings; today's servers label the colony ship "Kol.".
const ReportLanguage German = {
    .code = "de",
    .name = U"Deutsch",
    .shippedTemplate = U"default.tpl",
    .adjective = U"deutschen",
    .headers = {U"Folgende Flotten stehen sich um MM-DD HH:MM:SS gegenüber:",
                U"Folgende Flotten standen sich am MM-DD HH:MM:SS gegenüber:"},
    .attacker = U"Angreifer",
    .defender = U"Verteidiger",
    .typeRow = U"Typ",
    .countRow = U"Anz.",
    .destroyed = U"Vernichtet",
    .attackerFires = U"Die angreifende Flotte",
    .defenderFires = U"Die verteidigende Flotte",
    .attackerWon = U"Der Angreifer hat die Schlacht gewonnen",
    .defenderWon = U"Der Verteidiger hat die Schlacht gewonnen",
    .draw = U"Die Schlacht endet",
    .loot = U"# Metall, # Kristall und # Deuterium",
    .attackerLosses = U"Der Angreifer hat insgesamt # Units verloren",
    .defenderLosses = U"Der Verteidiger hat insgesamt # Units verloren",
    .debris = U"Auf diesen Raumkoordinaten liegen nun # Metall und # Kristall",
    .moonChance = U"Die Chance einer Mondentstehung beträgt #",
    .moonFormed = U"Die enormen Mengen",
    .repaired = U"sich reparieren",
    .harvest = U"Die Recycler # haben eine Gesamtnutzlast von #. "
                U"Das Trümmerfeld enthält # Metall und # Kristall. "
                U"Extrahiert # Metall und # Kristall",
    .columnLabels = {{{U"Kl.Trans"}, {U"Gr.Trans"}, {U"L.Jäger"}, {U"S.Jäger"}, {U"Kreuzer"},
                      {U"Schlachts."}, {U"Kol. Schiff.", U"Kol."}, {U"Recy."}, {U"Spio.Sonde"},
                      {U"Bomber"}, {U"Sol. Sat", U"Sol.Sat"}, {U"Zerst."}, {U"Rip"}, {U"Schlachtkr."},
                      {U"Rak."}, {U"L.Laser"}, {U"S.Laser"}, {U"Gauß"}, {U"Ion.W"}, {U"Plasma"},
                      {U"S.Kuppel"}, {U"GS.Kuppel"}}},
    .unitNames = {U" kleine Transporter", U" große Transporter", U" leichte Jäger", U" schwere Jäger",
                  U" Kreuzer", U" Schlachtschiffe", U" Kolonialisierungsschiffe", U" Recycler",
                  U" Spionagesonden", U" Bomber", U" Solarsatelliten", U" Zerstörer", U" RIPs",
                  U" Schlachtkreuzer", U" Raketenwerfer", U" leichte Laser", U" schwere Laser",
                  U" Gaußkanonen", U" Ionenwerfer", U" Plasmawerfer", U" kleine Schildkuppel",
                  U" große Schildkuppel"},
    .attackerWins = U"Der Angreifer",
    .defenderWins = U"Der Verteidiger",
    .nobodyWins = U"Niemand",
    .lastJoint = U" und ",
    .shortLoot = U"Beute",
    .shortLosses = U"Verluste",
    .shortDebris = U"TF",
};

// Spanish servers with the game's older strings write this text too.
const ReportLanguage English = {
    .code = "en",
    .name = U"Englisch",
    .shippedTemplate = U"english.tpl",
    .adjective = U"englischen",
    .headers = {U"At MM-DD HH:MM:SS the following fleets met in battle::",
                U"On MM-DD HH:MM:SS the following fleets met in battle::"},
    .attacker = U"Attacker",
    .defender = U"Defender",
    .typeRow = U"Type",
    .countRow = U"Total",
    .destroyed = U"destroyed",
    .attackerFires = U"The attacking fleet fires",
    .defenderFires = U"In total, the defending fleet fires",
    .attackerWon = U"The attacker has won the battle",
    .defenderWon = U"The defender has won the battle",
    .draw = U"The battle ended in a draw",
    .loot = U"# metal, # crystal, and # deuterium",
    .attackerLosses = U"The attacker lost a total of # units",
    .defenderLosses = U"The defender lost a total of # units",
    .debris = U"At these space coordinates now float # metal and # crystal",
    .moonChance = U"The chance for a moon to be created is #",
    .moonFormed = U"The enormous amounts of free metal and crystal",
    .repaired = U"could be repaired",
    .harvest = U"The # recyclers have a total capacity of #. "
                U"The debris field contains # metal and # crystal. "
                U"Recycled # metal and # crystal",
    .columnLabels = {{{U"S.Cargo"}, {U"L.Cargo"}, {U"L.Fighter"}, {U"H.Fighter"}, {U"Cruiser"},
                      {U"Battleship"}, {U"Col. Ship"}, {U"Recy."}, {U"Esp.Probe"}, {U"Bomber"},
                      {U"Sol. Sat"}, {U"Dest."}, {U"Deathstar"}, {U"Battlecr."}, {U"R.Launcher"},
                      {U"L.Laser"}, {U"H.Laser"}, {U"Gauss"}, {U"Ion C."}, {U"Plasma"}, {U"S.Dome"},
                      {U"L.Dome"}}},
    .unitNames = {U" Small Cargo", U" Large Cargo", U" Light Fighter", U" Heavy Fighter", U" Cruiser",
                  U" Battleship", U" Colony Ship", U" Recycler", U" Espionage Probe", U" Bomber",
                  U" Solar Satellite", U" Destroyer", U" Deathstar", U" Battlecruiser",
                  U" Rocket Launcher", U" Light Laser", U" Heavy Laser", U" Gauss Cannon", U" Ion Cannon",
                  U" Plasma Turret", U" Small Shield Dome", U" Large Shield Dome"},
    .attackerWins = U"The attacker",
    .defenderWins = U"The defender",
    .nobodyWins = U"Nobody",
    .lastJoint = U" and ",
    .shortLoot = U"Loot",
    .shortLosses = U"Losses",
    .shortDebris = U"Debris",
};

// The French report writes the moon chance without a "%".
const ReportLanguage French = {
    .code = "fr",
    .name = U"Französisch",
    .shippedTemplate = U"francais.tpl",
    .adjective = U"französischen",
    .headers = {U"A MM-DD HH:MM:SS les flottes suivantes étaient présentes::",
                U"Le MM-DD HH:MM:SS les flottes suivantes étaient présentes::"},
    .attacker = U"Attaquant",
    .defender = U"Défenseur",
    .typeRow = U"Type",
    .countRow = U"Total",
    .destroyed = U"détruit",
    .attackerFires = U"La flotte attaquante a tiré",
    .defenderFires = U"La flotte du défenseur a tiré",
    .attackerWon = U"L'attaquant a gagné la bataille",
    .defenderWon = U"Le défenseur a gagné la bataille",
    .draw = U"La bataille s'est achevée sans vainqueur",
    .loot = U"# métal, # cristal, et # deutérium",
    .attackerLosses = U"L'attaquant a perdu # unités",
    .defenderLosses = U"Le défenseur a perdu # unités",
    .debris = U"# métal et # cristal flottent désormais à ces coordonnées",
    .moonChance = U"La probabilité pour qu'une lune soit créée est de #",
    .moonFormed = U"Les quantités énormes de métal et de cristal",
    .repaired = U"pourrait être réparé",
    .harvest = U"Les # recycleurs ont une capacité totale de #. "
                U"Le champ de débris contient # métal et # cristal. "
                U"# métal et # cristal ont été recyclés",
    .columnLabels = {{{U"P.Cargo"}, {U"G.Cargo"}, {U"Chasseur.Lr"}, {U"Chasseur.Ld"}, {U"Croiseur"},
                      {U"Cuirassé"}, {U"Vaisseau.Col"}, {U"Recy."}, {U"Sonde.Esp"}, {U"Bombardier"},
                      {U"Sat.Sol"}, {U"Dest."}, {U"Etoile.Mort"}, {U"Croiseur.Bat"}, {U"Lanceur.Miss"},
                      {U"Laser.Lr"}, {U"Laser.Ld"}, {U"Gauss"}, {U"Ion"}, {U"Plasma"}, {U"P.Dome"},
                      {U"G.Dome"}}},
    .unitNames = {U" Petit Transporteur", U" Grand Transporteur", U" Chasseur Léger", U" Chasseur Lourd",
                  U" Croiseur", U" Cuirassé", U" Vaisseau de Colonisation", U" Recycleur",
                  U" Sonde d'Espionnage", U" Bombardier", U" Satellite Solaire", U" Destroyer",
                  U" Etoile de la Mort", U" Croiseur de Bataille", U" Lanceur de Missile", U" Laser Léger",
                  U" Laser Lourd", U" Canon de Gauss", U" Canon à Ion", U" Tourelle Plasma", U" Petit Dome",
                  U" Grand Dome"},
    .attackerWins = U"L'attaquant",
    .defenderWins = U"Le défenseur",
    .nobodyWins = U"Personne",
    .lastJoint = U" et ",
    .shortLoot = U"Butin",
    .shortLosses = U"Pertes",
    .shortDebris = U"Débris",
};

// Both copies have the same header; the report writes "`" where an apostrophe belongs.
const ReportLanguage Italian = {
    .code = "it",
    .name = U"Italienisch",
    .shippedTemplate = U"italiano.tpl",
    .adjective = U"italienischen",
    .headers = {U"Le seguenti flotte sono una di fronte all`altra il: MM-DD HH:MM:SS:", U""},
    .attacker = U"Attaccante",
    .defender = U"Difensore",
    .typeRow = U"Tipo di nave",
    .countRow = U"Numero",
    .destroyed = U"Distrutto",
    .attackerFires = U"La flotta attaccante spara",
    .defenderFires = U"Il difensore spara",
    .attackerWon = U"L`attaccante ha vinto la battaglia",
    .defenderWon = U"Il difensore ha vinto la battaglia",
    .draw = U"La battaglia termina in pareggio",
    .loot = U"E cattura # metallo, # cristallo e # deuterio",
    .attackerLosses = U"L`attaccante ha perso un totale di # unità",
    .defenderLosses = U"Il difensore ha perso un totale di # unità",
    .debris = U"Fluttuano ora a queste coordinate spaziali # metallo e # cristallo",
    .moonChance = U"La probabilità di formazione luna è del #",
    .moonFormed = U"L`enorme quantità di particelle di metallo e cristallo",
    .repaired = U"sono stati riparati",
    .harvest = U"Le tue navi riciclatrici (#) hanno una stiva totale di # unità. "
                U"Sul campo bersaglio fluttuano # Metallo e # Cristallo. "
                U"Hai raccolto # Metallo e # Cristallo",
    .columnLabels = {{{U"Cargo leggero"}, {U"Cargo pesante"}, {U"Caccia leggero"}, {U"Caccia pesante"},
                      {U"Incrociatore"}, {U"Nave da battaglia"}, {U"Colonizzatrice"}, {U"Riciclatrice"},
                      {U"Sonda spia"}, {U"Bombardiere"}, {U"Satellite solare"}, {U"Corazzata"},
                      {U"Morte nera"}, {U"Incrociatore da Battaglia"}, {U"Lanciamissili"},
                      {U"Laser leggero"}, {U"Laser pesante"}, {U"Cannone Gauss"}, {U"Cannone Ionico"},
                      {U"Cannone al Plasma"}, {U"Cupola scudo"}, {U"Cupola scudo potenziata"}}},
    .unitNames = {U" Cargo leggero", U" Cargo pesante", U" Caccia leggero", U" Caccia pesante",
                  U" Incrociatore", U" Nave da battaglia", U" Colonizzatrice", U" Riciclatrice",
                  U" Sonda spia", U" Bombardiere", U" Satellite solare", U" Corazzata", U" Morte nera",
                  U" Incrociatore da battaglia", U" Lanciamissili", U" Laser leggero", U" Laser pesante",
                  U" Cannone gauss", U" Cannone ionico", U" Cannone al plasma", U" Cupola scudo",
                  U" Cupola scudo potenziata"},
    .attackerWins = U"L'attaccante",
    .defenderWins = U"Il difensore",
    .nobodyWins = U"Nessuno",
    .lastJoint = U" e ",
    .shortLoot = U"Bottino",
    .shortLosses = U"Perdite",
    .shortDebris = U"Detriti",
};

// Both copies have the same header. The defender's side word also begins the defender's round
// line and result lines, which is why a slot line is known by its coordinates too.
const ReportLanguage Russian = {
    .code = "ru",
    .name = U"Russisch",
    .shippedTemplate = U"russkij.tpl",
    .adjective = U"russischen",
    .headers = {U"Дата/Время: MM-DD HH:MM:SS . Произошёл бой между следующими флотами:", U""},
    .attacker = U"Флот атакующего",
    .defender = U"Обороняющийся",
    .typeRow = U"Тип",
    .countRow = U"Кол-во.",
    .destroyed = U"уничтожен",
    .attackerFires = U"Атакующий флот делает",
    .defenderFires = U"Обороняющийся флот делает",
    .attackerWon = U"Атакующий выиграл битву",
    .defenderWon = U"Обороняющийся выиграл битву",
    .draw = U"Бой оканчивается вничью",
    .loot = U"# металла # кристалла и # дейтерия",
    .attackerLosses = U"Атакующий потерял # единиц",
    .defenderLosses = U"Обороняющийся потерял # единиц",
    .debris = U"Теперь на этих пространственных координатах находится # металла и # кристалла",
    .moonChance = U"Шанс появления луны составил #",
    .moonFormed = U"Невероятные массы свободного металла и кристалла",
    .repaired = U"в ремонте",
    .harvest = U"Переработчики в количестве # штук обладают общей грузоподъёмностью в #. "
                U"Поле обломков содержит # металла и # кристалла. "
                U"Добыто # металла и # кристалла",
    .columnLabels = {{{U"М. трансп."}, {U"Б. трансп."}, {U"Л. истр."}, {U"Т. истр."}, {U"Крейсер"},
                      {U"Линк"}, {U"Колонизатор"}, {U"Переработчик"}, {U"Шп. зонд"}, {U"Бомб."},
                      {U"Солн. спутник"}, {U"Уничт."}, {U"ЗС"}, {U"Лин. Кр."}, {U"РУ"}, {U"Лёг. лазер"},
                      {U"Тяж. лазер"}, {U"Гаусс"}, {U"Ион"}, {U"Плазма"}, {U"М. купол"}, {U"Б. купол"}}},
    .unitNames = {U" Малый транспорт", U" Большой транспорт", U" Лёгкий истребитель",
                  U" Тяжёлый истребитель", U" Крейсер", U" Линкор", U" Колонизатор", U" Переработчик",
                  U" Шпионский зонд", U" Бомбардировщик", U" Солнечный спутник", U" Уничтожитель",
                  U" Звезда смерти", U" Линейный крейсер", U" Ракетная установка", U" Лёгкий лазер",
                  U" Тяжёлый лазер", U" Пушка Гаусса", U" Ионное орудие", U" Плазменное орудие",
                  U" Малый щитовой купол", U" Большой щитовой купол"},
    .attackerWins = U"Атакующий",
    .defenderWins = U"Обороняющийся",
    .nobodyWins = U"Никто",
    .lastJoint = U" и ",
    .shortLoot = U"Добыча",
    .shortLosses = U"Потери",
    .shortDebris = U"Обломки",
};

// Servers with the game's newer strings; those with its older ones write the English text in
// Spanish universes too. Both copies have the same header.
const ReportLanguage Spanish = {
    .code = "es",
    .name = U"Spanisch",
    .shippedTemplate = U"espanol.tpl",
    .adjective = U"spanischen",
    .headers = {U"El MM-DD HH:MM:SS las siguientes flotas se encontraron en batalla::", U""},
    .attacker = U"Atacante",
    .defender = U"Defensor",
    .typeRow = U"Tipo",
    .countRow = U"Total",
    .destroyed = U"destruido",
    .attackerFires = U"La flota atacante dispara",
    .defenderFires = U"En total, la flota defensora dispara",
    .attackerWon = U"¡El atacante ha ganado la batalla",
    .defenderWon = U"¡El defensor ha ganado la batalla",
    .draw = U"La batalla terminó en empate",
    .loot = U"# metal, # cristal y # deuterio",
    .attackerLosses = U"El atacante perdió un total de # unidades",
    .defenderLosses = U"El defensor perdió un total de # unidades",
    .debris = U"En estas coordenadas espaciales flotan ahora # de metal y # de cristal",
    .moonChance = U"La probabilidad de que se cree una luna es del #",
    .moonFormed = U"Las enormes cantidades de metal y cristal libre",
    .repaired = U"se pudieron reparar",
    .harvest = U"Los # recicladores tienen una capacidad total de #. "
                U"El campo de escombros contiene # de metal y # de cristal. "
                U"Se reciclaron # de metal y # de cristal",
    .columnLabels = {{{U"C.Peq."}, {U"C.Gra."}, {U"Caz.Lig."}, {U"Caz.Pes."}, {U"Crucero"}, {U"Acoraz."},
                      {U"Colon."}, {U"Recicl."}, {U"Sonda"}, {U"Bomb."}, {U"Sat.Sol"}, {U"Destr."},
                      {U"Est.Muert."}, {U"Cruc.Bat."}, {U"Lanzam."}, {U"Lás.Lig."}, {U"Lás.Pes."}, {U"Gauss"},
                      {U"Iónico"}, {U"Plasma"}, {U"Cúp.Peq."}, {U"Cúp.Gra."}}},
    .unitNames = {U" Pequeño carguero", U" Gran carguero", U" Cazador ligero", U" Cazador pesado", U" Crucero",
                  U" Acorazado", U" Nave de colonización", U" Reciclador", U" Sonda de espionaje",
                  U" Bombardero", U" Satélite solar", U" Destructor", U" Estrella de la muerte",
                  U" Crucero de batalla", U" Lanzamisiles", U" Láser ligero", U" Láser pesado",
                  U" Cañón de Gauss", U" Cañón iónico", U" Torreta de plasma", U" Pequeña cúpula de escudo",
                  U" Gran cúpula de escudo"},
    .attackerWins = U"El atacante",
    .defenderWins = U"El defensor",
    .nobodyWins = U"Nadie",
    .lastJoint = U" y ",
    .shortLoot = U"Botín",
    .shortLosses = U"Pérdidas",
    .shortDebris = U"Escombros",
};

// Gives the note for a report's detected language. It returns empty text when language is null or
// is the German table, and otherwise one German sentence built from the table's name field. Each
// table's name is the language's German name, so the sentence stays German whatever language the
// report is in.
Text LanguageNote(const ReportLanguage* language) {
  // The test compares addresses, so only the German object itself goes without a note; a separate
  // table with equal fields would still get one. Null stands for no language found and has to be
  // caught here, before the dereference on the next line.
  if (language == nullptr || language == &German) return {};
  // With the English table this gives "Bericht auf Englisch erkannt."; with the Spanish one it
  // gives "Bericht auf Spanisch erkannt.". The sentence ends in a full stop, which
  // LanguageTemplateNote's text does not.
  return U"Bericht auf " + Text(language->name) + U" erkannt.";
}

// Builds the German note naming a template for a report's language. It takes a reference, so a
// language has to be known, and unlike LanguageNote it makes no exception for German. The template
// name is used as passed and is not checked against the table's shippedTemplate.
Text LanguageTemplateNote(const ReportLanguage& language, TextView templateName) {
  // The adjective field is stored in the form that follows "für den". French with "francais.tpl"
  // gives "Vorlage francais.tpl für den französischen Bericht", with no closing full stop.
  return U"Vorlage " + Text(templateName) + U" für den " + Text(language.adjective) + U" Bericht";
}

// Finds the unit kind whose column label in language equals label and returns its index, or -1. It
// scans kinds in index order and tries each kind's spellings in turn. Matching is exact, with no
// trimming or case folding. In German, "Kol." and "Kol. Schiff." both give 6 and "Sol.Sat" gives
// 10, but "kol." or "Kol. " give -1. Only the given language's labels count, so an English
// "S.Cargo" is not found in the German table.
int UnitKindOfLabel(const ReportLanguage& language, TextView label) {
  // This check has to come before the loop. A kind listed with one label leaves its second slot
  // empty, so without the check an empty label would match the first kind's empty slot and come
  // back as 0.
  if (label.empty()) return -1;  // an empty second label never matches
  // Kinds are tried from 0 upward and the first hit returns. If a table listed one label under two
  // kinds, the lower kind would win; in the tables above, each label appears once per language.
  for (int k = 0; k < kUnitKinds; ++k) {
    // k is an int so that the function can return -1 in the same type. It is cast to size_t only
    // to index columnLabels.
    for (TextView candidate : language.columnLabels[static_cast<size_t>(k)]) {
      // The first matching spelling ends both loops at once. German "Sol. Sat" and "Sol.Sat" are
      // two slots of kind 10, and both return the same index.
      if (candidate == label) return k;
    }
  }
  // Reached for a label from another language and for a misspelt or unknown column alike, so -1
  // does not say why nothing matched. It is never a valid kind, and it must be tested for before
  // the result is used as an index into unitNames or columnLabels.
  return -1;
}

}  // namespace zindral

/*
 * Defines the section names that the settings file uses for its colour slots, one name per slot.
 */
#include "parse/catalogue.h"

namespace zindral {

// The position of a name is its slot number, so entries 22 to 30 must stay in step with the
// ColourSlot values, for example "Mond" at 22. Moving an entry changes which section a colour is
// read from.
const std::array<std::u32string_view, kColourSlots> ColourSlotNames = {
    U"kl Trans",       U"gr Trans",          U"l Jaeger",            U"s Jaeger",
    U"Kreuzer",        U"Schlachts",         U"Kol Schiff",          U"Recycler",
    U"Spio",           U"Bomber",            U"Sol",                 U"Zerstoerer",
    U"RIP",            U"Schlachtkr",        U"Rak",                 U"l Laser",
    U"s Laser",        U"Gauss",             U"Ion",                 U"Plasma",
    U"kl Kuppel",      U"gr Kuppel",         U"Mond",                U"Vernichtet",
    U"Verlust Angreifer", U"Verlust Verteidiger", U"TF Metall",      U"TF Kristall",
    U"Beute Metall",   U"Beute Kristall",    U"Beute Deuterium",
};

}  // namespace zindral

#include "parse/catalogue.h"

namespace zindral {

const std::array<UnitKind, kUnitKinds> UnitKinds = {{
    {U"kl Trans", {U"Kl.Trans", U""}, U" kleine Transporter"},
    {U"gr Trans", {U"Gr.Trans", U""}, U" große Transporter"},
    {U"l Jaeger", {U"L.Jäger", U""}, U" leichte Jäger"},
    {U"s Jaeger", {U"S.Jäger", U""}, U" schwere Jäger"},
    {U"Kreuzer", {U"Kreuzer", U""}, U" Kreuzer"},
    {U"Schlachts", {U"Schlachts.", U""}, U" Schlachtschiffe"},
    {U"Kol Schiff", {U"Kol. Schiff.", U""}, U" Kolonialisierungsschiffe"},
    {U"Recycler", {U"Recy.", U""}, U" Recycler"},
    {U"Spio", {U"Spio.Sonde", U""}, U" Spionagesonden"},
    {U"Bomber", {U"Bomber", U""}, U" Bomber"},
    {U"Sol", {U"Sol. Sat", U"Sol.Sat"}, U" Solarsatelliten"},
    {U"Zerstoerer", {U"Zerst.", U""}, U" Zerstörer"},
    {U"RIP", {U"Rip", U""}, U" RIPs"},
    {U"Schlachtkr", {U"Schlachtkr.", U""}, U" Schlachtkreuzer"},
    {U"Rak", {U"Rak.", U""}, U" Raketenwerfer"},
    {U"l Laser", {U"L.Laser", U""}, U" leichte Laser"},
    {U"s Laser", {U"S.Laser", U""}, U" schwere Laser"},
    {U"Gauss", {U"Gauß", U""}, U" Gaußkanonen"},
    {U"Ion", {U"Ion.W", U""}, U" Ionenwerfer"},
    {U"Plasma", {U"Plasma", U""}, U" Plasmawerfer"},
    {U"kl Kuppel", {U"S.Kuppel", U""}, U" kleine Schildkuppel"},
    {U"gr Kuppel", {U"GS.Kuppel", U""}, U" große Schildkuppel"},
}};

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

int UnitKindOfLabel(TextView label) {
  if (label.empty()) return -1;  // an empty second label never matches
  for (int k = 0; k < kUnitKinds; ++k) {
    for (TextView candidate : UnitKinds[k].labels) {
      if (candidate == label) return k;
    }
  }
  return -1;
}

}  // namespace zindral

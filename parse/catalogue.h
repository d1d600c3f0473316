#pragma once
// The fixed vocabulary shared by parsing, settings and rendering: 22 unit kinds and 31 colour
// slots. Slot k is the colour of unit kind k for k up to 21. What a kind is called in a report
// and in a listing depends on the report's language (language.h).

#include <array>
#include <string_view>

#include "parse/text.h"

namespace zindral {

inline constexpr int kUnitKinds = 22;
inline constexpr int kColourSlots = 31;

// Names of all 31 colour slots in slot order; they are the settings file's section names.
extern const std::array<std::u32string_view, kColourSlots> ColourSlotNames;

// The colour slots that belong to no unit kind.
enum ColourSlot : int {
  SlotMond = 22,
  SlotVernichtet = 23,
  SlotVerlustAngreifer = 24,
  SlotVerlustVerteidiger = 25,
  SlotTFMetall = 26,
  SlotTFKristall = 27,
  SlotBeuteMetall = 28,
  SlotBeuteKristall = 29,
  SlotBeuteDeuterium = 30,
};

}  // namespace zindral

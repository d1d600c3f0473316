#pragma once
// The fixed vocabulary shared by parsing, settings and rendering: 22 unit kinds and 31 colour
// slots. Slot k is the colour of unit kind k for k up to 21.

#include <array>
#include <string_view>

#include "parse/text.h"

namespace zindral {

inline constexpr int kUnitKinds = 22;
inline constexpr int kColourSlots = 31;

struct UnitKind {
  std::u32string_view slotName;     // also the section name in zindral.ini
  std::u32string_view labels[2];    // column labels in the "Typ" row; the second may be empty
  std::u32string_view outputLabel;  // begins with a space, follows the count in a listing
};

extern const std::array<UnitKind, kUnitKinds> UnitKinds;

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

// The unit kind whose column label equals label byte for byte, or -1.
int UnitKindOfLabel(TextView label);

}  // namespace zindral

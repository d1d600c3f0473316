// Column labels to unit kinds, matched byte for byte.

#include <gtest/gtest.h>

#include "parse/codec.h"
#include "parse/language.h"

namespace zindral {
namespace {

TEST(Catalogue, ColumnLabelsMatchExactly) {
  // Each label pairs with the unit kind it must map to, -1 meaning none: a blank, letter case or
  // trailing character that differs from a listed label gives -1, while one kind may own several
  // labels, as kinds 10 and 6 do.
  const std::pair<TextView, int> cases[] = {
      {U"Kl.Trans", 0},   {U"Kl. Trans", -1}, {U"kl.Trans", -1}, {U"Kl.Trans ", -1},
      {U"Sol. Sat", 10},  {U"Sol.Sat", 10},   {U"Sol. Sat.", -1}, {U"Sol", -1},
      {U"Rip", 12},       {U"RIP", -1},       {U"S.Kuppel", 20},  {U"GS.Kuppel", 21},
      {U"Gauß", 17},      {U"GauÃŸ", -1},    {U"", -1},         {U"Kol. Schiff.", 6},
      {U"Kol.", 6},       {U"Kol", -1},       {U"S.Cargo", -1},
  };
  for (const auto& [label, kind] : cases) {
    // The quotes make leading or trailing blanks visible in a failure message.
    SCOPED_TRACE("'" + EncodeUtf8(label) + "'");
    EXPECT_EQ(UnitKindOfLabel(German, label), kind);
  }
}

}  // namespace
}  // namespace zindral

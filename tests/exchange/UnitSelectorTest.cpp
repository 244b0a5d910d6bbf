// The Select Unit list's entries and the unit an entry names.

#include <gtest/gtest.h>

#include "exchange/UnitSelector.h"

using namespace zelvane;

// The text starts with the address as one hex digit, so unit 11 reads B. A listed unit without a
// name still gets its entry.
TEST(UnitSelector, ListsOnlyListedUnitsInAddressOrderAndSelectsTheChosenOne) {
  UnitRoster roster;
  roster.inNetwork[0] = roster.inNetwork[3] = roster.inNetwork[11] = 1;
  roster.names[0] = "LINE A";
  roster.names[11] = "GLUE 2";
  roster.names[5] = "NOT LISTED";
  auto entries = FillUnitSelector(roster, 11);
  EXPECT_EQ(entries.texts, (std::vector<std::string>{"0  LINE A", "3  ", "B  GLUE 2"}));
  // The selection is a position in the list, not an address: unit 11 is the third entry, hence 2.
  EXPECT_EQ(entries.selected, 2);
  EXPECT_EQ(FillUnitSelector(roster, -1).selected, -1);  // default: nothing selected
  EXPECT_EQ(FillUnitSelector(roster, 5).selected, -1);   // selected unit not listed
  EXPECT_TRUE(FillUnitSelector(UnitRoster{}, 0).texts.empty());
}

// Only 0 to 9 and capital A to F name a unit. An empty entry gives no unit instead of falling back
// to unit 0.
TEST(UnitSelector, EntryNamesUnitByItsFirstCharacter) {
  EXPECT_EQ(UnitFromSelectorEntry("B  GLUE 2"), 11);
  EXPECT_EQ(UnitFromSelectorEntry("0  LINE A"), 0);
  EXPECT_EQ(UnitFromSelectorEntry("F  "), 15);
  EXPECT_EQ(UnitFromSelectorEntry(""), std::nullopt);
  EXPECT_EQ(UnitFromSelectorEntry("G  x"), std::nullopt);
  EXPECT_EQ(UnitFromSelectorEntry("b  lower"), std::nullopt);
}

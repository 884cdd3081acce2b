/*
 * Tests pickValue, which chooses the entry of a ComboItems list (parallel labels and ids) to show
 * for a stored value. It applies one of three ValueRule policies: extra inserts a labelled item
 * for a value the list lacks, nearest picks the closest existing id, and orElse falls back to a
 * given id. The result is a ComboPick holding the possibly changed items and the chosen index, and
 * id() reads the id at that index, or −1 when nothing is chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/choice.h"

namespace kel {
namespace {

// Label maker for extra items, using the same suffix numItems gives the base list.
std::string hours(int n) { return std::to_string(n) + " ч."; }

TEST(PickValue, AValueTheItemsCarryIsSelectedAsItIs) {
  // numItems(1, 36, …) yields ids 1 to 36 in order, so value 18 sits at index 17 and no rule needs
  // to change the list.
  ComboItems base = numItems(1, 36, " ч.");
  for (const ValueRule& rule : {ValueRule::extra(hours), ValueRule::nearest(), ValueRule::orElse(0)}) {
    ComboPick p = pickValue(base, 18, rule);
    EXPECT_EQ(p.items.labels, base.labels);
    EXPECT_EQ(p.id(), 18);
    EXPECT_EQ(p.index, 17);
  }
}

TEST(PickValue, AnExtraItemTakesItsPlaceInAscendingIDs) {
  struct Case {
    int value;
    int index;
  } cases[] = {{40, 36}, {-3, 0}, {0, 0}};
  for (const Case& c : cases) {
    ComboPick p = pickValue(numItems(1, 36, " ч."), c.value, ValueRule::extra(hours));
    ASSERT_EQ(p.items.ids.size(), 37u) << c.value;
    EXPECT_EQ(p.index, c.index) << c.value;
    EXPECT_EQ(p.id(), c.value);
    EXPECT_EQ(p.items.labels[size_t(p.index)], hours(c.value));
    EXPECT_TRUE(std::is_sorted(p.items.ids.begin(), p.items.ids.end()));
  }
  // ids out of order (0, then -1 last): the extra item goes to the end
  ComboItems days{{"нет", "Понедельник", "любой"}, {0, 1, -1}};
  // With ids 0, 1, −1 the list is not ascending, so 9 is appended at index 3 instead of being
  // sorted in.
  ComboPick p = pickValue(days, 9, ValueRule::extra([](int n) { return "день " + std::to_string(n); }));
  EXPECT_EQ(p.index, 3);
  EXPECT_EQ(p.items.labels.back(), "день 9");
  // without a label the digits
  EXPECT_EQ(pickValue(numItems(1, 3, ""), 4, ValueRule::extra({})).items.labels.back(), "4");
}

TEST(PickValue, NearestItemOnAFixedRange) {
  ComboItems periods = numItems(1, 7, "");
  EXPECT_EQ(pickValue(periods, 9, ValueRule::nearest()).id(), 7);
  // The extreme int values still land on the first and last id, 1 and 7.
  EXPECT_EQ(pickValue(periods, -2147483647 - 1, ValueRule::nearest()).id(), 1);
  EXPECT_EQ(pickValue(periods, 2147483647, ValueRule::nearest()).id(), 7);
  // the items themselves never change
  EXPECT_EQ(pickValue(periods, 9, ValueRule::nearest()).items.ids, periods.ids);
  // equally near: the first
  EXPECT_EQ(pickValue(ComboItems{{"2", "4"}, {2, 4}}, 3, ValueRule::nearest()).id(), 2);
}

TEST(PickValue, FallbackForARecordThatHasGone) {
  ComboItems rooms{{"— нет —", "Каб. 21", "Спортзал"}, {0, 11, 12}};
  EXPECT_EQ(pickValue(rooms, 99, ValueRule::orElse(0)).id(), 0);
  // An id the list still has is chosen as it is; only a missing id falls back.
  EXPECT_EQ(pickValue(rooms, 12, ValueRule::orElse(0)).id(), 12);
  // no item with the fallback id: the first item
  EXPECT_EQ(pickValue(ComboItems{{"a", "b"}, {5, 6}}, 99, ValueRule::orElse(0)).index, 0);
}

TEST(PickValue, NoItems) {
  // With no items nothing can be selected, so index and id() are −1. Only extra has something to
  // insert, and it yields the value itself.
  EXPECT_EQ(pickValue({}, 3, ValueRule::nearest()).index, -1);
  EXPECT_EQ(pickValue({}, 3, ValueRule::nearest()).id(), -1);
  EXPECT_EQ(pickValue({}, 3, ValueRule::orElse(0)).index, -1);
  ComboPick p = pickValue({}, 3, ValueRule::extra(hours));
  EXPECT_EQ(p.id(), 3);
  // labels and ids of unequal length: only the pairs are items
  EXPECT_EQ(pickValue(ComboItems{{"a", "b"}, {1}}, 1, ValueRule::nearest()).items.labels.size(), 1u);
}

}  // namespace
}  // namespace kel

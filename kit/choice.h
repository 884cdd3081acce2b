// What a drop-down list shows for a stored value that none of its items carries (a rate of 40
// from a file, a room that has gone): one more item for that value, the nearest item, or a
// fallback such as "none". Whatever is shown is what a save reads back, so a list never keeps
// the choice it had for the record shown before.
//
//   ComboPick p = pickValue(numItems(1, 36, " ч."), t.Rate, ValueRule::extra(rateLabel));
//   combo->SetPick(p);  // the items, with the value selected
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "kit/controls.h"

namespace kel {

enum class OffList {
  Extra,     // one more item for the value, labelled by the rule
  Nearest,   // the item whose id is nearest to the value (the first of equals)
  Fallback,  // the item with the fallback id, else the first item
};

struct ValueRule {
  OffList how = OffList::Nearest;
  std::function<std::string(int)> label;  // Extra: the added item's label
  int fallback = 0;

  static ValueRule extra(std::function<std::string(int)> label) { return {OffList::Extra, std::move(label), 0}; }
  static ValueRule nearest() { return {OffList::Nearest, {}, 0}; }
  static ValueRule orElse(int id) { return {OffList::Fallback, {}, id}; }
};

// The items to show and the index to select (-1 only when there are no items).
struct ComboPick {
  ComboItems items;
  int index = -1;
  // The selected id, none when nothing is selected.
  int id(int none = -1) const { return idAt(items.ids, index, none); }
};

// A value the items carry is selected as it is. An extra item goes before the first item with
// a larger id when the ids ascend, else at the end.
ComboPick pickValue(const ComboItems& items, int value, const ValueRule& rule);

}  // namespace kel

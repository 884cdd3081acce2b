/*
 * Resolves a stored value against a drop-down's items. The items are copied and cut to their
 * label–id pairs. A value already present is selected as it is. Otherwise the rule decides: it
 * inserts an extra item, selects the nearest id, or selects a fallback.
 */
#include "kit/choice.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace kel {

ComboPick pickValue(const ComboItems& items, int value, const ValueRule& rule) {
  ComboPick p;
  p.items = items;
  // labels and ids of unequal length: only the pairs count
  size_t n = std::min(p.items.labels.size(), p.items.ids.size());
  p.items.labels.resize(n);
  p.items.ids.resize(n);
  std::vector<int>& ids = p.items.ids;
  p.index = indexOfID(ids, value);
  if (p.index >= 0) return p;
  switch (rule.how) {
    case OffList::Extra: {
      size_t at = ids.size();
      // With ascending ids, upper_bound places the value after any equal ids and before the first
      // larger one. For ids 10, 20, 30 and value 25 that gives at = 2. Unsorted ids get the extra
      // item at the end.
      if (std::is_sorted(ids.begin(), ids.end()))
        at = size_t(std::upper_bound(ids.begin(), ids.end(), value) - ids.begin());
      ids.insert(ids.begin() + std::ptrdiff_t(at), value);
      p.items.labels.insert(p.items.labels.begin() + std::ptrdiff_t(at),
                            rule.label ? rule.label(value) : std::to_string(value));
      p.index = int(at);
      break;
    }
    case OffList::Nearest: {
      int64_t best = -1;
      for (size_t i = 0; i < ids.size(); i++) {
        // The int64_t difference cannot overflow for extreme ints. The strict < keeps the first of
        // equal distances, so ids 10, 20 with value 15 select index 0.
        int64_t d = std::llabs(int64_t(ids[i]) - int64_t(value));
        if (best < 0 || d < best) {
          best = d;
          p.index = int(i);
        }
      }
      break;
    }
    case OffList::Fallback:
      p.index = indexOfID(ids, rule.fallback);
      if (p.index < 0 && !ids.empty()) p.index = 0;
      break;
  }
  return p;
}

}  // namespace kel

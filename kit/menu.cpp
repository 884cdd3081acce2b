/*
 * An id is accepted only when an enabled, non-separator item carries it.
 */
#include "kit/menu.h"

namespace kel {

int menuChoice(const Menu& m, int id) {
  for (const MenuItem& it : m)
    if (!it.separator && !it.greyed && it.id == id && id != 0) return id;
  return 0;
}

}  // namespace kel

// A pill beside a card's title: its text and colors (an empty text: no pill).
#pragma once
#include <cstdint>
#include <string>

namespace kel {

struct PillLook {
  std::string text;
  uint32_t bg = 0, fg = 0;
};

}  // namespace kel

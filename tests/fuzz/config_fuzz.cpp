// The settings reader must take any bytes; what it keeps must be written and read back alike.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  kel::Config c;
  if (!kel::decodeConfig(in, c)) {
    if (!(c == kel::Config{})) __builtin_trap();  // a refused text leaves the settings alone
    return 0;
  }
  if (c.Recent.size() > kel::kMaxRecent) __builtin_trap();
  kel::Config again;
  if (!kel::decodeConfig(kel::encodeConfig(c), again)) __builtin_trap();
  // the text is made valid UTF-8 on reading, so what was read comes back the same
  if (!(again == c)) __builtin_trap();
  return 0;
}

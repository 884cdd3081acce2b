// The Windows-1251 code page (Cyrillic), decoded through the program's own table.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace kel {

// win1251Table[b - 0x80] is the character of byte b (0x80..0xFF); 0x98, undefined in the
// code page, gives U+FFFD. Bytes below 0x80 stand for themselves.
extern const std::array<char32_t, 128> win1251Table;

// Windows-1251 bytes to UTF-8.
std::string decode1251(std::string_view bytes);

}  // namespace kel

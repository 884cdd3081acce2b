/*
 * Decodes Windows-1251 bytes to UTF-8. Bytes below 0x80 are copied as they are, and each higher
 * byte is looked up in a 128-entry table built at compile time.
 */
#include "export/cp1251.h"

#include "model/text.h"

namespace kel {

namespace {

// Bytes 0x80..0xBF; the letters А..я (0xC0..0xFF) follow in Unicode order.
constexpr char32_t kHigh[] =
    U"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
    U"ђ‘’“”•–—\uFFFD™љ›њќћџ"
    U"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
    U"°±Ііґµ¶·ё№є»јЅѕї";
static_assert(sizeof(kHigh) / sizeof(kHigh[0]) == 64 + 1);

constexpr std::array<char32_t, 128> buildTable() {
  std::array<char32_t, 128> t{};
  for (int i = 0; i < 64; i++) t[i] = kHigh[i];
  // Index 64 is byte 0xC0, so byte 0xC0 + k maps to U+0410 + k.
  for (int i = 64; i < 128; i++) t[i] = char32_t(0x410 + (i - 64));
  return t;
}

}  // namespace

const std::array<char32_t, 128> win1251Table = buildTable();

std::string decode1251(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out += ch;
    else
      appendUtf8(out, win1251Table[b - 0x80]);
  }
  return out;
}

}  // namespace kel

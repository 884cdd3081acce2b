/*
 * Decodes and encodes UTF-8, converts to UTF-32 and UTF-16, counts and cuts text by code points,
 * trims and splits at Unicode white space, and maps case for Latin and Cyrillic. decodeRune is the
 * decoder that every routine walks strings with, and appendUtf8 the encoder that writes them. An
 * invalid byte comes out of decodeRune as U+FFFD with length 1, which utf8Valid, utf8Sanitize and
 * mapRunes tell apart from a genuine U+FFFD of three bytes.
 */
#include "model/text.h"

namespace kel {

// Example: the bytes D0 AF give ((0x10) << 6) | 0x2F = 0x42F, "Я", with length 2.
Rune decodeRune(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  size_t n = s.size();
  // Past the end the length is 0, so a loop must not step by it; every loop here keeps i below the
  // size.
  if (i >= n) return {kReplacement, 0};
  unsigned c0 = b(i);
  if (c0 < 0x80) return {c0, 1};
  auto cont = [&](size_t k) { return k < n && (b(k) & 0xC0) == 0x80; };
  // Lead bytes 0x80–0xC1 (continuation bytes and overlong two-byte leads) and 0xF5–0xFF fall
  // through to the final replacement.
  if (c0 >= 0xC2 && c0 <= 0xDF) {
    if (!cont(i + 1)) return {kReplacement, 1};
    return {char32_t(((c0 & 0x1F) << 6) | (b(i + 1) & 0x3F)), 2};
  }
  if (c0 >= 0xE0 && c0 <= 0xEF) {
    if (!cont(i + 1) || !cont(i + 2)) return {kReplacement, 1};
    unsigned c1 = b(i + 1);
    if (c0 == 0xE0 && c1 < 0xA0) return {kReplacement, 1};   // overlong
    if (c0 == 0xED && c1 >= 0xA0) return {kReplacement, 1};  // surrogate
    return {char32_t(((c0 & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (b(i + 2) & 0x3F)), 3};
  }
  if (c0 >= 0xF0 && c0 <= 0xF4) {
    if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return {kReplacement, 1};
    unsigned c1 = b(i + 1);
    // F0 with a second byte below 0x90 is an overlong four-byte form; F4 with 0x90 or above would
    // pass U+10FFFF.
    if (c0 == 0xF0 && c1 < 0x90) return {kReplacement, 1};
    if (c0 == 0xF4 && c1 >= 0x90) return {kReplacement, 1};
    return {char32_t(((c0 & 0x07) << 18) | ((c1 & 0x3F) << 12) | ((b(i + 2) & 0x3F) << 6) | (b(i + 3) & 0x3F)),
            4};
  }
  return {kReplacement, 1};
}

bool utf8Valid(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    Rune r = decodeRune(s, i);
    if (r.cp == kReplacement && r.len == 1) return false;
    i += r.len;
  }
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  // Out-of-range values and surrogates are written as U+FFFD, so every call appends valid UTF-8.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string utf8Sanitize(std::string_view s) {
  // Valid input is returned as a copy without a second pass.
  if (utf8Valid(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + 8);
  for (size_t i = 0; i < s.size();) {
    Rune r = decodeRune(s, i);
    if (r.cp == kReplacement && r.len == 1) {
      appendUtf8(out, kReplacement);
    } else {
      // Valid sequences are copied byte for byte, not re-encoded.
      out.append(s.substr(i, r.len));
    }
    i += r.len;
  }
  return out;
}

std::u32string toU32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    Rune r = decodeRune(s, i);
    // Each invalid byte becomes its own U+FFFD element.
    out += r.cp;
    i += r.len;
  }
  return out;
}

std::string fromU32(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) appendUtf8(out, c);
  return out;
}

size_t runeCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); n++) i += decodeRune(s, i).len;
  return n;
}

std::string firstRunes(std::string_view s, size_t n) {
  size_t i = 0;
  // An n beyond the count returns the whole string; an n of 0 returns an empty one.
  for (size_t k = 0; k < n && i < s.size(); k++) i += decodeRune(s, i).len;
  return std::string(s.substr(0, i));
}

std::string cutRunes(std::string_view s, size_t n) {
  std::string head = firstRunes(s, n);
  // Example: cutRunes("абвг", 2) gives "аб…", while cutRunes("аб", 2) gives "аб" unchanged.
  if (head.size() < s.size()) head += "…";
  return head;
}

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    Rune r = decodeRune(s, i);
    i += r.len;
    char32_t c = r.cp;
    // Example: U+1F600 less 0x10000 is 0xF600, which gives the pair 0xD83D (0xD800 + 0x3D) and
    // 0xDE00 (0xDC00 + 0x200).
    if (c >= 0x10000) {
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); i++) {
    char32_t c = s[i];
    // A high surrogate joins only a low one right after it; any other surrogate unit becomes
    // U+FFFD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;
    }
    appendUtf8(out, c);
  }
  return out;
}

#ifdef _WIN32
std::wstring widen(std::string_view s) {
  std::u16string u = utf8ToUtf16(s);
  // wchar_t is 16 bits on Windows, so the UTF-16 units are copied one for one.
  return std::wstring(u.begin(), u.end());
}
std::string narrow(std::wstring_view s) {
  std::u16string u(s.begin(), s.end());
  return utf16ToUtf8(u);
}
#endif

bool isSpace(char32_t c) {
  switch (c) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view trimSpace(std::string_view s) {
  size_t a = 0;
  while (a < s.size()) {
    Rune r = decodeRune(s, a);
    if (!isSpace(r.cp)) break;
    a += r.len;
  }
  size_t b = s.size();
  while (b > a) {
    // step back to the start of the previous code point
    size_t k = b - 1;
    while (k > a && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80 && b - k < 4) k--;
    // The step back passes at most three continuation bytes; if the point decoded there does not
    // end exactly at b, the tail is not valid UTF-8 and trimming stops.
    Rune r = decodeRune(s, k);
    if (k + r.len != b || !isSpace(r.cp)) break;
    b = k;
  }
  // The result points into s and is valid only as long as s is.
  return s.substr(a, b - a);
}

std::vector<std::string> splitFields(std::string_view s) {
  std::vector<std::string> out;
  // start is npos between words and the byte offset of the current word's first code point inside
  // one.
  size_t i = 0, start = std::string_view::npos;
  while (i < s.size()) {
    Rune r = decodeRune(s, i);
    if (isSpace(r.cp)) {
      if (start != std::string_view::npos) {
        out.emplace_back(s.substr(start, i - start));
        start = std::string_view::npos;
      }
    } else if (start == std::string_view::npos) {
      start = i;
    }
    i += r.len;
  }
  if (start != std::string_view::npos) out.emplace_back(s.substr(start));
  return out;
}

namespace {
// The Cyrillic letters that come in pairs of neighbours, upper case on the even code point.
bool evenPaired(char32_t c) {
  // Example: 0x460 is the upper-case form and 0x461 its lower-case partner.
  return (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F);
}
}  // namespace

char32_t lowerRune(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0x80) return c;
  // The Latin-1 capitals 0xC0–0xDE, skipping the multiplication sign at 0xD7.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;  // А..Я
  // Example: Ё at 0x401 becomes ё at 0x451.
  if (c >= 0x400 && c <= 0x40F) return c + 80;  // Ѐ..Џ, Ё among them
  if (c == 0x4C0) return 0x4CF;                 // Ӏ, whose small form stands apart
  // Example: Ӂ at 0x4C1 is odd, so it becomes 0x4C2.
  if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c + 1 : c;  // Ӂ..Ӎ: upper case on the odd one
  if (evenPaired(c) && (c & 1) == 0) return c + 1;
  return c;
}

char32_t upperRune(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c < 0x80) return c;
  if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if (c == 0x4CF) return 0x4C0;
  if (c >= 0x4C1 && c <= 0x4CE) return (c & 1) ? c : c - 1;
  if (evenPaired(c) && (c & 1) == 1) return c - 1;
  return c;
}

static std::string mapRunes(std::string_view s, char32_t (*f)(char32_t)) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    Rune r = decodeRune(s, i);
    if (r.cp == kReplacement && r.len == 1) {
      out += s[i];  // keep bytes that are not UTF-8 as they are
    } else {
      appendUtf8(out, f(r.cp));
    }
    i += r.len;
  }
  return out;
}

std::string toLower(std::string_view s) { return mapRunes(s, lowerRune); }
std::string toUpper(std::string_view s) { return mapRunes(s, upperRune); }

bool equalFold(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    Rune ra = decodeRune(a, i), rb = decodeRune(b, j);
    // Compared code point by code point with no new string, so "ЁЛКА" and "ёлка" are equal; both
    // must end together, so a prefix never matches.
    if (ra.cp != rb.cp && lowerRune(ra.cp) != lowerRune(rb.cp)) return false;
    i += ra.len;
    j += rb.len;
  }
  return i == a.size() && j == b.size();
}

bool isDigitASCII(char32_t c) { return c >= '0' && c <= '9'; }

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool endsWith(std::string_view s, std::string_view x) {
  return s.size() >= x.size() && s.substr(s.size() - x.size()) == x;
}
bool endsWithFold(std::string_view s, std::string_view x) {
  if (s.size() < x.size()) return false;
  auto t = s.substr(s.size() - x.size());
  for (size_t i = 0; i < x.size(); i++) {
    char a = t[i], b = x[i];
    // Only ASCII bytes are folded; the bytes of a multi-byte sequence must match exactly.
    if (a >= 'A' && a <= 'Z') a += 32;
    if (b >= 'A' && b <= 'Z') b += 32;
    if (a != b) return false;
  }
  return true;
}

}  // namespace kel

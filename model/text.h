// Unicode text helpers: UTF-8 inside the program, UTF-16 only at Windows calls.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at s[i]. An invalid or truncated sequence (overlong forms and
// surrogates included) gives U+FFFD with length 1, as a strict decoder does.
struct Rune {
  char32_t cp;
  int len;
};
Rune decodeRune(std::string_view s, size_t i);

bool utf8Valid(std::string_view s);
// Every invalid byte becomes U+FFFD.
std::string utf8Sanitize(std::string_view s);
void appendUtf8(std::string& out, char32_t cp);
std::u32string toU32(std::string_view s);
std::string fromU32(std::u32string_view s);

// Code points, not bytes.
size_t runeCount(std::string_view s);
// The first n code points.
std::string firstRunes(std::string_view s, size_t n);
// s when it has at most n code points, else its first n and "…".
std::string cutRunes(std::string_view s, size_t n);
// How long a name may be in a message box or the status line.
constexpr size_t kShownNameRunes = 100;

std::u16string utf8ToUtf16(std::string_view s);
std::string utf16ToUtf8(std::u16string_view s);
#ifdef _WIN32
std::wstring widen(std::string_view s);
std::string narrow(std::wstring_view s);
#endif

// Unicode white space, as a general-purpose library defines it.
bool isSpace(char32_t cp);
std::string_view trimSpace(std::string_view s);
// Splits at runs of white space; no empty words.
std::vector<std::string> splitFields(std::string_view s);

// Lower-casing and case-folded comparison for Latin (ASCII and Latin-1) and Cyrillic.
char32_t lowerRune(char32_t cp);
char32_t upperRune(char32_t cp);
std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);
bool equalFold(std::string_view a, std::string_view b);

bool isDigitASCII(char32_t cp);
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
// ASCII-only case-insensitive suffix test, for file extensions.
bool endsWithFold(std::string_view s, std::string_view suffix);

}  // namespace kel

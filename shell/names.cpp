/*
 * Builds and checks file names. safeName decodes UTF-8 text, drops characters a Windows file name
 * cannot hold, trims and shortens the result and keeps it off the reserved device names.
 * uniquePath, firstSaveName and saveAsName build on it and fall back to kDefaultName when nothing
 * is left. The two mayOpen checks decide what may be handed to the system's open.
 */
#include "shell/names.h"

#include <array>

#include "model/text.h"

namespace kel {

const char* const kAppTitle = "Kelmora — составление расписания";
const char* const kDefaultName = "Расписание";
const char* const kDefaultSchool = "Моя школа";

namespace {

// This covers the C0 control range, DEL and the C1 range.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

bool isForbidden(char32_t cp) {
  switch (cp) {
    case '\\': case '/': case ':': case '*': case '?': case '"': case '<': case '>': case '|':
    case U'«': case U'»':
      return true;
    default:
      return isControl(cp);
  }
}

// Device names that Windows reserves whatever the extension.
bool isReserved(std::string_view word) {
  static const std::array<const char*, 22> names = {
      "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
      "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
  for (const char* n : names)
    if (equalFold(word, n)) return true;
  return false;
}

}  // namespace

std::string fileName(std::string_view path) {
  size_t i = path.find_last_of("/\\");
  return std::string(i == std::string_view::npos ? path : path.substr(i + 1));
}

std::string fileStem(std::string_view path) {
  std::string name = fileName(path);
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

std::string titleFor(std::string_view path) {
  if (path.empty()) return kAppTitle;
  return fileStem(path) + " — " + kProductName;
}

std::string safeName(std::string_view text) {
  std::string kept;
  // The text is decoded rune by rune, so multi-byte characters such as « and » are matched whole
  // and kept characters are re-encoded intact.
  for (size_t i = 0; i < text.size();) {
    Rune r = decodeRune(text, i);
    if (!isForbidden(r.cp)) appendUtf8(kept, r.cp);
    i += r.len;
  }
  std::string out(trimSpace(kept));
  // The text is trimmed again after the cut, so a cut that lands on a space leaves no trailing
  // space.
  if (runeCount(out) > 100) out = std::string(trimSpace(firstRunes(out, 100)));
  // "CON", "con.backup", "NUL  .x" are device names to Windows: set the word apart.
  size_t dot = out.find('.');
  // The word runs up to the first dot, without trailing spaces. For "NUL  .x" the word is "NUL",
  // and "_" is inserted after it, giving "NUL_  .x".
  std::string_view word = std::string_view(out).substr(0, dot);
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  if (isReserved(word)) out.insert(word.size(), "_");
  return out;
}

std::string uniquePath(FileSys& fs, std::string_view folder, std::string_view name) {
  std::string base = safeName(name);
  if (base.empty()) base = kDefaultName;
  std::string cand = joinPath(folder, base + ".kmr");
  // Numbering starts at 2 and stops at 999999. If the name "Отчёт.kmr" exists, the next candidate
  // is "Отчёт (2).kmr".
  for (int n = 2; fs.exists(cand) && n < 1000000; n++) cand = joinPath(folder, base + " (" + itoa(n) + ").kmr");
  return cand;
}

std::string firstSaveName(std::string_view school) {
  if (school.empty() || school == kDefaultSchool) return kDefaultName;
  return std::string(school);
}

std::string saveAsName(std::string_view path, std::string_view school) {
  std::string name;
  if (!path.empty()) {
    name = fileName(path);
    // For example, "/d/Plan.kmr" becomes "Plan — копия", and then "Plan — копия.kmr".
    if (endsWith(name, ".kmr")) name.resize(name.size() - 4);
    name += " — копия";
  } else {
    name = school;
  }
  name = safeName(name);
  if (name.empty()) name = kDefaultName;
  return name + ".kmr";
}

bool mayOpenAddress(std::string_view address) {
  // A space, double quote, tab, CR or LF anywhere in the address rejects it.
  return (startsWith(address, "https://") || startsWith(address, "mailto:")) && address.find_first_of(" \"\t\r\n") == std::string_view::npos;
}

bool mayOpenFile(std::string_view path, std::string_view ext) {
  // ext must be a dot plus at least one character and must end the path, in any letter case.
  if (ext.size() < 2 || ext[0] != '.' || !endsWithFold(path, ext)) return false;
  // The file name must be longer than the extension, so a bare ".csv" is refused.
  return fileName(path).size() > ext.size();
}

}  // namespace kel

/*
 * Conversions and path rules the Windows layer hands to the system: UTF-8 to UTF-16 with NULs
 * removed, a ring of converted strings whose pointers outlive the call, the file dialog's
 * double-NUL filter and fixed name buffer, and folder choices with the environment passed in.
 */
#include "win/win32.h"

#include "model/text.h"

namespace kel {

std::u16string systemText(std::string_view s) {
  std::string clean;
  clean.reserve(s.size());
  for (char c : s)
    if (c != '\0') clean += c;
  return utf8ToUtf16(clean);
}

const char16_t* Utf16Ring::put(std::string_view s) {
  // Overwrites the oldest slot; count_ is raised afterwards, so conversion n lands in slot (n-1)
  // mod 1024, matching slotOf.
  std::u16string& slot = slots_[count_ % kSlots];
  slot = systemText(s);
  ++count_;
  return slot.c_str();
}

Utf16Ring& utf16Ring() {
  static Utf16Ring ring;
  return ring;
}

std::u16string dialogFilter(std::string_view filter) {
  std::u16string out = systemText(filter);
  for (char16_t& c : out)
    if (c == u'|') c = 0;
  out += char16_t(0);
  out += char16_t(0);
  return out;
}

std::u16string dialogNameBuffer(std::string_view initialName) {
  std::u16string buf(kFileBufUnits, char16_t(0));
  std::u16string name = systemText(initialName);
  size_t n = std::min(name.size(), kFileBufUnits - 1);
  // If cutting at 1023 units would leave a lone high surrogate as the last unit, one more unit is
  // dropped.
  if (n > 0 && n < name.size() && name[n - 1] >= 0xD800 && name[n - 1] <= 0xDBFF) --n;
  name.copy(buf.data(), n);
  return buf;
}

std::string bufferText(const char16_t* buf, size_t n) {
  size_t len = 0;
  while (len < n && buf[len] != 0) ++len;
  return utf16ToUtf8(std::u16string_view(buf, len));
}

namespace {
#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif
bool endsInSep(std::string_view a) { return !a.empty() && (a.back() == '\\' || a.back() == '/'); }
}  // namespace

std::string joinPath(std::string_view a, std::string_view b) {
  std::string out(a);
  if (!out.empty() && !endsInSep(out)) out += kSep;
  out += b;
  return out;
}

std::string documentsDirFrom(const std::string& shellPath, const EnvFn& env) {
  if (!shellPath.empty()) return shellPath;
  std::string profile = env("USERPROFILE");
  if (!profile.empty()) return endsInSep(profile) ? profile + "Documents" : profile + "\\Documents";
  // With neither the shell path nor USERPROFILE, the current folder is used.
  return ".";
}

std::string appDataDirFrom(const EnvFn& env, const std::string& tempDir) {
  std::string base = env("APPDATA");
  if (base.empty()) base = tempDir;
  return joinPath(joinPath(base, "Vintrel"), "Kelmora");
}

}  // namespace kel

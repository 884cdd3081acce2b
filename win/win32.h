// The platform-free half of the call layer: the UTF-16 ring behind W, the file dialog's
// buffers and the per-user folder rules (with the environment handed in).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "win/menu.h"

namespace kel {

// Text for a system call: NUL characters dropped, invalid UTF-8 as U+FFFD.
std::u16string systemText(std::string_view s);

// 1024 UTF-16 buffers; conversion n lives in slot n mod 1024, so each buffer stays valid for
// the next 1023 conversions.
class Utf16Ring {
 public:
  static constexpr size_t kSlots = 1024;
  const char16_t* put(std::string_view s);
  uint64_t count() const { return count_; }
  // The slot that conversion n (counted from 1) went to.
  static size_t slotOf(uint64_t n) { return size_t((n - 1) % kSlots); }
  const std::u16string& slot(size_t i) const { return slots_.at(i); }

 private:
  std::array<std::u16string, kSlots> slots_;
  uint64_t count_ = 0;
};
Utf16Ring& utf16Ring();

// "Name|*.ext|Other|*.*" as the system wants it: every "|" a NUL, then two more NULs.
std::u16string dialogFilter(std::string_view filter);

// The file-name buffer of a file dialog: 1024 zeroed units holding at most 1023 units of the
// initial name (a surrogate pair is never split), so it always ends in a NUL.
constexpr size_t kFileBufUnits = 1024;
std::u16string dialogNameBuffer(std::string_view initialName);

// The text of a NUL-terminated buffer of at most n units.
std::string bufferText(const char16_t* buf, size_t n);


// Reads one environment variable; empty when it is not set.
using EnvFn = std::function<std::string(const char* name)>;

// a and b joined by the platform's separator (none added when a already ends in one).
std::string joinPath(std::string_view a, std::string_view b);

// shellPath: what the system reports for Documents, empty when it failed.
std::string documentsDirFrom(const std::string& shellPath, const EnvFn& env);
// The per-user data folder (APPDATA, else the temporary folder, then Vintrel\Kelmora).
// Creates nothing.
std::string appDataDirFrom(const EnvFn& env, const std::string& tempDir);

}  // namespace kel

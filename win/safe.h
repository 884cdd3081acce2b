// The platform-free half of the crash guard: the error-log record and the warning text.
#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "kel_version.h"

namespace kel {

inline constexpr const char* kProductName = "Kelmora";
inline constexpr const char* kProductVersion = KEL_VERSION;

struct LogTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// "2026-03-05 08:07:09"
std::string formatLogTime(const LogTime& t);

// One record: "[time] Kelmora VERSION: what", the stack lines, an empty line.
std::string formatLogRecord(const LogTime& t, std::string_view what, std::string_view stack);

// The warning box shown once per run. The sentence naming the log file is left out when the
// record could not be written.
std::string panicBoxText(std::string_view what, std::string_view logPath, bool written);

// The description of a caught failure; never throws.
std::string describeFailure(std::exception_ptr e) noexcept;

}  // namespace kel

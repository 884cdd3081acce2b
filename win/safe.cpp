/*
 * Builds the crash guard's plain texts without touching the system: a fixed-width timestamp, one
 * log record with product name, version, message and stack, the warning box text, and a
 * description of any caught exception.
 */
#include "win/safe.h"

#include <stdexcept>

namespace kel {

namespace {
void two(std::string& out, int v) {
  // Negative values print as 00 and larger ones keep only their last two digits, so 2026 gives 26
  // and -3 gives 00.
  if (v < 0) v = 0;
  v %= 100;
  out += char('0' + v / 10);
  out += char('0' + v % 10);
}
}  // namespace

std::string formatLogTime(const LogTime& t) {
  std::string out;
  // The year is always four digits: 26 prints as 0026.
  int y = t.year < 0 ? 0 : t.year % 10000;
  out += char('0' + y / 1000);
  out += char('0' + y / 100 % 10);
  out += char('0' + y / 10 % 10);
  out += char('0' + y % 10);
  out += '-';
  two(out, t.month);
  out += '-';
  two(out, t.day);
  out += ' ';
  two(out, t.hour);
  out += ':';
  two(out, t.minute);
  out += ':';
  two(out, t.second);
  return out;
}

std::string formatLogRecord(const LogTime& t, std::string_view what, std::string_view stack) {
  std::string out;
  out += '[';
  out += formatLogTime(t);
  out += "] ";
  out += kProductName;
  out += ' ';
  out += kProductVersion;
  out += ": ";
  out += what;
  out += '\n';
  out += stack;
  out += '\n';
  return out;
}

std::string panicBoxText(std::string_view what, std::string_view logPath, bool written) {
  std::string out = "Произошла внутренняя ошибка, работа продолжится.\n\n";
  out += what;
  if (written) {
    out += "\n\nПодробности записаны в файл:\n";
    out += logPath;
    out += "\n\nПришлите этот файл разработчику.";
  }
  return out;
}

std::string describeFailure(std::exception_ptr e) noexcept {
  try {
    if (e) std::rethrow_exception(e);
    return "unknown failure";
  } catch (const std::exception& x) {
    // Copying what() can itself throw, so the inner catch keeps the noexcept promise.
    try {
      std::string w = x.what();
      return w.empty() ? std::string("unknown failure") : w;
    } catch (...) {
      return "unknown failure";
    }
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace kel

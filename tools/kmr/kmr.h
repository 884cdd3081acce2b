// kmr: the developers' command-line harness over the engine.
// Each subcommand lives in its own source file and registers itself with KMR_COMMAND.
#pragma once
#include <charconv>
#include <string>
#include <vector>

namespace kmr {

using Args = std::vector<std::string>;
using Fn = int (*)(const Args& args);

struct Reg {
  Reg(const char* name, const char* usage, Fn fn);
};

// Prints msg as the only line on stderr and returns 1.
int fail(const std::string& msg);
// Prints the usage line of the command and returns 2.
int usage(const char* name);
// Names the option and the value it cannot take, then prints the usage line; returns 2.
int badValue(const char* name, const std::string& option, const std::string& value);

// A whole decimal number (no sign for unsigned types, no blanks, nothing after it).
template <class T>
bool number(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits args into positional values and --name [value] options.
struct Opts {
  std::vector<std::string> pos;
  std::vector<std::pair<std::string, std::string>> named;  // value "" for a flag
  bool has(const std::string& n) const;
  std::string get(const std::string& n, const std::string& def = "") const;
};
Opts parse(const Args& args, const std::vector<std::string>& withValue);

}  // namespace kmr

#define KMR_CAT2(a, b) a##b
#define KMR_CAT(a, b) KMR_CAT2(a, b)
#define KMR_COMMAND(name, usageText, fn) static kmr::Reg KMR_CAT(kmrReg_, __LINE__)(name, usageText, fn)

/*
 * Runs the kmr harness. Each KMR_COMMAND makes a static Reg that stores its name, usage text and
 * function in one map. main looks up the first argument in that map and calls the matching
 * function with the remaining arguments. The file also holds the shared helpers: fail returns exit
 * code 1, usage and badValue return 2, and parse splits options from positional values.
 */
#include "kmr.h"

#include <cstdio>
#include <map>
#include <new>

namespace kmr {
namespace {
struct Entry {
  const char* usage;
  Fn fn;
};
// The map is a function-local static, so registrations made from other files' static initializers
// find it built whatever the initialization order.
std::map<std::string, Entry>& table() {
  static std::map<std::string, Entry> t;
  return t;
}
}  // namespace

// Registering the same name twice keeps the later entry.
Reg::Reg(const char* name, const char* usageText, Fn fn) { table()[name] = {usageText, fn}; }

int fail(const std::string& msg) {
  std::fprintf(stderr, "%s\n", msg.c_str());
  return 1;
}

int usage(const char* name) {
  auto it = table().find(name);
  // For a name that was never registered, the usage line is printed with empty usage text.
  std::fprintf(stderr, "usage: kmr %s %s\n", name, it == table().end() ? "" : it->second.usage);
  return 2;
}

int badValue(const char* name, const std::string& option, const std::string& value) {
  std::fprintf(stderr, "kmr %s: bad value for --%s: \"%s\"\n", name, option.c_str(), value.c_str());
  return usage(name);
}

bool Opts::has(const std::string& n) const {
  for (auto& [k, v] : named)
    if (k == n) return true;
  return false;
}

std::string Opts::get(const std::string& n, const std::string& def) const {
  for (auto& [k, v] : named)
    if (k == n) return v;
  return def;
}

// An argument longer than two characters that starts with "--" is an option, while "--" alone and
// "-x" are positional. An option listed in withValue takes the next argument as its value, even
// one starting with "--". At the end of args it gets "" instead. For example, {"--seed","7","x"}
// gives seed=7 and the positional value x.
Opts parse(const Args& args, const std::vector<std::string>& withValue) {
  Opts o;
  for (size_t i = 0; i < args.size(); i++) {
    const std::string& a = args[i];
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
      std::string name = a.substr(2);
      bool takes = false;
      for (auto& w : withValue) takes = takes || w == name;
      if (takes && i + 1 < args.size()) {
        o.named.push_back({name, args[++i]});
      } else {
        o.named.push_back({name, ""});
      }
    } else {
      o.pos.push_back(a);
    }
  }
  return o;
}

}  // namespace kmr

int main(int argc, char** argv) {
  auto& t = kmr::table();
  if (argc < 2 || t.find(argv[1]) == t.end()) {
    std::fprintf(stderr, "usage: kmr COMMAND ARGS\ncommands:\n");
    for (auto& [name, e] : t) std::fprintf(stderr, "  %s %s\n", name.c_str(), e.usage);
    return 2;
  }
  kmr::Args args(argv + 2, argv + argc);
  try {
    // The lookup cannot add an entry here, because the name was found above. Only bad_alloc is
    // caught, and any other exception leaves main.
    return t[argv[1]].fn(args);
  } catch (const std::bad_alloc&) {  // the exports and the project file give their own texts
    return kmr::fail("не хватает памяти");
  }
}

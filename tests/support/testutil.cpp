/*
 * Helpers the tests share. TempDir makes a uniquely named folder under the system temporary path
 * and removes it, with everything in it, when destroyed. readAll and writeAll turn the error
 * strings of the file layer into exceptions. tempFilesBeside lists save leftovers next to a file,
 * sorted so tests can compare them regardless of listing order.
 */
#include "support/testutil.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>

#include "model/fsio.h"
#include "model/text.h"

namespace kel::test {

namespace {
std::filesystem::path u8path(const std::string& s) {
#ifdef _WIN32
  // On Windows the UTF-8 text is widened first, so non-ASCII names are not read in the local code
  // page.
  return std::filesystem::path(kel::widen(s));
#else
  return std::filesystem::path(s);
#endif
}
std::string pathU8(const std::filesystem::path& p) {
#ifdef _WIN32
  return kel::narrow(p.wstring());
#else
  return p.string();
#endif
}
}  // namespace

TempDir::TempDir() {
  // The clock stamp alone can repeat within one tick, so this process-wide counter keeps two
  // folders made at once apart.
  static std::atomic<int> n{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  dir_ = std::filesystem::temp_directory_path() /
         ("kel-test-" + std::to_string(stamp) + "-" + std::to_string(n++));
  std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
  // The error_code form keeps a failed cleanup from throwing out of a destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string TempDir::path(const std::string& name) const { return pathU8(dir_ / u8path(name)); }

std::string readAll(const std::string& p) {
  auto r = kel::readFile(p);
  if (!r.err.empty()) throw std::runtime_error(r.err);
  return r.data;
}

void writeAll(const std::string& p, const std::string& data) {
  auto e = kel::writeFile(p, data);
  if (!e.empty()) throw std::runtime_error(e);
}

std::vector<std::string> tempFilesBeside(const std::string& p) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(u8path(p).parent_path(), ec)) {
    std::string name = pathU8(e.path().filename());
    if (name.rfind("~$", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kel::test

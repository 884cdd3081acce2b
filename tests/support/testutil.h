// Small helpers shared by the tests.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kel::test {

// A fresh, empty temporary folder for one test, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // A path inside the folder, as UTF-8.
  std::string path(const std::string& name) const;
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

std::string readAll(const std::string& utf8Path);
void writeAll(const std::string& utf8Path, const std::string& data);
// The temporary files of saves ("~$….tmp") in the folder of path, by name.
std::vector<std::string> tempFilesBeside(const std::string& utf8Path);

}  // namespace kel::test

#include "shell/filesys.h"

namespace kel {

namespace {

class RealFileSys final : public FileSys {
 public:
  FileData read(const std::string& path) override { return readFile(path); }
  Error writeAtomic(const std::string& path, std::string_view data) override { return writeFileAtomic(path, data); }
  bool exists(const std::string& path) override { return fileExists(path) || dirExists(path); }
  Error makeDirs(const std::string& path) override { return kel::makeDirs(path); }
};

}  // namespace

FileSys& realFileSys() {
  static RealFileSys fs;
  return fs;
}

Error saveProjectFile(FileSys& fs, const Project& p, const std::string& path) {
  return fs.writeAtomic(path, EncodeProject(p));
}

LoadResult loadProjectFile(FileSys& fs, const std::string& path) {
  FileData f = fs.read(path);
  if (!f.err.empty()) return {nullptr, f.err};
  std::string_view b = f.data;
  if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
  LoadResult r = DecodeProject(b);
  if (r.project) r.project->Normalize();
  return r;
}

}  // namespace kel

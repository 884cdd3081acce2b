/*
 * RealFileSys forwards each call to the model/fsio functions, and realFileSys hands out its single
 * instance. The base readLimited reads the whole file and only then applies the limit.
 * saveProjectFile and loadProjectFile run the project encoding and decoding over any FileSys.
 */
#include "shell/filesys.h"

#include <new>

#include "shell/names.h"

namespace kel {

namespace {

class RealFileSys final : public FileSys {
 public:
  FileData read(const std::string& path) override { return readFile(path); }
  LimitedFile readLimited(const std::string& path, size_t limit) override { return readFileLimited(path, limit); }
  Error writeAtomic(const std::string& path, std::string_view data) override { return writeFileAtomic(path, data); }
  bool exists(const std::string& path) override { return fileExists(path) || dirExists(path); }
  bool readOnly(const std::string& path) override { return isReadOnly(path); }
  Error makeDirs(const std::string& path) override { return kel::makeDirs(path); }
};

}  // namespace

FileSys& realFileSys() {
  // A function-local static, made on the first call.
  static RealFileSys fs;
  return fs;
}

Error saveProjectFile(FileSys& fs, const Project& p, const std::string& path, size_t* written) {
  return SaveProjectWith(p, [&](std::string_view bytes) { return fs.writeAtomic(path, bytes); }, written);
}

LimitedFile FileSys::readLimited(const std::string& path, size_t limit) {
  // The whole file is read first, so the limit bounds what is returned, not what is read. A file
  // over the limit loses its data and any earlier error in favour of "too large".
  FileData d = read(path);
  LimitedFile f{std::move(d.data), std::move(d.err)};
  if (f.data.size() > limit) {
    f.data.clear();
    f.tooLarge = true;
    f.err = "too large";
  }
  return f;
}

const char* const kTempFileText = "это временный файл сохранения, а не проект Kelmora";

LoadResult loadProjectFile(FileSys& fs, const std::string& path) {
  // saves into it would go where later saves of its own file clean up
  if (isTempFileName(fileName(path))) return {nullptr, kTempFileText};
  try {
    LimitedFile f = fs.readLimited(path, kProjectFileLimit);
    // The size is checked before the read error, and only std::bad_alloc is caught; other
    // exceptions go to the caller.
    if (f.tooLarge) return {nullptr, kProjectTooLargeText};
    if (!f.err.empty()) return {nullptr, f.err};
    return ReadProjectBytes(f.data);
  } catch (const std::bad_alloc&) {
    return {nullptr, kProjectNoMemoryText};
  }
}

}  // namespace kel

// The file operations the application state uses, behind an interface so that tests can run it
// over a file system held in memory.
#pragma once
#include <string>
#include <string_view>

#include "model/fsio.h"
#include "model/model.h"

namespace kel {

class FileSys {
 public:
  virtual ~FileSys() = default;
  virtual FileData read(const std::string& path) = 0;
  // At most limit bytes: a larger file gives tooLarge (the real one refuses it before reading).
  virtual LimitedFile readLimited(const std::string& path, size_t limit);
  // Writes tempPathFor(path) and replaces path with it.
  virtual Error writeAtomic(const std::string& path, std::string_view data) = 0;
  // A file or a folder of that name.
  virtual bool exists(const std::string& path) = 0;
  // An existing file marked read-only (writeAtomic refuses to replace it).
  virtual bool readOnly(const std::string& path) { return false; }
  virtual Error makeDirs(const std::string& path) = 0;
};

// The real one, over model/fsio.
FileSys& realFileSys();

// The project file through a FileSys: the same bytes as Project::Save, the same reading as
// LoadProject (byte-order mark allowed, normalised on success, the same size limit and texts).
// A save too large to be read back, or too large for the memory left, is refused
// (SaveProjectWith); written gets the encoded size.
Error saveProjectFile(FileSys& fs, const Project& p, const std::string& path, size_t* written = nullptr);
// A save's temporary file is never opened as a project: kTempFileText.
LoadResult loadProjectFile(FileSys& fs, const std::string& path);
extern const char* const kTempFileText;  // "это временный файл сохранения, а не проект Kelmora"

}  // namespace kel

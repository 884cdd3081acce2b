// Whole-file reading and writing by UTF-8 path (wide paths on Windows, so Cyrillic names work).
// Errors come back in the system's words; an empty error text means success.
#pragma once
#include <string>
#include <string_view>

namespace kel {

using Error = std::string;  // empty: no error

struct FileData {
  std::string data;
  Error err;
};

FileData readFile(const std::string& path);
// Reads at most limit bytes; a larger file gives err = "too large" (callers word it themselves)
// and tooLarge set.
struct LimitedFile {
  std::string data;
  Error err;
  bool tooLarge = false;
};
LimitedFile readFileLimited(const std::string& path, size_t limit);

// The temporary file an atomic write of path goes through: in the same folder, and its name
// never longer than path's (a name at the length limit can still be saved): "~$" in place of
// the name's first two characters, as office programs name their owner files.
std::string tempPathFor(const std::string& path);
// Writes tempPathFor(path), flushes it to disk and replaces path atomically. On failure the old
// file is intact, the temporary file is removed (only when this write made it) and the error
// names path. A read-only file is never replaced: the error ends with kReadOnlyReason.
// On Windows the reasons are the system's own words for its error code.
Error writeFileAtomic(const std::string& path, std::string_view data);
// Creates or truncates path and writes data (no temporary file).
Error writeFile(const std::string& path, std::string_view data);

extern const char* const kReadOnlyReason;  // "файл только для чтения"
// An existing file marked read-only (on Windows its attribute; elsewhere no write permission).
bool isReadOnly(const std::string& path);

bool fileExists(const std::string& path);
bool dirExists(const std::string& path);
Error removeFile(const std::string& path);
// Creates the folder and its missing parents.
Error makeDirs(const std::string& path);

}  // namespace kel

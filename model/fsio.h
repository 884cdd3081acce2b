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

// A whole path that Windows takes without the long-path form, in UTF-16 units (MAX_PATH less
// its terminating NUL).
constexpr size_t kWinPathUnits = 259;

// The temporary file of one atomic write of path: in the same folder, "~$", path's name, the
// write's token and ".tmp" ("~$10А.kmr.3e8a1b2.1.tmp"). No two writes share a token: it holds
// the writer's process and the write's number in it. A name too long keeps as much of its
// beginning as fits and a mark of the whole name ("~$Расп~1a2b3c4d.3e8a1b2.1.tmp").
struct TempPath {
  std::string path;       // empty: path itself cannot be written there
  bool longForm = false;  // Windows reaches it only through the long-path form (\\?\)
};
// windows: the rules of Windows, where a folder ends at '\\', '/' or ':', and a whole path out
// of the long-path form has at most kWinPathUnits units (path is then a full one). Elsewhere a
// name of at most 255 bytes is the only bound.
TempPath tempPathFor(const std::string& path, std::string_view token, bool windows);
// On this system's rules.
std::string tempPathFor(const std::string& path, std::string_view token);
// The temporary file the next atomic write of this process goes through.
std::string tempPathFor(const std::string& path);
// Whether a file name is that of a save's temporary file ("~$….3e8a1b2.1.tmp").
bool isTempFileName(std::string_view name);
// A full Windows path in the long-path form ("\\?\C:\…", "\\?\UNC\server\…").
std::string longPathForm(const std::string& full);

// Writes a temporary file of its own (tempPathFor), flushes it to disk and replaces path
// atomically. On failure the old file is intact, the temporary file is removed (only when this
// write made it) and the error names path. A read-only file is never replaced: the error ends with kReadOnlyReason.
// On Windows the reasons are the system's own words for its error code; a path longer than
// the system takes is refused with kPathTooLongReason. A written file's folder loses the
// temporary files that earlier writes of that file left when they were killed, never one
// whose writer is still running.
Error writeFileAtomic(const std::string& path, std::string_view data);
// Creates or truncates path and writes data (no temporary file).
Error writeFile(const std::string& path, std::string_view data);

extern const char* const kReadOnlyReason;     // "файл только для чтения"
extern const char* const kPathTooLongReason;  // "путь длиннее 259 символов"
// An existing file marked read-only (on Windows its attribute; elsewhere no write permission).
bool isReadOnly(const std::string& path);

bool fileExists(const std::string& path);
bool dirExists(const std::string& path);
Error removeFile(const std::string& path);
// Creates the folder and its missing parents.
Error makeDirs(const std::string& path);

}  // namespace kel

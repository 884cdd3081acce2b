#include "model/fsio.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/text.h"

#ifdef _WIN32
// A handful of kernel32 procedures, declared here so that the model stays free of windows.h.
extern "C" {
__declspec(dllimport) int __stdcall MoveFileExW(const wchar_t*, const wchar_t*, unsigned long);
__declspec(dllimport) unsigned long __stdcall GetLastError(void);
__declspec(dllimport) void __stdcall SetLastError(unsigned long);
__declspec(dllimport) unsigned long __stdcall FormatMessageW(unsigned long, const void*, unsigned long,
                                                             unsigned long, wchar_t*, unsigned long, void*);
__declspec(dllimport) void* __stdcall CreateFileW(const wchar_t*, unsigned long, unsigned long, void*, unsigned long,
                                                  unsigned long, void*);
__declspec(dllimport) int __stdcall WriteFile(void*, const void*, unsigned long, unsigned long*, void*);
__declspec(dllimport) int __stdcall FlushFileBuffers(void*);
__declspec(dllimport) int __stdcall CloseHandle(void*);
__declspec(dllimport) unsigned long __stdcall GetFileAttributesW(const wchar_t*);
__declspec(dllimport) unsigned long __stdcall GetCurrentProcessId(void);
__declspec(dllimport) unsigned long __stdcall GetFullPathNameW(const wchar_t*, unsigned long, wchar_t*, wchar_t**);
__declspec(dllimport) void* __stdcall OpenProcess(unsigned long, int, unsigned long);
__declspec(dllimport) int __stdcall GetExitCodeProcess(void*, unsigned long*);
__declspec(dllimport) int __stdcall DeleteFileW(const wchar_t*);
}
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kel {
namespace {

#ifdef _WIN32
std::filesystem::path fsPath(const std::string& p) { return std::filesystem::path(widen(p)); }

std::string winError(unsigned long code) {
  wchar_t buf[512];
  unsigned long n = FormatMessageW(0x00001000 /*FROM_SYSTEM*/ | 0x00000200 /*IGNORE_INSERTS*/, nullptr, code, 0,
                                   buf, 512, nullptr);
  while (n > 0 && (buf[n - 1] == L'\r' || buf[n - 1] == L'\n' || buf[n - 1] == L' ' || buf[n - 1] == L'.')) n--;
  if (n == 0) return "ошибка " + std::to_string(code);
  return narrow(std::wstring_view(buf, n));
}

FILE* openFile(const std::string& path, const wchar_t* mode) { return _wfopen(widen(path).c_str(), mode); }
#else
std::filesystem::path fsPath(const std::string& p) { return std::filesystem::path(p); }
FILE* openFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }
#endif

#ifdef _WIN32
#define KEL_MODE(m) L##m
#else
#define KEL_MODE(m) m
#endif

std::string errnoText(const std::string& op, const std::string& path, int e) {
#ifdef _WIN32
  // the C runtime sits on kernel32, whose last error says it in the system's own language
  unsigned long code = GetLastError();
  if (code != 0) return op + " " + path + ": " + winError(code);
#endif
  return op + " " + path + ": " + std::strerror(e);
}

#ifndef _WIN32
Error syncAndClose(FILE* f, const std::string& path) {
  bool ok = std::fflush(f) == 0;
  int e = errno;
  if (ok && fsync(fileno(f)) != 0) {
    ok = false;
    e = errno;
  }
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    e = errno;
  }
  return ok ? Error() : errnoText("write", path, e);
}
#endif

// Writes data to path; errors name shown (the user's own file when path is a temporary one).
// opened tells whether path was created or truncated, i.e. whether it is ours to remove.
#ifdef _WIN32
// Straight through kernel32, so that a failure gives the system's own reason (the C runtime
// turns a full disk into "Invalid argument").
Error writeWhole(const std::string& path, std::string_view data, bool sync, const std::string& shown,
                 bool* opened = nullptr) {
  void* h = CreateFileW(widen(path).c_str(), 0x40000000 /*GENERIC_WRITE*/, 0, nullptr, 2 /*CREATE_ALWAYS*/,
                        0x80 /*FILE_ATTRIBUTE_NORMAL*/, nullptr);
  if (h == reinterpret_cast<void*>(-1)) return "open " + shown + ": " + winError(GetLastError());
  if (opened) *opened = true;
  size_t done = 0;
  while (done < data.size()) {
    unsigned long want = static_cast<unsigned long>(std::min<size_t>(data.size() - done, size_t(1) << 24)), put = 0;
    SetLastError(0);
    if (!WriteFile(h, data.data() + done, want, &put, nullptr) || put == 0) {
      unsigned long code = GetLastError();
      CloseHandle(h);
      return "write " + shown + ": " + winError(code != 0 ? code : 112 /*ERROR_DISK_FULL*/);
    }
    done += put;
  }
  if (sync && !FlushFileBuffers(h)) {
    unsigned long code = GetLastError();
    CloseHandle(h);
    return "write " + shown + ": " + winError(code);
  }
  if (!CloseHandle(h)) return "write " + shown + ": " + winError(GetLastError());
  return {};
}
#else
Error writeWhole(const std::string& path, std::string_view data, bool sync, const std::string& shown,
                 bool* opened = nullptr) {
  FILE* f = openFile(path, KEL_MODE("wb"));
  if (!f) return errnoText("open", shown, errno);
  if (opened) *opened = true;
  if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f) != data.size()) {
    int e = errno;
    std::fclose(f);
    return errnoText("write", shown, e);
  }
  if (sync) return syncAndClose(f, shown);
  if (std::fclose(f) != 0) return errnoText("write", shown, errno);
  return {};
}
#endif

}  // namespace

LimitedFile readFileLimited(const std::string& path, size_t limit) {
  LimitedFile r;
  // a file already larger than the limit is refused before anything is read
  std::error_code ec;
  uintmax_t known = std::filesystem::file_size(fsPath(path), ec);
  if (!ec && known > limit) {
    r.tooLarge = true;
    r.err = "too large";
    return r;
  }
  FILE* f = openFile(path, KEL_MODE("rb"));
  if (!f) {
    r.err = errnoText("open", path, errno);
    return r;
  }
  if (!ec) r.data.reserve(static_cast<size_t>(known));
  char buf[65536];
  for (;;) {
    size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n > 0) {
      if (r.data.size() + n > limit) {
        r.tooLarge = true;
        r.err = "too large";
        r.data.clear();
        break;
      }
      r.data.append(buf, n);
    }
    if (n < sizeof buf) {
      if (std::ferror(f)) r.err = errnoText("read", path, errno);
      break;
    }
  }
  std::fclose(f);
  return r;
}

FileData readFile(const std::string& path) {
  LimitedFile l = readFileLimited(path, static_cast<size_t>(-1) / 2);
  return {std::move(l.data), std::move(l.err)};
}

namespace {

// The longest beginning of name, in whole characters, of at most bytes bytes and units UTF-16
// units.
std::string_view namePrefix(std::string_view name, size_t bytes, size_t units) {
  size_t i = 0, u = 0;
  while (i < name.size()) {
    Rune r = decodeRune(name, i);
    size_t ru = r.cp >= 0x10000 ? 2 : 1;
    if (i + size_t(r.len) > bytes || u + ru > units) break;
    i += size_t(r.len);
    u += ru;
  }
  return name.substr(0, i);
}

size_t units16(std::string_view s) { return utf8ToUtf16(s).size(); }

// Where the folder part of path ends (just after its last separator).
size_t nameStart(std::string_view path, bool windows) {
  size_t cut = path.find_last_of(windows ? "/\\:" : "/");
  return cut == std::string::npos ? 0 : cut + 1;
}

// A cut name keeps a mark of the whole one, so that the temporary files of two long names
// with one beginning stay apart.
std::string nameMark(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : toLower(name)) h = (h ^ c) * 16777619u;
  char buf[16];
  std::snprintf(buf, sizeof buf, "~%08x", unsigned(h));
  return buf;
}

std::atomic<uint64_t> tempSeq{1};

unsigned long currentPid() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

// This process among the others that may write into the same folder: its id, and a few bits
// of the clock at its first write for processes of other machines on a shared folder.
std::string processToken() {
  static const unsigned salt = [] {
    uint64_t t = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ull;
    return unsigned(t >> 48);
  }();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lx%04x", currentPid(), salt & 0xFFFFu);
  return buf;
}

std::string writeToken(uint64_t seq) { return processToken() + "." + std::to_string(seq); }

}  // namespace

TempPath tempPathFor(const std::string& path, std::string_view token, bool windows) {
  size_t start = nameStart(path, windows);
  std::string_view folder = std::string_view(path).substr(0, start), name = std::string_view(path).substr(start);
  std::string tail = "." + std::string(token) + ".tmp";
  // the long-path form knows no limit on the whole path
  bool limited = windows && !startsWith(path, "\\\\?\\");
  size_t folderUnits = limited ? units16(folder) : 0;
  // a name of at most 255 bytes (and so of 255 UTF-16 units); without the long-path form a
  // whole path of at most kWinPathUnits units
  auto make = [&](size_t units) -> std::string {
    size_t bytes = 255 > tail.size() + 2 ? 255 - tail.size() - 2 : 0;
    if (name.size() <= bytes && units16(name) <= units) return "~$" + std::string(name) + tail;
    std::string mark = nameMark(name);
    if (units < mark.size() || bytes < mark.size()) return {};
    return "~$" + std::string(namePrefix(name, bytes - mark.size(), units - mark.size())) + mark + tail;
  };
  size_t fixedUnits = units16(tail) + 2;
  if (limited) {
    if (folderUnits + units16(name) > kWinPathUnits) return {};  // the file itself cannot be there
    size_t room = kWinPathUnits > folderUnits + fixedUnits ? kWinPathUnits - folderUnits - fixedUnits : 0;
    if (std::string n = make(room); !n.empty()) return {std::string(folder) + n, false};
  }
  std::string n = make(SIZE_MAX);
  if (n.empty()) return {};
  return {std::string(folder) + n, limited};
}

std::string tempPathFor(const std::string& path, std::string_view token) {
#ifdef _WIN32
  return tempPathFor(path, token, true).path;
#else
  return tempPathFor(path, token, false).path;
#endif
}

std::string tempPathFor(const std::string& path) { return tempPathFor(path, writeToken(tempSeq.load())); }

std::string longPathForm(const std::string& full) {
  if (startsWith(full, "\\\\?\\")) return full;
  if (startsWith(full, "\\\\")) return "\\\\?\\UNC\\" + full.substr(2);
  return "\\\\?\\" + full;
}

namespace {

#ifdef _WIN32
std::string fullPath(const std::string& path) {
  std::wstring w = widen(path), out(300, L'\0');
  for (int tries = 0; tries < 3; tries++) {
    unsigned long n = GetFullPathNameW(w.c_str(), static_cast<unsigned long>(out.size()), out.data(), nullptr);
    if (n == 0) break;
    if (n < out.size()) return narrow(std::wstring_view(out.data(), n));
    out.assign(n + 1, L'\0');
  }
  return path;
}

bool processAlive(unsigned long pid) {
  void* h = OpenProcess(0x1000 /*PROCESS_QUERY_LIMITED_INFORMATION*/, 0, pid);
  if (!h) return GetLastError() != 87 /*ERROR_INVALID_PARAMETER: no such process*/;
  unsigned long code = 0;
  bool alive = !GetExitCodeProcess(h, &code) || code == 259 /*STILL_ACTIVE*/;
  CloseHandle(h);
  return alive;
}
#else
bool processAlive(unsigned long pid) {
  if (pid == 0 || pid > 0x7FFFFFFFul) return true;  // no process of its own: never judged ended
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
#endif

bool allOf(std::string_view s, bool hex) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The token of a temporary file's name ("~$….3e8a1b2.1.tmp" gives "3e8a1b2.1"), and in it the
// writer's process; false for a name of another kind.
bool tokenOf(std::string_view file, std::string& token, std::string_view& proc) {
  if (!startsWith(file, "~$") || !endsWith(file, ".tmp")) return false;
  std::string_view s = file.substr(0, file.size() - 4);
  size_t seqAt = s.rfind('.');
  if (seqAt == std::string_view::npos || seqAt < 3) return false;
  size_t procAt = s.rfind('.', seqAt - 1);
  if (procAt == std::string_view::npos || procAt < 2) return false;
  proc = s.substr(procAt + 1, seqAt - procAt - 1);
  std::string_view seq = s.substr(seqAt + 1);
  if (!allOf(proc, true) || proc.size() < 5 || proc.size() > 12 || !allOf(seq, false) || seq.size() > 20) return false;
  token = std::string(proc) + "." + std::string(seq);
  return true;
}

}  // namespace

bool isTempFileName(std::string_view name) {
  std::string token;
  std::string_view proc;
  return tokenOf(name, token, proc);
}

namespace {

// Whether the write that made a temporary file may still be going on: its process is this one
// (whose writes remove their own) or is still running. An earlier process of this one's id has
// ended.
bool writerMayLive(std::string_view proc) {
  if (proc == processToken()) return true;
  unsigned long pid = std::stoul(std::string(proc.substr(0, proc.size() - 4)), nullptr, 16);
  if (pid == currentPid()) return false;
  return processAlive(pid);
}

// Removes from path's folder the temporary files that earlier writes of path left behind
// (killed while writing): only those of this very file whose writer has ended. On Windows a
// file that a writer holds open cannot be removed either.
void removeLeftTemps(const std::string& path, bool windows) {
  std::string folder = path.substr(0, nameStart(path, windows));
  std::error_code ec;
  std::filesystem::directory_iterator it(folder.empty() ? std::filesystem::path(".") : fsPath(folder), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
#ifdef _WIN32
    std::string file = narrow(it->path().filename().wstring());
#else
    std::string file = it->path().filename().string();
#endif
    std::string token;
    std::string_view proc;
    if (!tokenOf(file, token, proc)) continue;
    std::string own = tempPathFor(path, token, windows).path;
    if (own.size() < folder.size() ||
        !(windows ? equalFold(own.substr(folder.size()), file) : own.substr(folder.size()) == file))
      continue;
    std::error_code kind;
    if (!it->is_regular_file(kind) || writerMayLive(proc)) continue;
#ifdef _WIN32
    DeleteFileW(widen(longPathForm(folder + file)).c_str());
#else
    std::remove((folder + file).c_str());
#endif
  }
}

}  // namespace

bool isReadOnly(const std::string& path) {
#ifdef _WIN32
  unsigned long a = GetFileAttributesW(widen(path).c_str());
  return a != 0xFFFFFFFFul && (a & 0x10 /*DIRECTORY*/) == 0 && (a & 0x1 /*READONLY*/) != 0;
#else
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0;
#endif
}

const char* const kReadOnlyReason = "файл только для чтения";
const char* const kPathTooLongReason = "путь длиннее 259 символов";

Error writeFileAtomic(const std::string& path, std::string_view data) {
  // a replace would take the user's protection away (and Windows refuses it anyway)
  if (isReadOnly(path)) return "replace " + path + ": " + kReadOnlyReason;
  std::string token = writeToken(tempSeq.fetch_add(1));
#ifdef _WIN32
  const bool windows = true;
  // the system's limit is on the whole path
  const std::string named = fullPath(path);
  TempPath t = tempPathFor(named, token, true);
  if (t.path.empty()) return "open " + path + ": " + kPathTooLongReason;
  const std::string tmp = t.longForm ? longPathForm(t.path) : t.path, target = t.longForm ? longPathForm(named) : path;
#else
  const bool windows = false;
  const std::string& named = path;
  TempPath t = tempPathFor(path, token, false);
  if (t.path.empty()) return "open " + path + ": " + std::strerror(ENAMETOOLONG);
  const std::string &tmp = t.path, &target = path;
#endif
  bool ours = false;
  Error e = writeWhole(tmp, data, true, path, &ours);
  if (!e.empty()) {
    if (ours) removeFile(tmp);  // never what stood there before (a folder, say)
    return e;
  }
#ifdef _WIN32
  if (!MoveFileExW(widen(tmp).c_str(), widen(target).c_str(), 0x1 /*REPLACE_EXISTING*/ | 0x8 /*WRITE_THROUGH*/)) {
    std::string msg = "replace " + path + ": " + winError(GetLastError());
    removeFile(tmp);
    return msg;
  }
#else
  if (std::rename(tmp.c_str(), target.c_str()) != 0) {
    std::string msg = errnoText("replace", path, errno);
    removeFile(tmp);
    return msg;
  }
#endif
  removeLeftTemps(named, windows);
  return {};
}

Error writeFile(const std::string& path, std::string_view data) { return writeWhole(path, data, false, path); }

bool fileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fsPath(path), ec);
}

bool dirExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_directory(fsPath(path), ec);
}

Error removeFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(fsPath(path), ec);
  return ec ? "remove " + path + ": " + ec.message() : Error();
}

Error makeDirs(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(fsPath(path), ec);
  if (ec && !dirExists(path)) return "mkdir " + path + ": " + ec.message();
  return {};
}

}  // namespace kel

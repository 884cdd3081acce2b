// For Windows tests: APPDATA pointed at a fresh folder of the temporary folder for one test
// (the error log and the settings file go there), put back afterwards.
#pragma once
#include <string>

#include "model/fsio.h"
#include "model/text.h"
#include "win/win32_win.h"

namespace kel {

inline std::string envW(const wchar_t* name) {
  wchar_t buf[1024];
  DWORD n = GetEnvironmentVariableW(name, buf, 1024);
  return n && n < 1024 ? fromW(std::wstring_view(buf, n)) : std::string();
}

struct AppDataScope {
  std::string saved = envW(L"APPDATA");
  std::string root;
  explicit AppDataScope(const std::string& name) {
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    root = joinPath(fromW(tmp), "kel-test-" + name + "-" + std::to_string(GetCurrentProcessId()));
    makeDirs(root);
    SetEnvironmentVariableW(L"APPDATA", widen(root).c_str());
    removeFile(log());
  }
  ~AppDataScope() {
    SetEnvironmentVariableW(L"APPDATA", saved.empty() ? nullptr : widen(saved).c_str());
  }
  AppDataScope(const AppDataScope&) = delete;
  AppDataScope& operator=(const AppDataScope&) = delete;
  // appDataDir() while the scope lives, and the error log in it
  std::string dir() const { return joinPath(joinPath(root, "Vintrel"), "Kelmora"); }
  std::string log() const { return joinPath(dir(), "error.log"); }
};

}  // namespace kel

// For Windows tests: records the message boxes, file dialogs and opened files that the code
// under test asks for, instead of showing or starting anything. Make one per test (it puts
// the previous seams back when it goes).
//
//   ModalRecorder rec;
//   rec.boxAnswer = IDYES;          // what every box answers (default IDOK / IDYES)
//   rec.dialogAnswer = "C:\\x.kmr"; // what file dialogs answer ("" cancels)
//   rec.menuAnswer = 3;             // what popup menus answer (0: none)
//   ... rec.boxes[0].text, rec.dialogs[0].filter, rec.opened[0], rec.menus[0] ...
#pragma once
#include <string>
#include <vector>

#include "model/text.h"
#include "win/win32_win.h"

namespace kel {

struct ModalRecorder {
  struct Box {
    HWND owner;
    std::string text, caption;
    UINT flags;
  };
  struct Dialog {
    bool save;
    HWND owner;
    std::string title, initialName, initialDir, defExt;
    std::u16string filter;  // with its NULs, up to the empty pair
    DWORD flags, filterIndex, maxFile, structSize;
  };
  std::vector<Box> boxes;
  std::vector<Dialog> dialogs;
  std::vector<std::string> opened;
  std::vector<Menu> menus;
  std::vector<POINT> menuAt;
  int menuAnswer = 0;  // the id every popup menu answers (0: none)
  int boxAnswer = 0;  // 0: IDYES for yes/no boxes, else IDOK
  std::string dialogAnswer;

  ModalRecorder() : saved_(seams()) {
    Seams& s = seams();
    s.msgBox = [this](HWND owner, const std::string& text, const std::string& caption, UINT flags) {
      boxes.push_back(Box{owner, text, caption, flags});
      if (boxAnswer) return boxAnswer;
      return (flags & 0xF) == MB_YESNO ? IDYES : IDOK;
    };
    s.fileDialog = [this](bool save, OPENFILENAMEW& ofn) {
      Dialog d{save, ofn.hwndOwner, str(ofn.lpstrTitle), str(ofn.lpstrFile), str(ofn.lpstrInitialDir),
               str(ofn.lpstrDefExt), filterOf(ofn.lpstrFilter), ofn.Flags, ofn.nFilterIndex,
               ofn.nMaxFile, ofn.lStructSize};
      dialogs.push_back(d);
      if (dialogAnswer.empty()) return false;
      std::u16string a = utf8ToUtf16(dialogAnswer);
      if (a.size() + 1 > ofn.nMaxFile) return false;
      for (size_t i = 0; i < a.size(); ++i) ofn.lpstrFile[i] = wchar_t(a[i]);
      ofn.lpstrFile[a.size()] = 0;
      return true;
    };
    s.shellOpen = [this](const std::string& target) { opened.push_back(target); };
    s.popupMenu = [this](const Menu& m, POINT at) {
      menus.push_back(m);
      menuAt.push_back(at);
      return menuAnswer;
    };
  }
  ~ModalRecorder() { seams() = saved_; }
  ModalRecorder(const ModalRecorder&) = delete;
  ModalRecorder& operator=(const ModalRecorder&) = delete;

 private:
  static std::string str(const wchar_t* s) { return s ? fromW(s) : std::string(); }
  static std::u16string filterOf(const wchar_t* f) {
    std::u16string out;
    if (!f) return out;
    for (size_t i = 0;; ++i) {
      out += char16_t(f[i]);
      if (f[i] == 0 && i > 0 && f[i - 1] == 0) break;
    }
    return out;
  }
  Seams saved_;
};

}  // namespace kel

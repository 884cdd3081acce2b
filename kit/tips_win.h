// Tooltips with the whole text of what is shown short: a painted text that ends with "…", and a
// button that shows only its icon. One tooltip window serves each window that has them.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kit/gfx.h"
#include "win/win32_win.h"

namespace kel {

// The tooltip of a child window (a button without its text); an empty text removes it.
void setWindowTip(HWND ctl, std::string_view text);

// The tooltips of the painted texts of one page or control on its window. A paint calls
// begin, put for every text it cut, then end, which drops the tips not put again.
class TextTips {
 public:
  explicit TextTips(int slots = 64);
  TextTips(const TextTips&) = delete;
  TextTips& operator=(const TextTips&) = delete;
  ~TextTips();

  void begin();
  // The tip of slot (0 .. slots − 1) over box of owner; an empty text removes it.
  void put(HWND owner, int slot, const Area& box, std::string_view text);
  void end();
  // The tip of the next slot of this paint, counted down from the last (the slots above the
  // ones a page numbers itself): the paint's order keeps each text on its slot.
  void putNext(HWND owner, const Area& box, std::string_view text);
  // Removes every tip (the page is hidden).
  void clear();

  // What is registered now: slot → (box, text).
  struct Tip {
    Area box;
    std::string text;
    bool used = false;
  };
  const std::map<int, Tip>& tips() const { return tips_; }
  HWND owner() const { return owner_; }
  // The tooltip key of a slot, for tipTextOf.
  uintptr_t key(int slot) const { return base_ + uintptr_t(slot); }

 private:
  void drop(int slot);
  HWND owner_ = nullptr;
  uintptr_t base_ = 0;
  int slots_ = 0;
  int next_ = 0;
  std::map<int, Tip> tips_;
};

// textL, textC or textR (align DT_LEFT, DT_CENTER, DT_RIGHT) in b, and textWrapFit in b: a
// text they cut gets its whole text as the next tip of tips on owner. True when it was cut.
bool tipLine(TextTips& tips, HWND owner, HDC hdc, std::string_view s, const Area& b, HFONT font, uint32_t c,
             UINT align = DT_LEFT);
bool tipWrap(TextTips& tips, HWND owner, HDC hdc, std::string_view s, const Area& b, HFONT font, uint32_t c);

// The painted-text tips of owner's tooltip window: the box and the text of each. For tests.
struct ShownTip {
  Area box;
  std::string text;
};
std::vector<ShownTip> paintedTipsOf(HWND owner);

// The text of the tooltip that owner's tooltip window has under the key (the child window's
// handle, or a painted text's key); "" when there is none. For tests.
std::string tipTextOf(HWND owner, uintptr_t key);

}  // namespace kel

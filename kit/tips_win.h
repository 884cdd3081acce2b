// Tooltips with the whole text of what is shown short: a painted text that ends with "…", and a
// button that shows only its icon. One tooltip window serves each window that has them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kit/gfx.h"
#include "win/win32_win.h"

namespace kel {

// The tooltip of a child window (a button without its text); an empty text removes it.
void setWindowTip(HWND ctl, std::string_view text);

// The tooltip of ctl, a child held by owner's tooltip window, which owner's window procedure
// feeds with the mouse (relayTipMouse): no subclass of ctl, whose every message would cost a
// round trip to the window server. An empty text removes it.
void setRelayedTip(HWND owner, HWND ctl, std::string_view text);

// Hands a mouse message that window over (owner or one of its children) got on to owner's
// tooltip window, if owner has one. The window procedures of the windows with painted tips call
// it with their mouse messages.
void relayTipMouse(HWND owner, HWND over, UINT msg, WPARAM wp, LPARAM lp);

// The tooltips of the painted texts of one page or control on its window. A paint calls begin,
// put for every text it cut, in the order it paints them, then end, which drops the tips not put
// again. A tip the same as in the last paint costs no call to the tooltip; one that changed is
// updated in place. The tips are fed the mouse by the owner's window procedure (relayTipMouse).
class TextTips {
 public:
  TextTips() = default;
  TextTips(const TextTips&) = delete;
  TextTips& operator=(const TextTips&) = delete;
  ~TextTips();

  void begin();
  // The next tip of this paint: box of owner shows text.
  void put(HWND owner, const Area& box, std::string_view text);
  void end();
  // Removes every tip (the page is hidden).
  void clear();

  // What is registered now, in the order of the last paint.
  struct Tip {
    Area box;
    std::string text;
    uintptr_t key = 0;  // the tooltip's key, for tipTextOf
  };
  const std::vector<Tip>& tips() const { return tips_; }
  HWND owner() const { return owner_; }

 private:
  HWND owner_ = nullptr;
  size_t next_ = 0;
  std::vector<Tip> tips_;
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

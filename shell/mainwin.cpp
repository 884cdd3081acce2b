/*
 * Works out the main window's size and placement, its minimum drag size, the page rectangle below
 * the bands, and how key and WM_COMMAND messages are routed. It does this from plain numbers, with
 * no window involved.
 */
#include "shell/mainwin.h"

#include <algorithm>
#include <string_view>

#include "model/text.h"

namespace kel {

WinPlacement mainPlacement(int screenW, int screenH, int dpi) {
  WinPlacement p;
  // The 64-bit product keeps a large screen size from overflowing. A 1920-pixel width gives 1824
  // before the scaled cap.
  p.w = static_cast<int>(std::min<int64_t>(int64_t(screenW) * 95 / 100, scaled(1280, dpi)));
  p.h = static_cast<int>(std::min<int64_t>(int64_t(screenH) * 90 / 100, scaled(800, dpi)));
  // Whether to maximise is decided from the size before it is raised to the minimum.
  p.maximise = p.w < scaled(1200, dpi) || p.h < scaled(720, dpi);
  // the window can be no smaller than its minimum size, so it is centred with that size
  MinSize m = minTrackSize(screenW, screenH, dpi);
  p.w = std::max(p.w, m.w);
  p.h = std::max(p.h, m.h);
  p.x = std::max(0, (screenW - p.w) / 2);
  // The top sits at a third of the height left over. For example, screenH 1080 with h 800 gives y
  // = 93.
  p.y = std::max(0, (screenH - p.h) / 3);
  return p;
}

MinSize minTrackSize(int screenW, int screenH, int dpi) {
  // Each limit is also kept below the screen minus a small scaled margin, so a small screen lowers
  // the minimum.
  return {std::min(screenW - scaled(10, dpi), scaled(1120, dpi)), std::min(screenH - scaled(50, dpi), scaled(660, dpi))};
}

Area contentRect(int clientW, int clientH, int cur, int dpi) {
  int y = HeadH(dpi) + TabH(dpi);
  if (isSchool(cur)) y += SegH(dpi);
  return {0, y, clientW, clientH - y};
}

LoopKey loopKey(uint32_t msg, uintptr_t wParam, bool ctrlHeld) {
  if (msg != kWmKeyDown || !ctrlHeld) return LoopKey::Pass;
  if (wParam == 0x4F) return LoopKey::Open;
  if (wParam == 0x53) return LoopKey::Save;
  return LoopKey::Pass;
}

CommandRoute routeCommand(uintptr_t wParam) {
  CommandRoute r;
  // The low word of wParam is the command id and the high word is the notification code.
  r.id = static_cast<int>(wParam & 0xFFFF);
  r.code = static_cast<int>((wParam >> 16) & 0xFFFF);
  if (r.id == 2) {
    r.drop = true;
  } else if (r.id == 1) {
    r.focused = true;
    r.code = 0;
  }
  return r;
}

bool isProjectArg(std::string_view arg) { return endsWith(toLower(arg), ".kmr"); }

}  // namespace kel

// Toolbar buttons laid out by fitToolbar: their widths in, their places and looks out.
#pragma once
#include "kit/controls_win.h"
#include "kit/toolbar.h"

namespace kel {

// The button's widths for fitToolbar; extra widens it with or without its text.
ToolBtn toolBtn(const Button& b, int gap, int drop, int extra = 0);
// Moves the button to its place and shows its text or its icon alone.
void placeTool(Button& b, const ToolPlace& p);

}  // namespace kel

// The About page: a title card with the logo tile and the version, and a card with the
// developer's contact rows (two of them links) and the timeline of recent versions.
#pragma once
#include "kit/tips_win.h"
#include "pages/about/about.h"
#include "shell/page_win.h"

namespace kel {

struct AboutPage : base, AboutGeom {
  TextTips tips;  // the whole texts of the painted ones that were cut

  bool Command(int, int, HWND) override { return false; }
  void Create(HWND) override {}
  void Refresh() override {}
  void Layout(int px, int py, int pw, int ph) override;
  void Paint(HDC hdc) override;
  // The e-mail row opens a new message, the site row the web site.
  bool Click(int px, int py) override;
  bool Hand(int px, int py) override;
  void Show(bool on) override {
    base::Show(on);
    if (!on) tips.clear();
  }
  void paintHistory(HDC hdc, int px, int py, int pw, int ph);
};

}  // namespace kel

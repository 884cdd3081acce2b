#include "pages/picture/picture_win.h"

#include <array>
#include <memory>

#include "kit/gfx_win.h"
#include "model/fsio.h"
#include "shell/app_win.h"
#include "shell/names.h"
#include "win/safe_win.h"

namespace kel {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

HFONT fontPx(int px, int weight) {
  return ::CreateFontW(-px, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Segoe UI");
}

void replayPicture(HDC dc, const PicLayout& L) {
  // The layout never draws a shape over a text, nor a shape over a plain fill but the
  // background: plain fills first, then every shape on one GDI+ surface, then the texts.
  for (const PicOp& o : L.ops)
    if (o.kind == PicOp::Fill) fillRect(dc, o.box.x, o.box.y, o.box.w, o.box.h, o.color);
  withG(dc, [&](GpGraphics* g) {
    for (const PicOp& o : L.ops) {
      const Area& b = o.box;
      if (o.kind == PicOp::Fill || o.kind == PicOp::Text || b.w <= 0 || b.h <= 0) continue;
      GpBrush* br = nullptr;
      if (o.kind == PicOp::Gradient) {
        GpPointF a{float(b.x - 1), float(b.y)}, z{float(b.x + b.w + 1), float(b.y)};
        GpLineGradient* lg = nullptr;
        GdipCreateLineBrush(&a, &z, argb(o.color), argb(o.color2), WrapModeTile, &lg);
        br = lg;
      } else {
        GpSolidFill* sf = nullptr;
        GdipCreateSolidFill(argb(o.color), &sf);
        br = sf;
      }
      if (!br) continue;
      if (o.kind == PicOp::Disc) {
        GdipFillEllipse(g, br, float(b.x), float(b.y), float(b.w), float(b.h));
      } else if (GpPath* p = roundPath(b.x, b.y, b.w, b.h, o.radius)) {
        GdipFillPath(g, br, p);
        GdipDeletePath(p);
      }
      GdipDeleteBrush(br);
    }
  });
  std::array<HFONT, 7> fonts{};
  for (size_t i = 0; i < fonts.size(); i++) {
    PicFontDef f = picFontDef(PicFont(i));
    fonts[i] = fontPx(f.px, f.weight);
  }
  for (const PicOp& o : L.ops) {
    if (o.kind != PicOp::Text) continue;
    const Area& b = o.box;
    HFONT f = fonts[size_t(o.font)];
    if (o.align == PicOp::Centre) textC(dc, o.text, b.x, b.y, b.w, b.h, f, o.color);
    else if (o.align == PicOp::Right) textR(dc, o.text, b.x, b.y, b.w, b.h, f, o.color);
    else textL(dc, o.text, b.x, b.y, b.w, b.h, f, o.color);
  }
  for (HFONT f : fonts)
    if (f) ::DeleteObject(f);
}

namespace {

// The picture drawn on a 32-bit DIB (fast to draw and to encode); null when it cannot be made.
std::shared_ptr<Canvas> drawPicture(const std::string& title, const std::string& subtitle,
                                    const std::vector<PicDay>& days) {
  initGdiplus();
  PicLayout L = layoutPicture(title, subtitle, days, colAccent, colAccent2, pictureFooter());
  if (L.height <= 0) return nullptr;
  auto cv = std::make_shared<Canvas>(L.width, L.height);
  if (!cv->dc() || !cv->bitmap()) return nullptr;
  replayPicture(cv->dc(), L);
  ::GdiFlush();
  return cv;
}

// A copy compatible with the screen, as the clipboard takes it.
HBITMAP screenCopy(const Canvas& cv) {
  HDC screen = ::GetDC(nullptr);
  if (!screen) return nullptr;
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, cv.width(), cv.height());
  HDC mem = bmp ? ::CreateCompatibleDC(screen) : nullptr;
  ::ReleaseDC(nullptr, screen);
  if (!mem) {
    if (bmp) ::DeleteObject(bmp);
    return nullptr;
  }
  HGDIOBJ old = ::SelectObject(mem, bmp);
  bool ok = ::BitBlt(mem, 0, 0, cv.width(), cv.height(), cv.dc(), 0, 0, SRCCOPY) != FALSE;
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  if (!ok) {
    ::DeleteObject(bmp);
    return nullptr;
  }
  return bmp;
}

}  // namespace

PicBitmap renderPicture(const std::string& title, const std::string& subtitle, const std::vector<PicDay>& days) {
  PicBitmap out;
  std::shared_ptr<Canvas> cv = drawPicture(title, subtitle, days);
  if (!cv) return out;
  out.bmp = screenCopy(*cv);
  if (out.bmp) {
    out.w = cv->width();
    out.h = cv->height();
  }
  return out;
}

namespace {

// The picture last offered on the clipboard. The clipboard gets a bitmap of it only when
// someone pastes it, or when the program ends (WM_RENDERALLFORMATS, as its window goes).
std::shared_ptr<Canvas>& offered() {
  static std::shared_ptr<Canvas> cv;
  return cv;
}

void renderOffered() {
  if (!offered()) return;
  HBITMAP bmp = screenCopy(*offered());
  if (bmp && !::SetClipboardData(CF_BITMAP, bmp)) ::DeleteObject(bmp);  // else the clipboard owns it
}

// Programs that watch the clipboard open it too, for a moment each: the picture waits for
// them, within two seconds, and meanwhile renders itself for one that pastes it.
bool openClipboardWaiting(HWND owner) {
  for (int i = 0; i < 200; i++) {
    if (::OpenClipboard(owner)) return true;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
    MSG m;
    ::PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // serves WM_RENDERFORMAT
  }
  return false;
}

LRESULT clipProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_RENDERFORMAT:
      if (wp == CF_BITMAP) renderOffered();
      return 0;
    case WM_RENDERALLFORMATS:
      // the window goes: rendered now, or the picture goes with it
      if (offered() && openClipboardWaiting(hwnd)) {
        if (::GetClipboardOwner() == hwnd) renderOffered();
        ::CloseClipboard();
      }
      return 0;
    case WM_DESTROYCLIPBOARD:
      offered().reset();
      return 0;
    default:
      return ::DefWindowProcW(hwnd, msg, wp, lp);
  }
}

// The clipboard's owner: a hidden window owned by the main window, so that it goes with it.
HWND clipOwner() {
  static HWND w = nullptr;
  if (w && ::IsWindow(w)) return w;
  static bool registered = false;
  if (!registered) {
    regClass<clipProc>(L"KelPictureClip", 0);
    registered = true;
  }
  w = ::CreateWindowExW(0, L"KelPictureClip", L"", WS_POPUP, 0, 0, 0, 0, mainWnd, nullptr, hInst, nullptr);
  return w;
}

// Offers the picture as a bitmap, drawn on demand.
bool offerToClipboard(const std::shared_ptr<Canvas>& cv) {
  HWND owner = clipOwner();
  if (!owner || !openClipboardWaiting(owner)) return false;
  ::EmptyClipboard();  // the picture offered before goes (WM_DESTROYCLIPBOARD)
  offered() = cv;
  ::SetClipboardData(CF_BITMAP, nullptr);
  bool ok = ::IsClipboardFormatAvailable(CF_BITMAP) != FALSE;
  ::CloseClipboard();
  if (!ok) offered().reset();
  return ok;
}

}  // namespace

PictureResult savePicture(const std::string& name, const std::string& title, const std::string& subtitle,
                          const std::vector<PicDay>& days) {
  return pictureOrNoMemory([&] {
    std::shared_ptr<Canvas> cv = drawPicture(title, subtitle, days);
    if (!cv) return pictureResult(false, "", false, false);
    std::string dir = joinPath(app.workDir(), "Картинки");
    makeDirs(dir);
    std::string path = joinPath(dir, safeName(name) + ".png");
    bool copied = offerToClipboard(cv);
    if (copied) {
      // the picture can be pasted already: its status shows before the file is written
      app.setStatus(pictureOutcome(pictureResult(true, path, true, true)).text);
      if (mainWnd) ::UpdateWindow(mainWnd);
    }
    bool saved = cv->savePng(path);
    return pictureResult(true, path, saved, copied);
  });
}

void pictureDone(const PictureResult& r) {
  PictureOutcome o = pictureOutcome(r);
  if (o.box) {
    MsgBox(o.text, mbError);
    return;
  }
  app.setStatus(o.text);
  if (o.open && mayOpenFile(r.path, ".png")) ShellOpen(r.path);
}

void weekPictureFor(int32_t id, bool teacher) {
  pictureDone(pictureOrNoMemory([&] {
    WeekPic w = WeekPicture(*app.proj, id, teacher);
    return savePicture("Расписание " + w.Title, w.Title, weekSubtitle(*app.proj), w.Days);
  }));
}

bool pictureCmd(int id, const PictureIds& ids) {
  PictureTarget t = pictureTarget(id, ids);
  if (!t.handled) return false;
  weekPictureFor(t.id, t.teacher);
  return true;
}

}  // namespace kel

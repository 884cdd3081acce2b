// kel_clip_read: another process's look at the clipboard, for the picture's end-to-end test.
//   kel_clip_read empty      empties the clipboard
//   kel_clip_read busy MS    for MS milliseconds opens the clipboard again and again and holds
//                            it a few milliseconds each time, as a program that watches it does
//   kel_clip_read OUT.bmp    writes the clipboard's device-independent bitmap as a BMP file and
//                            prints "width height"; exit 1 when the clipboard holds none
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

// Another process may hold the clipboard for a moment: wait for it, within two seconds.
bool openClipboard() {
  for (int i = 0; i < 200; i++) {
    if (::OpenClipboard(nullptr)) return true;
    ::Sleep(10);
  }
  return false;
}

int writeDib(const wchar_t* out) {
  if (!openClipboard()) return 2;
  int rc = 1;
  HANDLE h = ::GetClipboardData(CF_DIB);
  const auto* bi = h ? static_cast<const BITMAPINFOHEADER*>(::GlobalLock(h)) : nullptr;
  if (bi) {
    SIZE_T size = ::GlobalSize(h);
    DWORD colors = bi->biCompression == BI_BITFIELDS ? 3 : (bi->biBitCount <= 8 ? (bi->biClrUsed ? bi->biClrUsed : 1u << bi->biBitCount) : bi->biClrUsed);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfSize = DWORD(sizeof fh + size);
    fh.bfOffBits = DWORD(sizeof fh + bi->biSize + colors * sizeof(RGBQUAD));
    if (FILE* f = _wfopen(out, L"wb")) {
      bool ok = std::fwrite(&fh, sizeof fh, 1, f) == 1 && std::fwrite(bi, 1, size, f) == size;
      ok = std::fclose(f) == 0 && ok;
      if (ok) {
        std::printf("%ld %ld\n", long(bi->biWidth), long(bi->biHeight < 0 ? -bi->biHeight : bi->biHeight));
        rc = 0;
      }
    }
    ::GlobalUnlock(h);
  }
  ::CloseClipboard();
  return rc;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc == 3 && std::wcscmp(argv[1], L"busy") == 0) {
    DWORD end = ::GetTickCount() + DWORD(std::wcstol(argv[2], nullptr, 10));
    while (LONG(::GetTickCount() - end) < 0) {
      if (::OpenClipboard(nullptr)) {
        ::Sleep(4);
        ::CloseClipboard();
      }
      ::Sleep(1);
    }
    return 0;
  }
  if (argc != 2) return 3;
  if (std::wcscmp(argv[1], L"empty") == 0) {
    if (!openClipboard()) return 2;
    bool ok = ::EmptyClipboard() != FALSE;
    ::CloseClipboard();
    return ok ? 0 : 1;
  }
  return writeDib(argv[1]);
}

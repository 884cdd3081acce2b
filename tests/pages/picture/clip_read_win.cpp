// kel_clip_read: another process's look at the clipboard, for the picture's end-to-end test.
//   kel_clip_read empty      empties the clipboard
//   kel_clip_read busy MS    prints "busy", then for MS milliseconds opens the clipboard again
//                            and again and holds it a few milliseconds each time, as a program
//                            that watches it does
//   kel_clip_read after OUT.bmp   waits for the running Kelmora to end (up to a minute; it
//                            prints "ready" once it watches), then reads as below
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
    HANDLE busy = ::CreateMutexW(nullptr, TRUE, L"kel_clip_busy");  // held while it looks
    std::printf("busy\n");
    std::fflush(stdout);
    DWORD end = ::GetTickCount() + DWORD(std::wcstol(argv[2], nullptr, 10));
    while (LONG(::GetTickCount() - end) < 0) {
      if (::OpenClipboard(nullptr)) {
        ::Sleep(4);
        ::CloseClipboard();
      }
      ::Sleep(1);
    }
    if (busy) ::CloseHandle(busy);
    return 0;
  }
  if (argc == 3 && std::wcscmp(argv[1], L"after") == 0) {
    HWND w = ::FindWindowW(L"KelmoraMain", nullptr);
    DWORD pid = 0;
    if (w) ::GetWindowThreadProcessId(w, &pid);
    HANDLE h = pid ? ::OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
    if (!h) return 4;
    std::printf("ready\n");
    std::fflush(stdout);
    DWORD r = ::WaitForSingleObject(h, 60000);
    ::CloseHandle(h);
    if (r != WAIT_OBJECT_0) return 5;
    // and for the other program's look to end
    if (HANDLE busy = ::OpenMutexW(SYNCHRONIZE, FALSE, L"kel_clip_busy")) {
      ::WaitForSingleObject(busy, 60000);
      ::CloseHandle(busy);
    }
    return writeDib(argv[2]);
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

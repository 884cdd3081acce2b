// kel_clip_read: another process's look at the clipboard, for the picture's end-to-end test.
//   kel_clip_read empty      empties the clipboard
//   kel_clip_read exit OUT.bmp   a program that holds the clipboard while the running Kelmora
//                            closes and pastes the moment it has ended: it opens the clipboard
//                            and prints "ready"; once Kelmora's main window has left the screen
//                            it keeps the clipboard until the window that owns the clipboard
//                            answers a message (as it goes, it does so only while it waits for
//                            the clipboard) or is gone; then it waits for Kelmora's process to
//                            end (up to a minute) and reads as below at once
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
  if (argc == 3 && std::wcscmp(argv[1], L"exit") == 0) {
    HWND w = ::FindWindowW(L"KelmoraMain", nullptr);
    DWORD pid = 0;
    if (w) ::GetWindowThreadProcessId(w, &pid);
    HANDLE h = pid ? ::OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
    if (!h) return 4;
    if (!openClipboard()) return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    // the window that renders the picture for the clipboard as it goes
    HWND owner = ::GetClipboardOwner();
    DWORD end = ::GetTickCount() + 60000;
    while (::IsWindow(owner) && ::WaitForSingleObject(h, 0) != WAIT_OBJECT_0 && LONG(::GetTickCount() - end) < 0) {
      if (::IsWindowVisible(w)) {
        ::WaitForSingleObject(h, 5);
        continue;
      }
      DWORD_PTR answer = 0;
      if (::SendMessageTimeoutW(owner, WM_NULL, 0, 0, SMTO_NORMAL, 50, &answer)) break;
    }
    ::CloseClipboard();
    DWORD r = ::WaitForSingleObject(h, 60000);
    ::CloseHandle(h);
    if (r != WAIT_OBJECT_0) return 5;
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

// The chat pictures on Windows: the display list drawn onto a screen-compatible bitmap, saved
// as PNG under the work folder's «Картинки», put on the clipboard, and reported.
#pragma once
#include <string>
#include <vector>

#include "pages/picture/picture.h"
#include "win/win32_win.h"

namespace kel {

// A "Segoe UI" font of px pixels character height, ClearType.
HFONT fontPx(int px, int weight);

struct PicBitmap {
  HBITMAP bmp = nullptr;  // null when it could not be made; the caller owns it
  int w = 0, h = 0;
};
// Draws the list with the theme's accents; footer with today's date.
PicBitmap renderPicture(const std::string& title, const std::string& subtitle, const std::vector<PicDay>& days);
// Replays a layout into dc (fonts made for the call and deleted after).
void replayPicture(HDC dc, const PicLayout& layout);

// Draws, offers the picture on the clipboard (a bitmap is made when it is pasted), shows the
// status of a copied picture at once, then saves it to «Картинки»\safeName(name).png. Running
// out of memory fails the picture (pictureOrNoMemory); so does a caller making its days.
PictureResult savePicture(const std::string& name, const std::string& title, const std::string& subtitle,
                          const std::vector<PicDay>& days);
// An error box, or the status and the saved file opened.
void pictureDone(const PictureResult& r);
// The week picture of one class or teacher, saved, copied and reported.
void weekPictureFor(int32_t id, bool teacher);
// A picture id of pictureMenu: makes that picture; false for any other id.
bool pictureCmd(int id, const PictureIds& ids);

}  // namespace kel

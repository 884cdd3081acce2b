// The About page apart from its drawing: its card geometry, the rows and the version timeline,
// the two links and their hit test.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "shell/header.h"
#include "shell/mainwin.h"

namespace kel {

// Build settings: the contact address and the web site's domain.
extern const char* const contactMail;
extern const char* const siteURL;

struct VersionEntry {
  const char* version;
  const char* summary;
};
extern const std::array<VersionEntry, 3> versionHistory;

extern const char* const kAboutTagline;      // "составление школьного расписания"
extern const char* const kAboutVersionLine;  // "Версия X.Y.Z  ·  от DD.MM.YYYY" (the build's)

// What the two links open: always these fixed addresses.
std::string mailLink();
std::string siteLink();

// The page's own fields (the rest of the page lives with its window).
struct AboutGeom {
  int lx = 0, lw = 0;  // the left card
  int rx = 0, rw = 0;  // the right card
  int cy = 0, ch = 0;  // top and height of both
  int mailY = 0;       // top of the e-mail row, set by each paint
  int linkY = 0;       // top of the web-site row, set by each paint

  void layout(int x, int y, int w, int h, int dpi);
  // 1 the e-mail link, 2 the web site, 0 nothing.
  int hit(int x, int y, int dpi) const;
};

struct AboutRow {
  const char* label;
  std::string value;
  bool link;
  Area labelBox, valueBox;
};

struct HistoryEntry {
  Area dot;          // the filled circle's square
  bool ring = false; // every entry but the first: a white inner circle in
  Area ringHole;
  Area label;        // "v" + version, centred; the first entry's box is filled
  std::string labelText;
  Area summary;      // word-wrapped, with ellipsis
};

struct HistoryLayout {
  bool shown = false;  // false when the area is lower than S(120)
  Area divider;
  int iconX = 0, iconY = 0, iconSize = 0;
  Area heading;  // "Главное в версиях"
  int step = 0;
  Area line;     // from the first dot's centre to the last's
  std::vector<HistoryEntry> entries;
};
// bold: the width of a text in the bold font (for the version labels).
HistoryLayout historyLayout(int x, int y, int w, int h, const Measure& bold, int dpi);

struct AboutPaint {
  Area leftCard, rightCard;
  Area tile;  // the logo tile, radius tile.w × 24 / 100
  int iconX = 0, iconY = 0, iconSize = 0;
  Area name, tagline, version;
  int titleY = 0;  // the right card's title row top (cardTitle at cy + S(4))
  std::vector<AboutRow> rows;
  Area history;  // the timeline's area
};
AboutPaint aboutPaint(const AboutGeom& g, int dpi);
// What a paint records: the tops of the two link rows.
void notePaint(AboutGeom& g, const AboutPaint& p);

}  // namespace kel

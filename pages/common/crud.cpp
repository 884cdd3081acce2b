/*
 * Platform-free helpers for the list-and-form pages. They split several names typed into one
 * field, build and apply the search filter, and word the new-record caption. CrudGeom::layout
 * computes both cards and every control box from a CrudShape. Its form callback runs once, or
 * twice when the form card scrolls, and each run overwrites the positions of the hint, grid and
 * panel.
 */
#include "pages/common/crud.h"

#include <algorithm>

#include "model/text.h"

namespace kel {

// Two passes: punctuation separators first, then, with blanks set, white space within each piece.
// "7А, 7Б;\n" gives ["7А","7Б"]; "a b, c" with blanks gives ["a","b","c"].
std::vector<std::string> splitNames(std::string_view text, bool blanks) {
  std::vector<std::string> out;
  auto cut = [&](size_t from, size_t to) {
    std::string_view piece = trimSpace(text.substr(from, to - from));
    if (!piece.empty()) out.emplace_back(piece);
  };
  size_t start = 0;
  for (size_t i = 0; i < text.size(); i++) {
    char c = text[i];
    if (c == '\n' || c == ',' || c == ';') {
      cut(start, i);
      start = i + 1;
    }
  }
  // The tail after the last separator; a trailing separator leaves an empty piece, which is
  // dropped.
  cut(start, text.size());
  if (!blanks) return out;
  // blanks, and any other white space, separate too
  std::vector<std::string> words;
  for (const std::string& s : out)
    for (std::string& w : splitFields(s)) words.push_back(std::move(w));
  return words;
}

// The key is lower-cased once here, so rowMatches only lowers the row.
std::string searchKey(std::string_view typed) { return toLower(trimSpace(typed)); }

bool rowMatches(const std::vector<std::string>& texts, const std::string& key) {
  if (key.empty()) return true;
  std::string all;
  for (size_t i = 0; i < texts.size(); i++) {
    // The blank joins the columns, so a key can span two of them: "7 а" matches the columns "7"
    // and "А".
    if (i) all += ' ';
    all += texts[i];
  }
  return toLower(all).find(key) != std::string::npos;
}

std::string newRecordCaption(std::string_view noun) {
  // A byte-wise suffix test on the UTF-8 "а".
  return (endsWith(noun, "а") ? "Новая " : "Новый ") + std::string(noun);
}

// S(2)+S(18) for the border and the header row, then S(22) for each of at most 6 days.
int CrudGeom::gridHeight(int days) { return S(2) + S(18) + S(22) * std::clamp(days, 0, 6); }

void CrudGeom::layout(int x, int y, int w, int h, const CrudShape& s) {
  fw = S(370);
  fx = x + w - S(10) - fw;
  fy = y + S(10);
  fh = h - 2 * S(10);
  lx = x + S(10);
  ly = y + S(10);
  lw = w - fw - 3 * S(10);
  lh = h - 2 * S(10);

  newBtn = {lx + lw - S(10) - s.newW, ly + S(8), s.newW, S(30)};
  // A quarter of the list width, kept within S(100) to S(200), placed left of the new-record
  // button.
  sw = std::clamp(lw / 4, S(100), S(200));
  sx = lx + lw - s.newW - 2 * S(10) - sw;
  sy = ly + S(8);
  int eh = s.fontH + S(2);
  // The edit is centred vertically in the S(30) box, leaving S(28) on the left for the search
  // icon.
  searchEdit = {sx + S(28), sy + (S(30) - eh) / 2, std::max(sw - S(36), 0), eh};

  list = {lx + S(8), ly + S(46), lw - S(16), lh - S(46) - (s.summary ? S(34) : S(8))};

  // The buttons' row: S(30) high, S(12) above the card's bottom.
  int rowTop = fy + fh - S(12) - S(30);
  body = {fx, fy + S(40), fw, std::max(rowTop - S(8) - (fy + S(40)), 0)};
  // the form's column from top; the bottom of its last part
  auto place = [&](int top) {
    int b = s.form ? s.form(fx + S(14), top, fw - S(28)) : top;
    hintY = b - S(4);
    // The hint gets at least S(34), more when its wrapped text needs it.
    hintH = s.hint ? std::max(S(34), s.hintH) : 0;
    b += hintH;
    if (s.grid) {
      availY = b;
      availH = std::max(S(34), s.captionH);
      int gh = gridHeight(s.days);
      grid = {fx + S(14), b + availH + S(2), fw - S(28), gh};
      b += gh + availH + S(2) + S(10);
    } else {
      availY = availH = 0;
      grid = {};
    }
    extraY = b;
    // With a panel, its least height plus S(4) below it; without one, the grid's trailing S(10)
    // gap is not counted.
    return s.extraH > 0 ? b + s.extraH + S(4) : (s.grid ? b - S(10) : b);
  };
  int bottom = place(fy + S(44));
  // Not scrolling: the panel stretches down to S(12) above the buttons and is drawn only if that
  // leaves its least height.
  extraBot = rowTop - S(12);
  extraOK = extraBot >= extraY + s.extraH;
  content = body.h;
  offset = 0;
  // Scrolling: with body.h=400 and content 520, the offset is clamped to 0..120 and place reruns
  // with every top moved up by it; the panel then gets exactly its least height.
  if (s.scroll && bottom > body.y + body.h) {
    content = bottom - body.y;
    offset = std::clamp(s.offset, 0, content - body.h);
    place(fy + S(44) - offset);
    extraBot = extraY + s.extraH;
    extraOK = s.extraH > 0;
  }

  mainBtn = {fx + S(14), rowTop, s.mainW + S(20), S(30)};
  // The delete button is right-aligned to the form column.
  delBtn = {fx + S(14) + (fw - S(28)) - s.delW, rowTop, s.delW, S(30)};
}

}  // namespace kel

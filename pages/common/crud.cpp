#include "pages/common/crud.h"

#include <algorithm>

#include "model/text.h"

namespace kel {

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
  cut(start, text.size());
  if (!blanks) return out;
  // blanks, and any other white space, separate too
  std::vector<std::string> words;
  for (const std::string& s : out)
    for (std::string& w : splitFields(s)) words.push_back(std::move(w));
  return words;
}

std::string searchKey(std::string_view typed) { return toLower(trimSpace(typed)); }

bool rowMatches(const std::vector<std::string>& texts, const std::string& key) {
  if (key.empty()) return true;
  std::string all;
  for (size_t i = 0; i < texts.size(); i++) {
    if (i) all += ' ';
    all += texts[i];
  }
  return toLower(all).find(key) != std::string::npos;
}

std::string newRecordCaption(std::string_view noun) {
  return (endsWith(noun, "а") ? "Новая " : "Новый ") + std::string(noun);
}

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
  sw = std::clamp(lw / 4, S(100), S(200));
  sx = lx + lw - s.newW - 2 * S(10) - sw;
  sy = ly + S(8);
  int eh = s.fontH + S(2);
  searchEdit = {sx + S(28), sy + (S(30) - eh) / 2, std::max(sw - S(36), 0), eh};

  list = {lx + S(8), ly + S(46), lw - S(16), lh - S(46) - (s.summary ? S(34) : S(8))};

  int b = s.form ? s.form(fx + S(14), fy + S(44), fw - S(28)) : fy + S(44);
  hintY = b - S(4);
  if (s.hint) b += S(34);
  if (s.grid) {
    availY = b;
    int gh = gridHeight(s.days);
    grid = {fx + S(14), b + S(36), fw - S(28), gh};
    b += gh + S(36) + S(10);
  } else {
    availY = 0;
    grid = {};
  }
  extraY = b;
  int rowTop = fy + fh - S(12) - S(30);
  extraBot = rowTop - S(12);
  extraOK = extraBot >= extraY + s.extraH;

  mainBtn = {fx + S(14), rowTop, s.mainW + S(20), S(30)};
  delBtn = {fx + S(14) + (fw - S(28)) - s.delW, rowTop, s.delW, S(30)};
}

}  // namespace kel

// The workbook reader (ZIP container and XML parts) must refuse or read any input.
// The first byte picks the mode: even, the rest is the archive itself; odd, the rest is split
// at 0xFF bytes into the sheet, shared strings, workbook and relationships parts, which are
// packed into a fresh archive, so that the fuzzer reaches the XML readers directly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "export/importer.h"
#include "tests/export/import/zip_maker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string archive;
  if ((data[0] & 1) == 0) {
    archive = rest;
  } else {
    std::vector<std::string> parts(4);
    size_t k = 0;
    for (char c : rest) {
      if (static_cast<unsigned char>(c) == 0xFF && k + 1 < parts.size())
        k++;
      else
        parts[k] += c;
    }
    const char* names[] = {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/workbook.xml",
                           "xl/_rels/workbook.xml.rels"};
    std::vector<ztest::Entry> es;
    for (size_t i = 0; i < parts.size(); i++)
      if (!parts[i].empty()) es.push_back({names[i], parts[i], (data[0] & 2) != 0});
    archive = ztest::make(es);
  }
  kel::TableRead r = kel::readXLSXData(archive);
  if (!r.err.empty()) return 0;
  if (r.table.size() > kel::kSheetMaxRow + 1) __builtin_trap();
  for (auto& row : r.table)
    if (row.size() > kel::kSheetMaxCol + 1) __builtin_trap();
  auto p = kel::NewProject();
  p->Normalize();
  kel::ImportTable(*p, r.table);
  return 0;
}

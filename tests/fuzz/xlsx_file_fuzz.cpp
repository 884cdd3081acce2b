// The workbook reader through its file-based ZIP source: the bytes are written to a file and
// read back by path, so the positioned reads of the file source are exercised.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "export/importer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/kel_xlsx_file_fuzz_" + std::to_string(getpid()) + ".xlsx";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  kel::TableRead r = kel::readXLSX(path);
  if (!r.err.empty()) return 0;
  if (r.table.size() > kel::kSheetMaxRow + 1) __builtin_trap();
  for (auto& row : r.table)
    if (row.size() > kel::kSheetMaxCol + 1) __builtin_trap();
  // the same bytes held in memory read alike
  kel::TableRead m = kel::readXLSXData(std::string(reinterpret_cast<const char*>(data), size));
  if (m.err != r.err || m.table != r.table) __builtin_trap();
  auto p = kel::NewProject();
  p->Normalize();
  kel::ImportTable(*p, r.table);
  return 0;
}

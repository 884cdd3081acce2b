// The delimited-text reader and the import over what it reads must take any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "export/importer.h"
#include "model/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  kel::TableRead r = kel::readCSV(in);
  if (!r.err.empty()) {
    if (r.err != kel::kTableTooMuch) __builtin_trap();  // nothing else fails below the size limit
    return 0;
  }
  for (auto& row : r.table)
    for (auto& c : row)
      if (!kel::utf8Valid(c)) __builtin_trap();  // UTF-8 kept or decoded, never mixed
  auto p = kel::NewProject();
  p->Normalize();
  kel::ImportOutcome o = kel::ImportTable(*p, r.table);
  if (o.err.empty() && o.result.Errors.size() > kel::kImportErrorTexts) __builtin_trap();
  if (o.result.FaultyRows < static_cast<int32_t>(o.result.Errors.size())) __builtin_trap();
  return 0;
}

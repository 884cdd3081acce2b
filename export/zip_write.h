// A ZIP archive built in memory: every entry deflated, with no time stamp (DOS date and time
// zero), no extra field and no comment. Enough for the workbooks; no ZIP64.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/fsio.h"

namespace kel {

class ZipWriter {
 public:
  // Appends one entry holding data, raw-deflated. Names are stored as given (UTF-8).
  Error add(std::string_view name, std::string_view data);
  // Appends the central directory and hands back the archive; the writer is empty afterwards.
  struct Result {
    std::string data;
    Error err;
  };
  Result finish();

 private:
  struct Entry {
    std::string name;
    uint32_t crc = 0;
    uint32_t csize = 0;
    uint32_t usize = 0;
    uint32_t offset = 0;
  };
  std::string out_;
  std::vector<Entry> entries_;
  Error err_;
};

// Raw deflate (no zlib header), the form ZIP entries carry.
Error deflateRaw(std::string_view in, std::string& out);

}  // namespace kel

// The program's own ZIP reader: the members in stored order and one member read with a size
// limit. Declared sizes are never trusted: every offset is checked against the archive, the
// bytes actually inflated are counted, and a member's size and CRC are checked at its end.
// ZIP64 size and offset fields are understood; encrypted members and methods other than
// stored and deflate are refused.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/fsio.h"

namespace kel {

constexpr uint64_t kZipMemberLimit = uint64_t(64) << 20;  // 64 MiB

// Random-access bytes of an archive.
class ZipSource {
 public:
  virtual ~ZipSource() = default;
  virtual uint64_t size() const = 0;
  // Reads exactly n bytes at off; false when they are not all there.
  virtual bool readAt(uint64_t off, void* buf, size_t n) = 0;
};

std::unique_ptr<ZipSource> memoryZipSource(std::string data);
struct ZipSourceOpen {
  std::unique_ptr<ZipSource> src;
  Error err;
};
ZipSourceOpen fileZipSource(const std::string& path);

struct ZipMember {
  std::string name;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint64_t csize = 0;   // compressed
  uint64_t usize = 0;   // uncompressed
  uint64_t offset = 0;  // of the local header
};

class ZipReader {
 public:
  // Reads the central directory.
  Error open(std::unique_ptr<ZipSource> src);
  const std::vector<ZipMember>& members() const { return members_; }
  // The first member, in stored order, whose name equals name without regard to case.
  const ZipMember* find(std::string_view name) const;

  struct Data {
    std::string bytes;
    Error err;
  };
  // At most limit bytes of the member's content; a longer member is cut there without an
  // error (and without the final checks, which need the whole member).
  Data read(const ZipMember& m, uint64_t limit = kZipMemberLimit);

 private:
  std::unique_ptr<ZipSource> src_;
  std::vector<ZipMember> members_;
};

}  // namespace kel

// A test-side reader of the archives the writer makes: walks the local headers in order,
// inflates each entry and checks its CRC, and checks the central directory against them.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

namespace kel::test {

// One local entry as read: its name, its inflated data and the raw header fields the tests check.
struct ZipEntry {
  std::string name;
  std::string data;
  uint16_t method = 0, time = 0, date = 0, extraLen = 0, flags = 0;
};

// Reads a little-endian 16-bit field. It throws rather than read past the end, so a truncated
// archive fails cleanly; rd32 joins two such reads.
inline uint32_t rd16(const std::string& s, size_t at) {
  if (at + 2 > s.size()) throw std::runtime_error("zip: truncated");
  return uint8_t(s[at]) | uint32_t(uint8_t(s[at + 1])) << 8;
}
inline uint32_t rd32(const std::string& s, size_t at) { return rd16(s, at) | rd16(s, at + 2) << 16; }

// Window bits of −15 select raw deflate with no zlib header. The output is sized to the header's
// uncompressed size and must be filled exactly, with the stream ended, or the call throws.
inline std::string inflateRaw(const std::string& in, size_t outSize) {
  std::string out(outSize, '\0');
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) throw std::runtime_error("inflate init");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = inflate(&z, Z_FINISH);
  size_t n = z.total_out;
  inflateEnd(&z);
  if (rc != Z_STREAM_END || n != outSize) throw std::runtime_error("inflate failed");
  return out;
}

// Walks local headers while their signature appears, reading the method, time, date, CRC, sizes
// and name and extra lengths at fixed offsets. Sizes come only from the local header, and each
// header offset is kept to match the central directory later.
inline std::vector<ZipEntry> readZip(const std::string& zip) {
  std::vector<ZipEntry> out;
  std::vector<uint32_t> offsets;
  size_t at = 0;
  while (at + 4 <= zip.size() && rd32(zip, at) == 0x04034b50) {
    ZipEntry e;
    offsets.push_back(static_cast<uint32_t>(at));
    e.flags = static_cast<uint16_t>(rd16(zip, at + 6));
    e.method = static_cast<uint16_t>(rd16(zip, at + 8));
    e.time = static_cast<uint16_t>(rd16(zip, at + 10));
    e.date = static_cast<uint16_t>(rd16(zip, at + 12));
    uint32_t crc = rd32(zip, at + 14), csize = rd32(zip, at + 18), usize = rd32(zip, at + 22);
    uint32_t nlen = rd16(zip, at + 26);
    e.extraLen = static_cast<uint16_t>(rd16(zip, at + 28));
    e.name = zip.substr(at + 30, nlen);
    size_t dataAt = at + 30 + nlen + e.extraLen;
    e.data = inflateRaw(zip.substr(dataAt, csize), usize);
    uint32_t got = static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    if (got != crc) throw std::runtime_error("crc mismatch in " + e.name);
    out.push_back(std::move(e));
    at = dataAt + csize;
  }
  // central directory, then the end record
  for (size_t i = 0; i < out.size(); i++) {
    if (rd32(zip, at) != 0x02014b50) throw std::runtime_error("central directory missing");
    uint32_t nlen = rd16(zip, at + 28), xlen = rd16(zip, at + 30), clen = rd16(zip, at + 32);
    if (rd32(zip, at + 42) != offsets[i] || zip.substr(at + 46, nlen) != out[i].name)
      throw std::runtime_error("central directory does not match");
    at += 46 + nlen + xlen + clen;
  }
  // The end record's entry count must match, and its 22 bytes must end the data exactly, so no
  // trailing bytes or archive comment are accepted.
  if (rd32(zip, at) != 0x06054b50 || rd16(zip, at + 10) != out.size() || at + 22 != zip.size())
    throw std::runtime_error("bad end record");
  return out;
}

}  // namespace kel::test

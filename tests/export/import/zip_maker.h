// Builds ZIP archives in memory for the reader's tests, including damaged and ZIP64 ones.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ztest {

// The crc and the two sizes given here are written into both the local header and the directory
// entry; the offset goes only into the directory entry.
struct Entry {
  std::string name;
  std::string data;
  bool deflate = true;
  // Lies the archive tells about the member (-1: the truth).
  int64_t usize = -1;
  int64_t csize = -1;
  int64_t crc = -1;
  int64_t offset = -1;
  bool zip64 = false;   // sizes and offset through the ZIP64 extra field
  bool encrypted = false;
};

// All integers are written little-endian, low byte first.
inline void put16(std::string& s, uint32_t v) {
  s += char(v & 0xFF);
  s += char((v >> 8) & 0xFF);
}
inline void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}
inline void put64(std::string& s, uint64_t v) {
  put32(s, uint32_t(v));
  put32(s, uint32_t(v >> 32));
}

// Negative window bits give a raw deflate stream without the zlib header and trailer. The output
// buffer is deflateBound plus slack, so one Z_FINISH call completes the stream.
inline std::string deflateRaw(const std::string& in) {
  z_stream z{};
  deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, uLong(in.size())) + 16, '\0');
  z.next_in = (Bytef*)in.data();
  z.avail_in = uInt(in.size());
  z.next_out = (Bytef*)out.data();
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

inline uint32_t crcOf(const std::string& s) {
  // The crc is always taken over the uncompressed data, as readers check it after inflating.
  return uint32_t(crc32(crc32(0, Z_NULL, 0), (const Bytef*)s.data(), uInt(s.size())));
}

// zip64End: write the ZIP64 end record and its locator too.
inline std::string make(const std::vector<Entry>& entries, bool zip64End = false) {
  // out collects the local headers and data in entry order. dir collects the matching directory
  // entries, which are appended only after all data.
  std::string out, dir;
  for (auto& e : entries) {
    std::string packed = e.deflate ? deflateRaw(e.data) : e.data;
    uint32_t crc = e.crc >= 0 ? uint32_t(e.crc) : crcOf(e.data);
    uint64_t us = e.usize >= 0 ? uint64_t(e.usize) : e.data.size();
    uint64_t cs = e.csize >= 0 ? uint64_t(e.csize) : packed.size();
    // By default the offset is out.size() before this entry is written, which is where its local
    // header starts.
    uint64_t off = e.offset >= 0 ? uint64_t(e.offset) : out.size();
    uint16_t flags = e.encrypted ? 1 : 0;
    uint16_t method = e.deflate ? 8 : 0;
    put32(out, 0x04034b50);
    put16(out, 20);
    put16(out, flags);
    put16(out, method);
    put32(out, 0);
    put32(out, crc);
    put32(out, uint32_t(cs));
    put32(out, uint32_t(us));
    put16(out, uint16_t(e.name.size()));
    // The local header never carries an extra field; the ZIP64 extra is added only to the
    // directory entry.
    put16(out, 0);
    out += e.name;
    out += packed;

    std::string extra;
    // The 24-byte payload holds the uncompressed size, the compressed size and the offset, each as
    // 64 bits.
    if (e.zip64) {
      put16(extra, 1);
      put16(extra, 24);
      put64(extra, us);
      put64(extra, cs);
      put64(extra, off);
    }
    put32(dir, 0x02014b50);
    put16(dir, 45);
    put16(dir, 20);
    put16(dir, flags);
    put16(dir, method);
    put32(dir, 0);
    put32(dir, crc);
    // With zip64, the 32-bit size and offset fields are set to all ones, so the reader must take
    // the values from the extra field.
    put32(dir, e.zip64 ? 0xFFFFFFFFu : uint32_t(cs));
    put32(dir, e.zip64 ? 0xFFFFFFFFu : uint32_t(us));
    put16(dir, uint16_t(e.name.size()));
    put16(dir, uint16_t(extra.size()));
    put16(dir, 0);
    put16(dir, 0);
    put16(dir, 0);
    put32(dir, 0);
    put32(dir, e.zip64 ? 0xFFFFFFFFu : uint32_t(off));
    dir += e.name;
    dir += extra;
  }
  uint64_t dirOff = out.size();
  out += dir;
  // The ZIP64 end record is written after the directory, followed by a locator that points back at
  // its start end64.
  if (zip64End) {
    uint64_t end64 = out.size();
    put32(out, 0x06064b50);
    put64(out, 44);
    put16(out, 45);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    put64(out, entries.size());
    put64(out, entries.size());
    put64(out, dir.size());
    put64(out, dirOff);
    put32(out, 0x07064b50);
    put32(out, 0);
    put64(out, end64);
    put32(out, 1);
  }
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  // With zip64End the classic end record's counts, directory size and directory offset are all
  // ones, leaving the ZIP64 record as the only source.
  put16(out, zip64End ? 0xFFFF : uint16_t(entries.size()));
  put16(out, zip64End ? 0xFFFF : uint16_t(entries.size()));
  put32(out, zip64End ? 0xFFFFFFFFu : uint32_t(dir.size()));
  put32(out, zip64End ? 0xFFFFFFFFu : uint32_t(dirOff));
  // The comment length is zero; EndRecordIsFoundBehindAComment overwrites this field to append a
  // comment.
  put16(out, 0);
  return out;
}

}  // namespace ztest

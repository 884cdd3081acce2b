/*
 * Builds a ZIP archive in memory. add deflates each member and appends its local header and data
 * to out_, keeping the CRC, sizes and offset in entries_. finish then appends a central directory
 * built from those entries and the end record, and hands over the bytes. Only the 32-bit format is
 * written, so any member or total that would need ZIP64 is refused. The first error sticks and is
 * returned by every later add and by finish. Times and dates are written as zero.
 */
#include "export/zip_write.h"

#include <limits>

#include <zlib.h>

namespace kel {
namespace {

// Writes the low 16 bits little-endian; put32 writes the low half first.
void put16(std::string& s, uint32_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char((v >> 8) & 0xFF));
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

constexpr uint64_t kMax32 = std::numeric_limits<uint32_t>::max();

}  // namespace

// Window bits of -15 give raw deflate as ZIP expects. Sizing out to deflateBound lets a single
// Z_FINISH call finish the stream.
Error deflateRaw(std::string_view in, std::string& out) {
  z_stream z{};
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return "zip: deflate init failed";
  out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  // The count is read before deflateEnd, which frees the stream state.
  size_t n = z.total_out;
  deflateEnd(&z);
  if (rc != Z_STREAM_END) return "zip: deflate failed";
  out.resize(n);
  return {};
}

Error ZipWriter::add(std::string_view name, std::string_view data) {
  if (!err_.empty()) return err_;
  // These limits match the field widths: a 16-bit name length, 32-bit sizes and a 16-bit entry
  // count in the end record.
  if (name.size() > 0xFFFF || data.size() >= kMax32 || entries_.size() >= 0xFFFF) {
    err_ = "zip: entry too large";
    return err_;
  }
  std::string packed;
  if (Error e = deflateRaw(data, packed); !e.empty()) {
    err_ = e;
    return err_;
  }
  // The next local header (30 bytes), the name and the packed data must end below 4 GiB so that
  // every later offset fits in 32 bits.
  if (out_.size() + 30 + name.size() + packed.size() >= kMax32) {
    err_ = "zip: archive too large";
    return err_;
  }
  Entry en;
  en.name = std::string(name);
  en.crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data()),
                                       static_cast<uInt>(data.size())));
  en.csize = static_cast<uint32_t>(packed.size());
  en.usize = static_cast<uint32_t>(data.size());
  en.offset = static_cast<uint32_t>(out_.size());

  put32(out_, 0x04034b50);
  put16(out_, 20);  // version needed: deflate
  put16(out_, 0);   // flags
  put16(out_, 8);   // deflate
  put16(out_, 0);   // time
  put16(out_, 0);   // date
  put32(out_, en.crc);
  put32(out_, en.csize);
  put32(out_, en.usize);
  put16(out_, static_cast<uint32_t>(name.size()));
  put16(out_, 0);  // extra field length
  out_.append(name);
  out_.append(packed);
  entries_.push_back(std::move(en));
  return {};
}

// The central directory mirrors each local header and adds the local offset, so entries_ must be
// in the same order as the data.
ZipWriter::Result ZipWriter::finish() {
  Result r;
  if (!err_.empty()) {
    r.err = err_;
    return r;
  }
  uint64_t cdStart = out_.size();
  for (const Entry& en : entries_) {
    put32(out_, 0x02014b50);
    put16(out_, 20);  // made by
    put16(out_, 20);  // needed
    put16(out_, 0);
    put16(out_, 8);
    put16(out_, 0);
    put16(out_, 0);
    put32(out_, en.crc);
    put32(out_, en.csize);
    put32(out_, en.usize);
    put16(out_, static_cast<uint32_t>(en.name.size()));
    put16(out_, 0);  // extra
    put16(out_, 0);  // comment
    put16(out_, 0);  // disk
    put16(out_, 0);  // internal attributes
    put32(out_, 0);  // external attributes
    put32(out_, en.offset);
    out_.append(en.name);
  }
  uint64_t cdSize = out_.size() - cdStart;
  // The limit is checked after the directory has been appended, so the end record's 22 bytes are
  // included.
  if (out_.size() + 22 >= kMax32) {
    r.err = "zip: archive too large";
    return r;
  }
  put32(out_, 0x06054b50);
  put16(out_, 0);
  put16(out_, 0);
  // The entry count is written twice, once for this disk and once for the whole archive.
  put16(out_, static_cast<uint32_t>(entries_.size()));
  put16(out_, static_cast<uint32_t>(entries_.size()));
  put32(out_, static_cast<uint32_t>(cdSize));
  put32(out_, static_cast<uint32_t>(cdStart));
  put16(out_, 0);  // comment length
  r.data = std::move(out_);
  // out_ and entries_ are cleared so the writer can start a new archive.
  out_.clear();
  entries_.clear();
  return r;
}

}  // namespace kel

/*
 * Reads ZIP archives through a ZipSource, which holds either an in-memory string or an open file
 * that the source closes. open finds the end record by scanning backwards from the end of the
 * archive, switches to the ZIP64 record when a locator precedes it, bounds-checks the central
 * directory and parses each entry into a ZipMember. Sizes and offsets marked 0xFFFFFFFF are taken
 * from the ZIP64 extra field. read uses the source kept by the last open: it goes from the
 * member's local header to its data, copies stored bytes or inflates deflate in 64 KiB chunks, and
 * passes every content byte through one counter and one CRC. A member that yields more bytes than
 * declared fails at once, and a complete one must match its declared size and CRC.
 */
#include "export/zip_read.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "model/text.h"

namespace kel {

namespace {

// These are the standard ZIP record signatures, read as little-endian 32-bit values.
constexpr uint32_t kSigLocal = 0x04034b50;
constexpr uint32_t kSigCentral = 0x02014b50;
constexpr uint32_t kSigEnd = 0x06054b50;
constexpr uint32_t kSigEnd64 = 0x06064b50;
constexpr uint32_t kSigLocator64 = 0x07064b50;
// Fixed lengths of the records, excluding their variable name, extra and comment fields.
constexpr size_t kEndLen = 22;
constexpr size_t kLocatorLen = 20;
constexpr size_t kEnd64Len = 56;
constexpr size_t kCentralLen = 46;
constexpr size_t kLocalLen = 30;
// A central directory larger than this is refused before anything is allocated for it.
constexpr uint64_t kMaxDirectory = uint64_t(64) << 20;
constexpr size_t kChunk = 64 * 1024;

const char* const kNotZip = "zip: not a valid archive";

// Little-endian fields of a byte buffer, bound-checked by the caller.
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
// The value is built from single bytes, so the result does not depend on the byte order of the
// host.
uint32_t le32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
uint64_t le64(const unsigned char* p) { return uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32); }

// off + len lies inside [0, size]
bool fits(uint64_t off, uint64_t len, uint64_t size) { return off <= size && len <= size - off; }

// Owns its bytes. A read of zero bytes succeeds at any offset up to the size.
class MemorySource : public ZipSource {
 public:
  explicit MemorySource(std::string d) : d_(std::move(d)) {}
  uint64_t size() const override { return d_.size(); }
  bool readAt(uint64_t off, void* buf, size_t n) override {
    if (!fits(off, n, d_.size())) return false;
    if (n) std::memcpy(buf, d_.data() + off, n);
    return true;
  }

 private:
  std::string d_;
};

// Owns the FILE and closes it on destruction. The size is measured once when the file is opened.
class FileSource : public ZipSource {
 public:
  FileSource(FILE* f, uint64_t size) : f_(f), size_(size) {}
  ~FileSource() override { std::fclose(f_); }
  uint64_t size() const override { return size_; }
  // Every read seeks first, so reads do not depend on where the file position was left.
  bool readAt(uint64_t off, void* buf, size_t n) override {
    if (!fits(off, n, size_)) return false;
    if (n == 0) return true;
    if (!seek(f_, off)) return false;
    return std::fread(buf, 1, n, f_) == n;
  }
  // Uses the 64-bit seek of each platform so that offsets past 2 GiB work.
  static bool seek(FILE* f, uint64_t off) {
#ifdef _WIN32
    return _fseeki64(f, static_cast<long long>(off), SEEK_SET) == 0;
#else
    return fseeko(f, static_cast<off_t>(off), SEEK_SET) == 0;
#endif
  }
  // Leaves the position at the end; this is harmless because readAt always seeks before reading.
  static bool sizeOf(FILE* f, uint64_t& size) {
#ifdef _WIN32
    if (_fseeki64(f, 0, SEEK_END) != 0) return false;
    long long n = _ftelli64(f);
#else
    if (fseeko(f, 0, SEEK_END) != 0) return false;
    long long n = ftello(f);
#endif
    if (n < 0) return false;
    size = static_cast<uint64_t>(n);
    return true;
  }

 private:
  FILE* f_;
  uint64_t size_;
};

// The ZIP64 extra field of a central directory entry replaces the sizes and the offset that
// carry the 0xFFFFFFFF marker, in this order.
bool applyZip64(ZipMember& m, const unsigned char* extra, size_t len, bool needU, bool needC, bool needOff) {
  size_t i = 0;
  // The extra field is a run of records, each with a 2-byte id, a 2-byte length and that many
  // bytes of data. A record whose length runs past the field ends the walk.
  while (i + 4 <= len) {
    uint16_t id = le16(extra + i), n = le16(extra + i + 2);
    i += 4;
    if (n > len - i) break;
    // Id 1 is the ZIP64 extended information. It holds 8-byte values only for the fields that
    // carry the marker, and in a fixed order, so a field that is not needed takes no slot.
    if (id == 0x0001) {
      const unsigned char* f = extra + i;
      size_t k = 0;
      auto take = [&](uint64_t& v) {
        if (k + 8 > n) return false;
        v = le64(f + k);
        k += 8;
        return true;
      };
      if (needU) {
        if (!take(m.usize)) return false;
        needU = false;
      }
      if (needC) {
        if (!take(m.csize)) return false;
        needC = false;
      }
      if (needOff) {
        if (!take(m.offset)) return false;
        needOff = false;
      }
    }
    i += n;
  }
  // An uncompressed size of exactly 0xFFFFFFFF is possible in an old archive; the other two are not.
  return !needC && !needOff;
}

}  // namespace

std::unique_ptr<ZipSource> memoryZipSource(std::string data) { return std::make_unique<MemorySource>(std::move(data)); }

ZipSourceOpen fileZipSource(const std::string& path) {
#ifdef _WIN32
  // _wfopen takes a wide-character path on Windows.
  FILE* f = _wfopen(widen(path).c_str(), L"rb");
#else
  FILE* f = std::fopen(path.c_str(), "rb");
#endif
  if (!f) return {nullptr, "zip: cannot open " + path};
  uint64_t size = 0;
  // Here the FILE is closed by hand, because no FileSource owns it yet.
  if (!FileSource::sizeOf(f, size)) {
    std::fclose(f);
    return {nullptr, "zip: cannot read " + path};
  }
  return {std::make_unique<FileSource>(f, size), {}};
}

Error ZipReader::open(std::unique_ptr<ZipSource> src) {
  // The member list is cleared first, so a failed open never leaves members of an earlier archive.
  src_ = std::move(src);
  members_.clear();
  if (!src_) return kNotZip;
  const uint64_t size = src_->size();
  if (size < kEndLen) return kNotZip;

  // End of central directory: the last signature whose comment fits in the file.
  size_t tailLen = static_cast<size_t>(std::min<uint64_t>(size, kEndLen + 65535));
  // The end record is at most 22 bytes plus a 65,535-byte comment from the end. For a 100-byte
  // file the whole file is the tail, at offset 0.
  std::vector<unsigned char> tail(tailLen);
  uint64_t tailOff = size - tailLen;
  if (!src_->readAt(tailOff, tail.data(), tailLen)) return kNotZip;
  size_t endPos = SIZE_MAX;
  // The scan runs from the last position where a record fits down to 0, and takes the first
  // signature whose declared comment fits in the remaining bytes.
  for (size_t i = tailLen - kEndLen + 1; i-- > 0;) {
    if (le32(&tail[i]) == kSigEnd && i + kEndLen + le16(&tail[i + 20]) <= tailLen) {
      endPos = i;
      break;
    }
  }
  if (endPos == SIZE_MAX) return kNotZip;
  const unsigned char* e = &tail[endPos];
  // Fields at offsets 10, 12 and 16 are the total entry count, the size of the directory and its
  // offset.
  uint64_t count = le16(e + 10);
  uint64_t dirSize = le32(e + 12);
  uint64_t dirOff = le32(e + 16);

  // A ZIP64 locator right before the end record points at the ZIP64 end record.
  uint64_t endAbs = tailOff + endPos;
  if (endAbs >= kLocatorLen) {
    unsigned char loc[kLocatorLen];
    // A locator is exactly 20 bytes directly before the end record. Once it is found, a bad ZIP64
    // record rejects the archive rather than falling back to the 32-bit fields.
    if (src_->readAt(endAbs - kLocatorLen, loc, kLocatorLen) && le32(loc) == kSigLocator64) {
      uint64_t off64 = le64(loc + 8);
      unsigned char r[kEnd64Len];
      if (!fits(off64, kEnd64Len, size) || !src_->readAt(off64, r, kEnd64Len) || le32(r) != kSigEnd64)
        return kNotZip;
      count = le64(r + 32);
      dirSize = le64(r + 40);
      dirOff = le64(r + 48);
    }
  }
  if (!fits(dirOff, dirSize, size) || dirSize > kMaxDirectory) return kNotZip;
  // Each entry takes at least 46 bytes, so a directory of 460 bytes can hold at most 10. This also
  // bounds the reserve below.
  if (count > dirSize / kCentralLen) return kNotZip;

  std::vector<unsigned char> dir(static_cast<size_t>(dirSize));
  if (!src_->readAt(dirOff, dir.data(), dir.size())) return kNotZip;
  members_.reserve(static_cast<size_t>(count));
  size_t p = 0;
  for (uint64_t k = 0; k < count; k++) {
    // The remaining bytes are checked before every header is read, because count may claim more
    // entries than the directory holds.
    if (dir.size() - p < kCentralLen || le32(&dir[p]) != kSigCentral) return kNotZip;
    const unsigned char* h = &dir[p];
    size_t nameLen = le16(h + 28), extraLen = le16(h + 30), commentLen = le16(h + 32);
    size_t total = kCentralLen + nameLen + extraLen + commentLen;
    if (dir.size() - p < total) return kNotZip;
    ZipMember m;
    // Fields are read at their fixed offsets in the 46-byte central header; the name follows the
    // header directly.
    m.flags = le16(h + 8);
    m.method = le16(h + 10);
    m.crc = le32(h + 16);
    m.csize = le32(h + 20);
    m.usize = le32(h + 24);
    m.offset = le32(h + 42);
    m.name.assign(reinterpret_cast<const char*>(h + kCentralLen), nameLen);
    // Only the fields that carry the 0xFFFFFFFF marker are looked up in the ZIP64 extra field.
    bool needU = m.usize == 0xFFFFFFFFu, needC = m.csize == 0xFFFFFFFFu, needOff = m.offset == 0xFFFFFFFFu;
    if ((needU || needC || needOff) && !applyZip64(m, h + kCentralLen + nameLen, extraLen, needU, needC, needOff))
      return kNotZip;
    members_.push_back(std::move(m));
    p += total;
  }
  return {};
}

const ZipMember* ZipReader::find(std::string_view name) const {
  // A linear scan, so with duplicate names the earliest entry wins.
  for (auto& m : members_)
    if (equalFold(m.name, name)) return &m;
  return nullptr;
}

ZipReader::Data ZipReader::read(const ZipMember& m, uint64_t limit) {
  Data d;
  if (!src_) return {{}, kNotZip};
  // Bit 0 of the flags marks an encrypted member.
  if (m.flags & 1) return {{}, "zip: encrypted member " + m.name};
  // Method 0 is stored and method 8 is deflate.
  if (m.method != 0 && m.method != 8) return {{}, "zip: unsupported method in " + m.name};
  const uint64_t size = src_->size();
  unsigned char lh[kLocalLen];
  if (!fits(m.offset, kLocalLen, size) || !src_->readAt(m.offset, lh, kLocalLen) || le32(lh) != kSigLocal)
    return {{}, "zip: bad local header of " + m.name};
  // The local name and extra lengths may differ from the central ones, so the data offset is taken
  // from the local header.
  uint64_t dataOff = m.offset + kLocalLen + le16(lh + 26) + le16(lh + 28);
  if (!fits(dataOff, m.csize, size)) return {{}, "zip: member " + m.name + " lies outside the archive"};

  const Error damaged = "zip: member " + m.name + " is damaged";
  // The reserve is capped at 1 MiB, so a false usize cannot force a large allocation up front.
  d.bytes.reserve(static_cast<size_t>(std::min<uint64_t>({m.usize, limit, uint64_t(1) << 20})));
  uLong crc = crc32(0L, Z_NULL, 0);
  uint64_t produced = 0;  // bytes of content seen, counted as they come
  uint64_t inLeft = m.csize;
  uint64_t inPos = dataOff;
  std::vector<unsigned char> in(kChunk), out(kChunk);

  // Takes n content bytes; false when the member turns out longer than declared.
  // Sets cut when the limit has been reached.
  bool cut = false;
  // produced and the CRC cover every byte, including bytes past limit; only the copy stops at
  // limit. keep never exceeds room, so d.bytes.size() stays at most limit.
  auto take = [&](const unsigned char* b, size_t n) {
    produced += n;
    if (produced > m.usize) return false;
    crc = crc32(crc, b, static_cast<uInt>(n));
    uint64_t room = limit - d.bytes.size();
    size_t keep = static_cast<size_t>(std::min<uint64_t>(room, n));
    d.bytes.append(reinterpret_cast<const char*>(b), keep);
    if (d.bytes.size() >= limit) cut = true;
    return true;
  };
  // Reads up to one chunk of compressed input and returns n = 0 once csize bytes have been
  // consumed.
  auto fetch = [&](size_t& n) {
    n = static_cast<size_t>(std::min<uint64_t>(inLeft, kChunk));
    if (n && !src_->readAt(inPos, in.data(), n)) return false;
    inPos += n;
    inLeft -= n;
    return true;
  };

  if (m.method == 0) {
    while (inLeft > 0) {
      size_t n;
      if (!fetch(n) || !take(in.data(), n)) return {{}, damaged};
      // A member that ends exactly at the limit falls through to the size and CRC checks; only one
      // with input left is returned cut.
      if (cut && inLeft > 0) return d;
    }
  } else {
    z_stream z{};
    // Negative window bits select raw deflate, since ZIP members have no zlib header.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return {{}, "zip: inflate init failed"};
    // The guard frees the inflate state on every return path below.
    struct End {
      z_stream* z;
      ~End() { inflateEnd(z); }
    } end{&z};
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
      if (z.avail_in == 0) {
        size_t n;
        if (!fetch(n)) return {{}, damaged};
        // Input ran out before the stream ended, which means the member is truncated.
        if (n == 0) return {{}, damaged};  // the stream wants more than the member holds
        z.next_in = in.data();
        z.avail_in = static_cast<uInt>(n);
      }
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      rc = inflate(&z, Z_NO_FLUSH);
      // Z_BUF_ERROR only says that no progress was possible this round; it is fatal only when
      // input was still available, as checked below.
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) return {{}, damaged};
      size_t got = out.size() - z.avail_out;
      if (!take(out.data(), got)) return {{}, damaged};
      if (cut && rc != Z_STREAM_END) return d;
      if (rc == Z_BUF_ERROR && got == 0 && z.avail_in != 0) return {{}, damaged};
    }
  }
  // This final check catches a member shorter than declared and a wrong CRC.
  if (produced != m.usize || static_cast<uint32_t>(crc) != m.crc) return {{}, damaged};
  return d;
}

}  // namespace kel

/*
 * Tests ZipReader over archives built by ztest::make and read from memory through memoryZipSource.
 * openZip hands back the reader even when open fails and passes the error out. readOne opens an
 * archive and reads its first member under a byte limit. The cases cover stored and deflated
 * members, case-insensitive lookup, ZIP64 fields, cutting at the limit, members whose headers lie,
 * offsets past the archive, broken end records and decompression bombs.
 */
#include <gtest/gtest.h>

#include "export/zip_read.h"
#include "zip_maker.h"

using namespace kel;

namespace {

ZipReader openZip(std::string bytes, Error* err = nullptr) {
  ZipReader z;
  Error e = z.open(memoryZipSource(std::move(bytes)));
  if (err) *err = e;
  return z;
}

std::string readOne(const std::vector<ztest::Entry>& es, Error& err, uint64_t limit = kZipMemberLimit) {
  ZipReader z = openZip(ztest::make(es), &err);
  if (!err.empty()) return {};
  // members().at(0) throws if the archive listed no member.
  auto d = z.read(z.members().at(0), limit);
  err = d.err;
  return d.bytes;
}

}  // namespace

TEST(ZipRead, MembersInStoredOrderStoredAndDeflated) {
  std::string big(100000, 'x');
  // Every seventh byte varies so the deflated data is not one uniform run.
  for (size_t i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 26);
  Error err;
  ZipReader z = openZip(ztest::make({{"b.txt", "beta", false}, {"a/A.xml", big, true}, {"empty", "", true}}), &err);
  ASSERT_EQ(err, "");
  ASSERT_EQ(z.members().size(), 3u);
  EXPECT_EQ(z.members()[0].name, "b.txt");
  EXPECT_EQ(z.members()[1].name, "a/A.xml");
  EXPECT_EQ(z.read(z.members()[0]).bytes, "beta");
  auto d = z.read(z.members()[1]);
  EXPECT_EQ(d.err, "");
  EXPECT_EQ(d.bytes, big);
  EXPECT_EQ(z.read(z.members()[2]).bytes, "");
}

TEST(ZipRead, NamesMatchWithoutRegardToCaseFirstWins) {
  Error err;
  // The two names differ only in case; find must return the first stored one.
  ZipReader z = openZip(ztest::make({{"XL/Workbook.XML", "first"}, {"xl/workbook.xml", "second"}}), &err);
  ASSERT_EQ(err, "");
  const ZipMember* m = z.find("xl/workbook.xml");
  ASSERT_TRUE(m);
  EXPECT_EQ(z.read(*m).bytes, "first");
  EXPECT_EQ(z.find("xl/other.xml"), nullptr);
}

TEST(ZipRead, Zip64FieldsAreUnderstood) {
  Error err;
  ztest::Entry e{"x.xml", "sixty-four", true};
  e.zip64 = true;
  ZipReader z = openZip(ztest::make({{"first", "1"}, e}, true), &err);
  ASSERT_EQ(err, "");
  ASSERT_EQ(z.members().size(), 2u);
  // The directory's size fields are all ones, so 10, the length of sixty-four, can come only from
  // the extra field.
  EXPECT_EQ(z.members()[1].usize, 10u);
  EXPECT_EQ(z.read(z.members()[1]).bytes, "sixty-four");
}

TEST(ZipRead, LimitCutsWithoutError) {
  Error err;
  // A limit of 10 on a 1000-byte member returns the first 10 bytes and no error.
  std::string got = readOne({{"m", std::string(1000, 'q')}}, err, 10);
  EXPECT_EQ(err, "");
  EXPECT_EQ(got, std::string(10, 'q'));
}

TEST(ZipRead, DamagedMembersAreRefused) {
  std::string data = "the quick brown fox jumps over the lazy dog";
  struct Case {
    const char* what;
    ztest::Entry e;
  };
  auto mk = [&](bool deflate) {
    ztest::Entry e{"m", data, deflate};
    return e;
  };
  std::vector<Case> cases;
  for (bool d : {false, true}) {
    auto e = mk(d);
    e.crc = 12345;
    cases.push_back({"wrong crc", e});
    e = mk(d);
    e.usize = 5;
    cases.push_back({"more content than declared", e});
    e = mk(d);
    e.usize = int64_t(data.size()) + 100;
    cases.push_back({"less content than declared", e});
    e = mk(d);
    e.encrypted = true;
    cases.push_back({"encrypted", e});
  }
  auto e = mk(true);
  // The real deflate stream is longer than the 3 bytes declared for it.
  e.csize = 3;
  cases.push_back({"compressed stream longer than its member", e});
  for (auto& c : cases) {
    Error err;
    readOne({c.e}, err);
    EXPECT_NE(err, "") << c.what;
  }
}

TEST(ZipRead, OffsetsOutsideTheArchiveAreRefused) {
  // 2^40 fits only in a ZIP64 field. 0xFFFFFF00 fits in 32 bits but still lies far past the
  // archive's end.
  for (int64_t off : {int64_t(1) << 40, int64_t(0xFFFFFF00)}) {
    ztest::Entry e{"m", "data"};
    e.offset = off;
    e.zip64 = off > 0xFFFFFFFF;
    Error err;
    readOne({e}, err);
    EXPECT_NE(err, "") << off;
  }
  ztest::Entry e{"m", "data", false};
  // A stored member claims 8 GiB in an archive of a few hundred bytes.
  e.csize = int64_t(1) << 33;
  e.usize = int64_t(1) << 33;
  e.zip64 = true;
  Error err;
  readOne({e}, err);
  EXPECT_NE(err, "");
}

TEST(ZipRead, BrokenArchivesDoNotOpen) {
  std::string good = ztest::make({{"a", "alpha"}, {"b", "beta"}});
  std::vector<std::string> bad = {
      "", "PK", std::string(100, 'z'),
      good.substr(0, good.size() - 10),                 // end record cut
      good.substr(good.size() - 22),                    // only the end record: directory outside
  };
  std::string shortDir = good;
  // The end record is 22 bytes, and byte 10 of it is the low byte of the total member count, set
  // to 9 although the directory holds 2.
  shortDir[shortDir.size() - 22 + 10] = 9;  // claims nine members
  bad.push_back(shortDir);
  for (auto& b : bad) {
    Error err;
    openZip(b, &err);
    EXPECT_NE(err, "") << b.size();
  }
}

TEST(ZipRead, EndRecordIsFoundBehindAComment) {
  std::string z = ztest::make({{"a", "alpha"}});
  // The comment begins with the same four signature bytes as a real end record, so the reader has
  // to tell the real record from this copy.
  std::string comment = "PK\x05\x06 not an end record";
  // The last two bytes are the comment length field.
  z[z.size() - 2] = char(comment.size());
  z += comment;
  Error err;
  ZipReader r = openZip(z, &err);
  ASSERT_EQ(err, "");
  EXPECT_EQ(r.read(r.members().at(0)).bytes, "alpha");
}

TEST(ZipRead, BombCostsAtMostTheLimit) {
  // A member that lies about its size is stopped as soon as it outgrows the claim.
  std::string zeros(80u << 20, '\0');
  ztest::Entry liar{"bomb", zeros};
  // 80 MiB of zeros are declared as only 1000 bytes uncompressed.
  liar.usize = 1000;
  Error err;
  readOne({liar}, err);
  EXPECT_NE(err, "");
  // An honest huge member is cut at 64 MiB.
  std::string got = readOne({{"big", zeros}}, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(got.size(), kZipMemberLimit);
}

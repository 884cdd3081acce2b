// A small JSON document tree that keeps every member in document order, duplicates included,
// read with nlohmann-json's SAX parser. Invalid UTF-8 and lone surrogate escapes become U+FFFD;
// documents nested deeper than kMaxJsonDepth are refused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kel {

constexpr int kMaxJsonDepth = 512;

struct JMember;

struct JNode {
  enum Type { Null, Bool, Int, Float, Str, Arr, Obj } t = Null;
  bool b = false;
  int64_t i = 0;   // Int: the value; integers beyond int64 are read as Float
  double f = 0;    // Float
  std::string s;   // Str
  std::vector<JNode> a;
  std::vector<JMember> o;

  // Member lookup: the last exact key, else the last key equal but for letter case.
  const JNode* find(std::string_view key) const;
};

// Exactly one JSON value, white space around it allowed. False on any syntax error.
struct JMember {
  std::string key;
  JNode value;
};

// Running out of memory throws std::bad_alloc.
bool parseJsonTree(std::string_view text, JNode& out);

}  // namespace kel

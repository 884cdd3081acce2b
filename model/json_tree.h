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

// How a top-level member of a streamed document is taken.
enum class JTake { Whole, Elements, Skip };

// Receives a document whose top level is an object one member at a time, so that a long array
// never stands whole in memory.
class JStreamSink {
 public:
  virtual ~JStreamSink() = default;
  // A top-level member begins.
  virtual JTake member(std::string_view key) = 0;
  // The value of a member taken Whole, or of one taken Elements that is not an array.
  virtual void value(const JNode& v) = 0;
  // A member taken Elements whose value is an array: its start, each element, its end.
  virtual void beginElements() = 0;
  virtual void element(const JNode& e) = 0;
  virtual void endElements() = 0;
};

// Exactly one JSON value, read as parseJsonTree reads it (the same mending, the same depth
// limit). When it is an object, its members go to sink; rootType tells what the value was.
// False on any syntax error or when the sink throws (running out of memory throws on).
bool parseJsonStream(std::string_view text, JStreamSink& sink, JNode::Type& rootType);

}  // namespace kel

// A JSON writer for the program's own files: one blank of indentation per level, members and
// elements on lines of their own, no final line break. Texts keep their characters except the
// JSON escapes, < > & U+2028 U+2029 as \u escapes, and invalid UTF-8 as \ufffd.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class JsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  void key(std::string_view k);
  void string(std::string_view s);
  void integer(int64_t v);
  void boolean(bool b);
  void null();
  std::string take() { return std::move(out_); }
  // Room for n bytes of output, so that a large document is not copied as it grows.
  void reserve(size_t n) { out_.reserve(n); }

 private:
  void prefix();
  struct Level {
    bool first = true;
  };
  std::string out_;
  std::vector<Level> st_;
  bool afterKey_ = false;
};

void appendJsonString(std::string& out, std::string_view s);

}  // namespace kel

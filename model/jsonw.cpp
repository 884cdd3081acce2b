/*
 * Writes JSON text into a string. appendJsonString escapes a single text, and JsonWriter emits
 * values in the order they are called, keeping a stack of open containers to place commas, line
 * breaks and one blank per nesting level. key sets afterKey_, so the next value goes on the key's
 * line with no comma before it. Each begin call must be paired with its end call, since the end
 * calls read and pop the top of the stack.
 */
#include "model/jsonw.h"

#include "model/text.h"

namespace kel {

// Bytes below 0x80 are escaped one at a time. Anything else goes through decodeRune, so a
// multibyte character is copied whole.
void appendJsonString(std::string& out, std::string_view s) {
  static const char hex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '<': out += "\\u003c"; break;
        case '>': out += "\\u003e"; break;
        case '&': out += "\\u0026"; break;
        default:
          if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
          } else {
            out += char(c);
          }
      }
      i++;
      continue;
    }
    Rune r = decodeRune(s, i);
    // Only a one-byte replacement is written as the escape. A longer rune, a genuine U+FFFD
    // included, is copied byte for byte.
    if (r.cp == kReplacement && r.len == 1) {
      out += "\\ufffd";
    } else if (r.cp == 0x2028) {
      out += "\\u2028";
    } else if (r.cp == 0x2029) {
      out += "\\u2029";
    } else {
      out.append(s.substr(i, r.len));
    }
    i += r.len;
  }
  out += '"';
}

// Nothing is written right after a key or at the top level. Otherwise a comma comes first unless
// this is the level's first item, then a line break and one blank per open level. For example, the
// second member of a top-level object gets ",\n" and one blank.
void JsonWriter::prefix() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (st_.empty()) return;
  if (!st_.back().first) out_ += ',';
  st_.back().first = false;
  out_ += '\n';
  out_.append(st_.size(), ' ');
}

void JsonWriter::beginObject() {
  prefix();
  out_ += '{';
  st_.push_back({});
}

void JsonWriter::endObject() {
  // first still being true means nothing was written inside, so the container closes as {} on the
  // same line. Otherwise the brace goes on its own line, indented to the parent's depth after the
  // pop.
  bool empty = st_.back().first;
  st_.pop_back();
  if (!empty) {
    out_ += '\n';
    out_.append(st_.size(), ' ');
  }
  out_ += '}';
}

void JsonWriter::beginArray() {
  prefix();
  out_ += '[';
  st_.push_back({});
}

void JsonWriter::endArray() {
  bool empty = st_.back().first;
  st_.pop_back();
  if (!empty) {
    out_ += '\n';
    out_.append(st_.size(), ' ');
  }
  out_ += ']';
}

void JsonWriter::key(std::string_view k) {
  prefix();
  appendJsonString(out_, k);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::string(std::string_view s) {
  prefix();
  appendJsonString(out_, s);
}

void JsonWriter::integer(int64_t v) {
  prefix();
  out_ += std::to_string(v);
}

void JsonWriter::boolean(bool b) {
  prefix();
  out_ += b ? "true" : "false";
}

void JsonWriter::null() {
  prefix();
  out_ += "null";
}

}  // namespace kel

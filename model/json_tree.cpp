#include "model/json_tree.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "model/text.h"

namespace kel {
namespace {

int hexVal(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// \uXXXX at s[i] (s[i] == '\\'), or -1.
int escapedUnit(std::string_view s, size_t i) {
  if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
  int v = 0;
  for (size_t k = i + 2; k < i + 6; k++) {
    int h = hexVal(s[k]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// A JSON number, exactly as the grammar has it.
bool jsonNumber(std::string_view t) {
  size_t i = 0, n = t.size();
  if (i < n && t[i] == '-') i++;
  if (i == n) return false;
  if (t[i] == '0') {
    i++;
  } else if (digit(t[i])) {
    while (i < n && digit(t[i])) i++;
  } else {
    return false;
  }
  if (i < n && t[i] == '.') {
    if (++i == n || !digit(t[i])) return false;
    while (i < n && digit(t[i])) i++;
  }
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    if (++i < n && (t[i] == '+' || t[i] == '-')) i++;
    if (i == n || !digit(t[i])) return false;
    while (i < n && digit(t[i])) i++;
  }
  return i == n;
}

// A number beyond the range of a double (1e400) would stop the parser; it becomes the largest
// power of ten of its sign, still a number that no integer field takes.
bool beyondDouble(std::string_view t) {
  if (t.size() < 300 && t.find_first_of("eE") == std::string_view::npos) return false;
  if (!jsonNumber(t)) return false;
  std::string z(t);
  return std::isinf(std::strtod(z.c_str(), nullptr));
}

// Makes the text acceptable to a strict parser without changing what a lenient one would
// read: bad UTF-8 and unpaired surrogate escapes inside strings become U+FFFD. Also measures
// the nesting depth outside strings.
std::string prepare(std::string_view in, int& depth) {
  std::string s = utf8Sanitize(in);
  std::string out;
  out.reserve(s.size());
  bool inStr = false;
  int d = 0;
  depth = 0;
  for (size_t i = 0; i < s.size(); i++) {
    char c = s[i];
    if (!inStr) {
      if (c == '-' || digit(c)) {
        size_t e = i;
        while (e < s.size() && (digit(s[e]) || s[e] == '-' || s[e] == '+' || s[e] == '.' || s[e] == 'e' ||
                                s[e] == 'E'))
          e++;
        std::string_view t = std::string_view(s).substr(i, e - i);
        if (beyondDouble(t))
          out += t[0] == '-' ? "-1e308" : "1e308";
        else
          out += t;
        i = e - 1;
        continue;
      }
      if (c == '"') inStr = true;
      else if (c == '[' || c == '{') depth = std::max(depth, ++d);
      else if (c == ']' || c == '}') d--;
      out += c;
      continue;
    }
    if (c == '"') {
      inStr = false;
      out += c;
      continue;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    int u = escapedUnit(s, i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      int lo = escapedUnit(s, i + 6);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        out.append(s.substr(i, 12));
        i += 11;
      } else {
        out += "\\ufffd";
        i += 5;
      }
      continue;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
      out += "\\ufffd";
      i += 5;
      continue;
    }
    // any other escape: copy the backslash and the character after it
    out += c;
    if (i + 1 < s.size()) out += s[++i];
  }
  return out;
}

class TreeSax : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TreeSax(JNode& root) : root_(root) {}

  bool null() override { return put(JNode{}); }
  bool boolean(bool v) override {
    JNode n;
    n.t = JNode::Bool;
    n.b = v;
    return put(std::move(n));
  }
  bool number_integer(number_integer_t v) override {
    JNode n;
    n.t = JNode::Int;
    n.i = v;
    return put(std::move(n));
  }
  bool number_unsigned(number_unsigned_t v) override {
    JNode n;
    if (v <= static_cast<uint64_t>(INT64_MAX)) {
      n.t = JNode::Int;
      n.i = static_cast<int64_t>(v);
    } else {
      n.t = JNode::Float;
      n.f = static_cast<double>(v);
    }
    return put(std::move(n));
  }
  bool number_float(number_float_t v, const string_t&) override {
    JNode n;
    n.t = JNode::Float;
    n.f = v;
    return put(std::move(n));
  }
  bool string(string_t& v) override {
    JNode n;
    n.t = JNode::Str;
    n.s = std::move(v);
    return put(std::move(n));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    JNode n;
    n.t = JNode::Obj;
    return open(std::move(n));
  }
  bool key(string_t& k) override {
    stack_.back()->o.push_back(JMember{std::move(k), JNode{}});
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    JNode n;
    n.t = JNode::Arr;
    return open(std::move(n));
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Where the next value goes.
  JNode* slot() {
    if (stack_.empty()) return &root_;
    JNode* top = stack_.back();
    if (top->t == JNode::Arr) {
      top->a.emplace_back();
      return &top->a.back();
    }
    return &top->o.back().value;
  }
  bool put(JNode&& n) {
    *slot() = std::move(n);
    return true;
  }
  bool open(JNode&& n) {
    JNode* s = slot();
    *s = std::move(n);
    stack_.push_back(s);
    return stack_.size() <= static_cast<size_t>(kMaxJsonDepth);
  }
  JNode& root_;
  std::vector<JNode*> stack_;
};

}  // namespace

const JNode* JNode::find(std::string_view key) const {
  const JNode* exact = nullptr;
  const JNode* folded = nullptr;
  for (auto& [k, v] : o) {
    if (k == key) exact = &v;
    else if (!exact && equalFold(k, key)) folded = &v;
  }
  return exact ? exact : folded;
}

bool parseJsonTree(std::string_view text, JNode& out) {
  int depth = 0;
  std::string prepared = prepare(text, depth);
  if (depth > kMaxJsonDepth) return false;
  out = JNode{};
  TreeSax sax(out);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(prepared, &sax, nlohmann::json::input_format_t::json, true);
  } catch (const std::bad_alloc&) {
    out = JNode{};
    throw;  // the caller tells running out of memory from a damaged document
  } catch (...) {
    ok = false;
  }
  if (!ok) out = JNode{};
  return ok;
}

}  // namespace kel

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
// the nesting depth outside strings. Gives the input itself when nothing needs mending, else
// the mended copy kept in store.
std::string_view prepare(std::string_view in, std::string& store, int& depth) {
  std::string sane;
  std::string_view s = in;
  if (!utf8Valid(in)) {
    sane = utf8Sanitize(in);
    s = sane;
  }
  std::string out;
  bool mended = false;
  size_t kept = 0;  // s[kept, i) is still to be copied once mending has begun
  auto mend = [&](size_t at, size_t len, std::string_view with) {
    if (!mended) out.reserve(s.size());
    mended = true;
    out.append(s.substr(kept, at - kept));
    out.append(with);
    kept = at + len;
  };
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
        std::string_view t = s.substr(i, e - i);
        if (beyondDouble(t)) mend(i, t.size(), t[0] == '-' ? "-1e308" : "1e308");
        i = e - 1;
        continue;
      }
      if (c == '"') inStr = true;
      else if (c == '[' || c == '{') depth = std::max(depth, ++d);
      else if (c == ']' || c == '}') d--;
      continue;
    }
    if (c == '"') {
      inStr = false;
      continue;
    }
    if (c != '\\') continue;
    int u = escapedUnit(s, i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      int lo = escapedUnit(s, i + 6);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        i += 11;
      } else {
        mend(i, 6, "\\ufffd");
        i += 5;
      }
      continue;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
      mend(i, 6, "\\ufffd");
      i += 5;
      continue;
    }
    // any other escape: the character after the backslash is kept as it is
    if (i + 1 < s.size()) i++;
  }
  if (mended) {
    out.append(s.substr(kept));
    store = std::move(out);
    return store;
  }
  if (!sane.empty()) {
    store = std::move(sane);
    return store;
  }
  return in;
}

// Builds the tree of the document; with a sink, the root object's members are handed over
// as each completes, and the elements of a member taken Elements one by one, so that only
// the value being read is held.
class TreeSax : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TreeSax(JNode& root, JStreamSink* sink = nullptr) : root_(root), sink_(sink) {}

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
    if (skipping_) return true;
    if (sink_ && stack_.size() == 1) {
      take_ = sink_->member(k);
      skipNext_ = take_ == JTake::Skip;
    }
    stack_.back()->o.push_back(JMember{std::move(k), JNode{}});
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    JNode n;
    n.t = JNode::Arr;
    return open(std::move(n));
  }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Where the next value goes.
  JNode* slot() {
    if (stack_.empty()) return &root_;
    JNode* top = stack_.back();
    if (top->t == JNode::Arr) {
      // a streamed array keeps one element, read over again each time (its storage reused)
      if (!(elements_ && stack_.size() == 2 && !top->a.empty())) top->a.emplace_back();
      return &top->a.back();
    }
    return &top->o.back().value;
  }
  bool put(JNode&& n) {
    if (skipping_) return true;
    if (skipNext_) {
      skipNext_ = false;
      return completed();
    }
    *slot() = std::move(n);
    return completed();
  }
  bool open(JNode&& n) {
    if (skipping_ || skipNext_) {
      skipNext_ = false;
      skipping_++;
      return true;
    }
    if (sink_ && stack_.empty() && n.t != JNode::Obj) {
      root_.t = n.t;  // only an object is handed over; anything else is only parsed
      skipping_++;
      return true;
    }
    if (sink_ && stack_.size() == 1 && take_ == JTake::Elements && n.t == JNode::Arr) {
      elements_ = true;
      sink_->beginElements();
    }
    JNode* s = slot();
    s->t = n.t;
    s->s.clear();
    s->a.clear();
    s->o.clear();
    stack_.push_back(s);
    return stack_.size() <= static_cast<size_t>(kMaxJsonDepth);
  }
  bool close() {
    if (skipping_) {
      if (--skipping_ == 0) return completed();
      return true;
    }
    stack_.pop_back();
    return completed();
  }
  // A value has been read whole: with a sink, hand it over and let it go.
  bool completed() {
    if (!sink_) return true;
    if (stack_.size() == 1) {
      if (elements_) {
        elements_ = false;
        sink_->endElements();
      } else if (take_ != JTake::Skip) {
        sink_->value(root_.o.back().value);
      }
      root_.o.pop_back();
    } else if (stack_.size() == 2 && elements_) {
      sink_->element(stack_.back()->a.back());
    }
    return true;
  }
  JNode& root_;
  JStreamSink* sink_;
  std::vector<JNode*> stack_;
  JTake take_ = JTake::Whole;
  bool skipNext_ = false;  // the value of the current member is dropped unread
  bool elements_ = false;  // the current member's array is handed over element by element
  int skipping_ = 0;       // containers open inside a dropped value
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

namespace {

bool runSax(std::string_view text, TreeSax& sax) {
  // the parser takes a NUL byte for the end of the text and skips a byte-order mark of its own:
  // a value followed by a NUL and more, or a second mark, would read as a sound document
  if (text.find('\0') != std::string_view::npos || text.substr(0, 3) == "\xEF\xBB\xBF") return false;
  std::string store;
  int depth = 0;
  std::string_view prepared = prepare(text, store, depth);
  if (depth > kMaxJsonDepth) return false;
  try {
    return nlohmann::json::sax_parse(prepared.begin(), prepared.end(), &sax, nlohmann::json::input_format_t::json,
                                     true);
  } catch (const std::bad_alloc&) {
    throw;  // the caller tells running out of memory from a damaged document
  } catch (...) {
    return false;
  }
}

}  // namespace

bool parseJsonTree(std::string_view text, JNode& out) {
  out = JNode{};
  TreeSax sax(out);
  bool ok = false;
  try {
    ok = runSax(text, sax);
  } catch (const std::bad_alloc&) {
    out = JNode{};
    throw;
  }
  if (!ok) out = JNode{};
  return ok;
}

bool parseJsonStream(std::string_view text, JStreamSink& sink, JNode::Type& rootType) {
  JNode root;
  TreeSax sax(root, &sink);
  bool ok = runSax(text, sax);
  rootType = root.t;
  return ok;
}

}  // namespace kel

// synth: writes a generated school.
#include <charconv>

#include "kmr.h"
#include "tools/synth/synth.h"

namespace {

template <class T>
bool number(const std::string& s, T& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int cmdSynth(const kmr::Args& a) {
  auto o = kmr::parse(a, {"classes", "seed"});
  int classes = 0;
  uint64_t seed = 1;
  if (o.pos.size() != 1 || !number(o.get("classes"), classes) || classes < 1 || classes > 1000)
    return kmr::usage("synth");
  if (o.has("seed") && !number(o.get("seed"), seed)) return kmr::usage("synth");
  auto err = kel::SynthSchool(classes, seed, o.has("groups"))->Save(o.pos[0]);
  return err.empty() ? 0 : kmr::fail(err);
}

KMR_COMMAND("synth", "--classes N [--seed S] [--groups] OUT", cmdSynth);

}  // namespace

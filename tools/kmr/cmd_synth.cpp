// synth: writes a generated school.
#include "kmr.h"
#include "tools/synth/synth.h"

namespace {

// --classes is required and must be from 1 to 1000. The seed defaults to 1 and seeds both the
// school and its substitutions. --subs must be from 0 to 10000000 and defaults to 0, and --groups
// is a plain flag.
int cmdSynth(const kmr::Args& a) {
  auto o = kmr::parse(a, {"classes", "seed", "subs"});
  int classes = 0;
  int64_t subs = 0;
  uint64_t seed = 1;
  if (o.pos.size() != 1 || !o.has("classes")) return kmr::usage("synth");
  if (!kmr::number(o.get("classes"), classes) || classes < 1 || classes > 1000)
    return kmr::badValue("synth", "classes", o.get("classes"));
  if (o.has("seed") && !kmr::number(o.get("seed"), seed)) return kmr::badValue("synth", "seed", o.get("seed"));
  if (o.has("subs") && (!kmr::number(o.get("subs"), subs) || subs < 0 || subs > 10'000'000))
    return kmr::badValue("synth", "subs", o.get("subs"));
  kel::ProjectP p = kel::SynthSchool(classes, seed, o.has("groups"));
  kel::SynthSubs(*p, subs, seed);
  auto err = p->Save(o.pos[0]);
  return err.empty() ? 0 : kmr::fail(err);
}

KMR_COMMAND("synth", "--classes N [--seed S] [--groups] [--subs N] OUT", cmdSynth);

}  // namespace

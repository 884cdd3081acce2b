// file_peak [CLASSES [SUBS]]: the memory that opening and saving a big project file takes.
// Writes a generated school of CLASSES classes (default 44) with SUBS substitution records
// (default 540,000, a file near the 64 MiB read limit) to a temporary file, in a child process
// so that the figures below start from a clean heap, then loads and saves it and prints the
// heap peak of each (every byte handed out by operator new, counted by this program) against
// the file size, the heap the loaded project keeps, and the process's largest resident size.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/model.h"
#include "tools/heapcount/heap_count.h"
#include "tools/synth/synth.h"

namespace {

using kel::heap::live;
using kel::heap::peak;

double mb(int64_t b) { return double(b) / (1 << 20); }

long maxRssKb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  int classes = argc > 1 ? std::atoi(argv[1]) : 44;
  long subs = argc > 2 ? std::atol(argv[2]) : 540000;
  namespace fs = std::filesystem;
  std::string in = (fs::temp_directory_path() / ("kel_peak_" + std::to_string(getpid()) + ".kmr")).string();
  std::string out = in + ".out";

  pid_t child = fork();
  if (child == 0) {
    kel::ProjectP p = kel::SynthSchool(classes, 1);
    kel::SynthSubs(*p, subs, 1);
    _exit(p->Save(in).empty() ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "could not write %s\n", in.c_str());
    return 1;
  }
  int64_t size = int64_t(fs::file_size(in));

  long rss0 = maxRssKb();
  int64_t base = live.load();
  peak = base;
  kel::LoadResult r = kel::LoadProject(in);
  if (!r.project) {
    std::fprintf(stderr, "load: %s\n", r.err.c_str());
    return 1;
  }
  int64_t loadPeak = peak.load() - base, kept = live.load() - base;
  long rssLoad = maxRssKb();
  size_t records = r.project->Subs.size();

  peak = live.load();
  int64_t before = live.load();
  kel::Error err = r.project->Save(out);
  int64_t savePeak = peak.load() - before;
  long rssSave = maxRssKb();
  if (!err.empty()) std::fprintf(stderr, "save: %s\n", err.c_str());
  r = {};
  fs::remove(in);
  fs::remove(out);

  double per = double(records ? records : 1);
  std::printf("file: %d classes, %zu substitution records, %.1f MB (%lld bytes", classes, records, mb(size),
              (long long)size);
  if (records) std::printf(", %.0f bytes a record", double(size) / per);
  std::printf(")\nload: heap peak %.1f MB (%.2f x the file", mb(loadPeak), double(loadPeak) / double(size));
  if (records) std::printf(", %.0f bytes a record", double(loadPeak) / per);
  std::printf("); the project keeps %.1f MB\n", mb(kept));
  std::printf("save: heap peak %.1f MB above the loaded project (%.2f x the file)\n", mb(savePeak),
              double(savePeak) / double(size));
  std::printf("largest resident size: %.1f MB at start, %.1f MB after loading, %.1f MB after saving\n",
              double(rss0) / 1024, double(rssLoad) / 1024, double(rssSave) / 1024);
  return 0;
}

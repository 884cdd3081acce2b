// The project file decoder must refuse or read any input, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  kel::LoadResult r = kel::DecodeProject(in);
  if (r.project) {
    r.project->Normalize();
    std::string out = kel::EncodeProject(*r.project);
    // what we write we must read back
    kel::LoadResult again = kel::DecodeProject(out);
    if (!again.project) __builtin_trap();
    // nothing may follow the value
    if (kel::DecodeProject(std::string(in) + '\0' + "{}").project) __builtin_trap();
  }
  return 0;
}

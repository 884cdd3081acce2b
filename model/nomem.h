// Running out of memory as an error like any other: a save or an export that cannot have the
// room it needs fails with its own text instead of throwing.
#pragma once
#include <new>
#include <stdexcept>
#include <utility>

#include "model/fsio.h"

namespace kel {

// The error make() returns; std::bad_alloc, or the std::length_error of a string or list
// longer than the address space allows, gives noMemory.
template <class F>
Error orNoMemory(const char* noMemory, F&& make) {
  try {
    return std::forward<F>(make)();
  } catch (const std::bad_alloc&) {
    return noMemory;
  } catch (const std::length_error&) {
    return noMemory;
  }
}

}  // namespace kel

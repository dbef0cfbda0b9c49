#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace purso::fuzzing {

// A broken promise of the code under test: says which, then stops the run so that libFuzzer
// keeps the input as a crash.
inline void require(bool holds, std::string_view promise) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(promise.size()), promise.data());
    std::abort();
}

}  // namespace purso::fuzzing

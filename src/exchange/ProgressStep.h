#pragma once

#include <cstddef>

namespace purso {

// Every how many entries an export or import reports progress: about a hundred reports in all,
// so a million entries do not flood the main queue.
inline std::size_t progressStep(std::size_t count) {
    const std::size_t step = count / 100;
    return step == 0 ? 1 : step;
}

}  // namespace purso

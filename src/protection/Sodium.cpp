#include "protection/Sodium.h"

#include <sodium.h>

namespace purso {

bool sodiumReady() {
    // sodium_init answers 0 the first time and 1 afterwards; -1 means it cannot be used.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace purso

#pragma once

#include <unistd.h>

#include <cstdio>

namespace purso::testing {

// Whether a case that needs file permissions to hold is skipped here: the superuser passes every
// permission check. A skipped case says so on the output.
inline bool skippedAsSuperuser(bool needsPermissions, const char* what) {
    if (!needsPermissions || ::geteuid() != 0) return false;
    std::printf("skipped as the superuser: %s\n", what);
    return true;
}

}  // namespace purso::testing

#pragma once

namespace purso {

// Readies the cryptography library before its first use in this process; safe to call from any
// thread, any number of times. False when the library cannot be used (no source of randomness),
// in which case no PIN can be set and none matches.
bool sodiumReady();

}  // namespace purso

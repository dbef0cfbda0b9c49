#pragma once

#include <functional>
#include <string>
#include <vector>

namespace purso {

// Starts a program with an argument vector (never through a shell) and reaps it off the
// caller's thread, so the window never waits for a browser or mail program. The first argument
// is the program, looked up on PATH. False when it could not be started.
bool launchDetached(std::vector<std::string> arguments);
// The same, and `exited` runs on the reaping thread once the program has ended: true when it
// exited with status 0.
bool launchDetached(std::vector<std::string> arguments, std::function<void(bool succeeded)> exited);

}  // namespace purso

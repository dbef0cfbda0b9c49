#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace purso::testing {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;

    nlohmann::json json() const { return nlohmann::json::parse(out); }
};

// How a run differs from the plain one: more environment, the standard output sent elsewhere
// (/dev/full), a limit on the size of files the tool may write (writes past it fail with EFBIG),
// a umask.
struct RunOptions {
    std::vector<std::string> environment{};
    std::optional<std::filesystem::path> standardInput{};  // instead of `input`
    std::optional<std::filesystem::path> standardOutput{};
    std::optional<std::uint64_t> fileSizeLimit{};
    std::optional<unsigned> umask{};
};

// The built purso-cli on a data folder and a backup folder of its own, in English, in UTC, with
// HOME inside the temporary folder so nothing of the real user is read or written.
class CliRunner {
public:
    CliRunner();

    CliResult run(const std::vector<std::string>& arguments, const std::string& input = {},
                  const RunOptions& options = {}) const;
    // Runs and expects success, failing the test with the command's stderr otherwise.
    CliResult ok(const std::vector<std::string>& arguments) const;

    const std::filesystem::path& root() const { return folder_.path(); }
    std::filesystem::path store() const { return folder_.path() / "data" / "newPurso.sqlite"; }
    std::filesystem::path cloudDocuments() const { return folder_.path() / "cloud" / "Documents"; }

private:
    TempFolder folder_;
};

// A command refused as a usage error: exit code 2, nothing on the standard output, and one line
// on the standard error that holds `message`.
::testing::AssertionResult refusedAsUsage(const CliResult& result, const std::string& message);

// Compares text with a golden file beside the tests, printing a unified diff when they differ.
::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& goldenName);

}  // namespace purso::testing

#include "cli/CliRunner.h"

#include <algorithm>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace purso::testing {

namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeAll(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

CliRunner::CliRunner() {
    std::filesystem::create_directories(folder_.path() / "data");
    std::filesystem::create_directories(folder_.path() / "cloud");
    std::filesystem::create_directories(folder_.path() / "home");
}

CliResult CliRunner::run(const std::vector<std::string>& arguments, const std::string& input,
                         const RunOptions& options) const {
    const auto in = options.standardInput.value_or(folder_.path() / "stdin");
    const auto out = options.standardOutput.value_or(folder_.path() / "stdout");
    const auto err = folder_.path() / "stderr";
    if (!options.standardInput) writeAll(in, input);
    if (!options.standardOutput) writeAll(out, {});

    std::vector<std::string> args{PURSO_CLI_PATH};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env{
        "PURSO_DATA_DIR=" + (folder_.path() / "data").string(),
        "PURSO_CLOUD_DIR=" + (folder_.path() / "cloud").string(),
        "HOME=" + (folder_.path() / "home").string(),
        "XDG_DATA_HOME=" + (folder_.path() / "home").string(),
        "LC_ALL=C.UTF-8",
        "LANG=C.UTF-8",
        "TZ=UTC",
    };
    // A variable given again replaces the default; an empty value removes it.
    for (const auto& extra : options.environment) {
        const auto name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        if (extra.size() > name.size()) env.push_back(extra);
    }
    // Sanitizer settings of the test run reach the tool too.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).starts_with("ASAN_") || std::string_view(*e).starts_with("UBSAN_")) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    CliResult result;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        const int fds[3] = {::open(in.c_str(), O_RDONLY | O_CLOEXEC),
                            ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600),
                            ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)};
        for (int i = 0; i < 3; ++i)
            if (fds[i] < 0 || ::dup2(fds[i], i) < 0) ::_exit(127);
        if (options.fileSizeLimit) {
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.umask) ::umask(static_cast<mode_t>(*options.umask));
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (pid > 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (!options.standardOutput) result.out = readAll(out);
    result.err = readAll(err);
    return result;
}

CliResult CliRunner::ok(const std::vector<std::string>& arguments) const {
    auto result = run(arguments);
    std::string command;
    for (const auto& a : arguments) command += a + " ";
    EXPECT_EQ(result.exitCode, 0) << command << "\nstderr: " << result.err;
    return result;
}

::testing::AssertionResult refusedAsUsage(const CliResult& result, const std::string& message) {
    if (result.exitCode != 2) return ::testing::AssertionFailure() << "exit code " << result.exitCode << ": " << result.err;
    if (result.err.find(message) == std::string::npos)
        return ::testing::AssertionFailure() << "no \"" << message << "\" in: " << result.err;
    if (std::count(result.err.begin(), result.err.end(), '\n') != 1)
        return ::testing::AssertionFailure() << "not one line: " << result.err;
    if (!result.out.empty()) return ::testing::AssertionFailure() << "output: " << result.out;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& goldenName) {
    const std::filesystem::path golden = std::filesystem::path(PURSO_CLI_GOLDEN_DIR) / goldenName;
    const std::string expected = readAll(golden);
    if (expected == actual) return ::testing::AssertionSuccess();
    TempFolder scratch;
    writeAll(scratch / "actual", actual);
    const std::string command = "diff -u '" + golden.string() + "' '" + (scratch / "actual").string() + "' 2>&1";
    std::string diff;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) diff.append(buffer, n);
        pclose(pipe);
    }
    return ::testing::AssertionFailure() << goldenName << " differs:\n" << diff;
}

}  // namespace purso::testing

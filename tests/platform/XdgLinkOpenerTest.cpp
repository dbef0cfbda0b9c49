#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/LinkOpener.h"
#include "support/TempFolder.h"

namespace purso {
namespace {

TEST(XdgLinkOpener, OpensOnlyWebAndMailAddresses) {
    const XdgLinkOpener opener;
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/purso?action=write-review", true},
        {"HTTP://example.org", true},
        {"mailto:support@example.org?subject=Purso", true},
        {"https://", false},
        {"--help", false},  // would be an option of the launcher
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},  // a space or control character splits or hides text
        {"https://example.org/\n--help", false},
        {"", false},
    };
    for (const auto& [address, openable] : cases) EXPECT_EQ(opener.canOpen(address), openable) << address;

    XdgLinkOpener strict;
    EXPECT_EQ(strict.open("--version"), std::unexpected(LinkOpener::Error::notOpenable));
}

TEST(XdgLinkOpener, HandsTheAddressOverAsOneUninterpretedArgument) {
    testing::TempFolder folder;
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    // The launcher stand-in writes its arguments into the inherited end of the pipe and exits.
    const auto launcher = folder / "launcher";
    std::ofstream(launcher) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >&" << channel[1] << "\n";
    ::chmod(launcher.c_str(), 0700);

    const std::string address = "https://example.org/?q=$(touch${IFS}x)&r=`id`;'\"|*";
    XdgLinkOpener opener(launcher.string());
    EXPECT_TRUE(opener.open(address));
    ::close(channel[1]);

    std::string received;
    char buffer[512];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    ::close(channel[0]);
    EXPECT_EQ(received, "1|" + address + "|");
}

TEST(XdgLinkOpener, AMissingLauncherIsReported) {
    XdgLinkOpener opener("/nonexistent/xdg-open");
    EXPECT_EQ(opener.open("https://example.org"), std::unexpected(LinkOpener::Error::launcherFailed));
}

}  // namespace
}  // namespace purso

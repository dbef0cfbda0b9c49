#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <fstream>

#include "platform/DeviceInfo.h"
#include "support/TempFolder.h"

namespace purso {
namespace {

TEST(OperatingSystemDescription, NamesTheSystemWithItsVersion) {
    const struct Case {
        const char* osRelease;
        const char* expected;
    } cases[] = {
        {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
         "Debian GNU/Linux 12 (bookworm)"},
        // A pretty name without the version gets it.
        {"NAME=openSUSE\nPRETTY_NAME='openSUSE Tumbleweed'\nVERSION_ID=\"20241201\"\n",
         "openSUSE Tumbleweed 20241201"},
        {"# a rolling release\nPRETTY_NAME=\"Arch Linux\"\nBUILD_ID=rolling\n", "Arch Linux"},
        // Without a pretty name: the name and the version, else the version's number.
        {"NAME=\"Fedora Linux\"\nVERSION=\"41 (Workstation Edition)\"\nVERSION_ID=41\n",
         "Fedora Linux 41 (Workstation Edition)"},
        {"NAME=Alpine\nVERSION_ID=3.20.3\n", "Alpine 3.20.3"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" OS\"\n", "Say \"hi\" OS"},
        // NAME defaults to Linux.
        {"VERSION_ID=7\n", "Linux 7"},
    };
    testing::TempFolder folder;
    for (const auto& c : cases) {
        std::ofstream(folder / "os-release", std::ios::trunc) << c.osRelease;
        EXPECT_EQ(operatingSystemDescription({folder / "os-release"}), c.expected) << c.osRelease;
    }
}

TEST(OperatingSystemDescription, TakesTheFirstFileThatNamesASystemElseTheKernel) {
    testing::TempFolder folder;
    std::ofstream(folder / "empty") << "# nothing here\n";
    std::ofstream(folder / "usr-lib") << "PRETTY_NAME=\"Ubuntu 24.04.1 LTS\"\nVERSION_ID=\"24.04\"\n";
    EXPECT_EQ(operatingSystemDescription({folder / "missing", folder / "empty", folder / "usr-lib"}),
              "Ubuntu 24.04.1 LTS");

    utsname system{};
    ASSERT_EQ(::uname(&system), 0);
    EXPECT_EQ(operatingSystemDescription({folder / "missing", folder.path()}),
              std::string(system.sysname) + " " + system.release)
        << "a folder is not an os-release file";
}

}  // namespace
}  // namespace purso

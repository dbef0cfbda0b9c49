#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "exchange/PursoAttachmentData.h"
#include "platform/DeviceInfo.h"
#include "platform/MailComposer.h"
#include "support/ManualMainQueue.h"
#include "support/TempFolder.h"

namespace purso::testing {
namespace {

namespace fs = std::filesystem;

TEST(HostDeviceInfo, PrefersThePrettyHostName) {
    TempFolder folder;
    std::ofstream(folder / "machine-info")
        << "# set by hostnamectl\nPRETTY_HOSTNAME=\"Anna's \\\"work\\\" laptop\"\n"
        << "ICON_NAME=computer-laptop\n";
    std::ofstream(folder / "product_name") << "ThinkPad X1\n";
    const HostDeviceInfo device(folder / "machine-info", folder / "product_name");
    EXPECT_EQ(device.name(), "Anna's \"work\" laptop");
    EXPECT_EQ(device.modelIdentifier(), "ThinkPad X1");

    // Without them: the host name and the machine type.
    const HostDeviceInfo bare(folder / "missing", folder / "missing");
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(bare.name(), host[0] ? std::string(host) : "Linux");
    EXPECT_FALSE(bare.modelIdentifier().empty());
}

class XdgEmail : public ::testing::Test {
protected:
    // A stand-in for xdg-email that writes its arguments, one per line, into the inherited end of
    // a pipe; the test reads until the stand-in has exited.
    void SetUp() override {
        ASSERT_EQ(::pipe(channel), 0);
        std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >&" << channel[1] << "\n";
        ::chmod(launcher.c_str(), 0700);
    }

    void TearDown() override {
        if (channel[1] >= 0) ::close(channel[1]);
        ::close(channel[0]);
    }

    std::string arguments() {
        ::close(channel[1]);
        channel[1] = -1;
        std::string received;
        char buffer[512];
        for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) received.append(buffer, n);
        return received;
    }

    TempFolder folder;
    fs::path launcher = folder / "xdg-email";
    int channel[2] = {-1, -1};
};

TEST_F(XdgEmail, HandsTheMailOverAsArgumentsWithTheAttachmentInAPrivateFile) {
    XdgEmailComposer composer(launcher.string(), folder.path());
    ASSERT_TRUE(composer.canSendMail());
    MailMessage mail;
    mail.subject = "Purso entries";
    mail.body = "Income: 1\n$(id) `id`";
    mail.attachments.push_back(
        {std::make_shared<PursoAttachmentData>("Sum,Category", "../2024-03-05 Pad.csv"),
         "application/purso"});
    ASSERT_TRUE(composer.compose(mail));
    const std::string received = arguments();
    const auto attach = received.find("--attach\n");
    ASSERT_NE(attach, std::string::npos) << received;
    const std::string file = received.substr(attach + 9, received.find('\n', attach + 9) - attach - 9);
    EXPECT_EQ(received.substr(0, attach),
              "--utf8\n--subject\nPurso entries\n--body\nIncome: 1\n$(id) `id`\n");
    EXPECT_EQ(fs::path(file).filename(), "2024-03-05 Pad.csv");  // no way out of its folder
    EXPECT_EQ(fs::path(file).parent_path().parent_path(), folder.path());
    std::ifstream in(file);
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "Sum,Category");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(XdgEmail, RefusesWhatItCannotHandOverSafely) {
    EXPECT_FALSE(XdgEmailComposer((folder / "missing").string()).canSendMail());
    EXPECT_EQ(XdgEmailComposer("no-such-mail-program-here").compose({}),
              std::unexpected(MailComposer::Error::cannotSendMail));
    MailMessage mail;
    mail.recipients = {"--help"};
    EXPECT_EQ(XdgEmailComposer(launcher.string()).compose(mail),
              std::unexpected(MailComposer::Error::invalidRecipient));
}

// The attachment's folder is the composer's: a mail program that fails (xdg-email exits with a
// failure when no mail program is set up) has it removed at once and is told on the main queue;
// one handed on stays for the mail program until the composer goes.
TEST_F(XdgEmail, RemovesTheAttachmentsFolderWhenTheMailFailsAndWhenItGoes) {
    const auto mailFolders = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename().string().starts_with("purso-mail-")) found.push_back(entry.path());
        return found;
    };
    MailMessage mail;
    mail.subject = "Purso entries";
    mail.attachments.push_back({std::make_shared<PursoAttachmentData>("Sum,Category", "March.csv"), "text/csv"});
    auto queue = std::make_shared<ManualMainQueue>();

    const auto failing = folder / "failing-xdg-email";
    std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
    ::chmod(failing.c_str(), 0700);
    {
        XdgEmailComposer composer(failing.string(), folder.path(), queue);
        int failures = 0;
        ASSERT_TRUE(composer.compose(mail, [&] { ++failures; })) << "it started";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (failures == 0 && std::chrono::steady_clock::now() < deadline) {
            queue->drain();
            std::this_thread::yield();
        }
        EXPECT_EQ(failures, 1) << "the failure is told";
        EXPECT_TRUE(mailFolders().empty()) << "its folder went at once";
    }

    {
        XdgEmailComposer composer(launcher.string(), folder.path(), queue);
        ASSERT_TRUE(composer.compose(mail, [] { ADD_FAILURE() << "a mail handed on is no failure"; }));
        arguments();  // the stand-in has exited
        queue->drain();
        EXPECT_EQ(mailFolders().size(), 1u) << "kept for the mail program";
    }
    queue->drain();
    EXPECT_TRUE(mailFolders().empty()) << "removed when the composer went";
}

}  // namespace
}  // namespace purso::testing

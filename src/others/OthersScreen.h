#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "others/OthersItem.h"
#include "platform/DeviceInfo.h"
#include "platform/LinkOpener.h"
#include "platform/MailComposer.h"

// The others menu: what it needs for the mail and the links it handles itself, and whom it
// tells about every other row.
namespace purso::OthersScreen {

// Where support mail goes, the help and community pages lead and reviews are written. The
// standard ones are set when the application is configured (PURSO_SUPPORT_ADDRESS,
// PURSO_HELP_PAGE, PURSO_COMMUNITY_PAGE, PURSO_WRITE_REVIEW_PAGE); the menu shows no row that
// would lead nowhere: neither support mail row without an address, no help, community or rating
// row without its page.
struct Contacts {
    std::string supportAddress;
    std::string helpPage;
    std::string communityPage;
    std::string writeReviewPage;

    static Contacts standard();
};

struct Services {
    std::shared_ptr<MailComposer> mailComposer;
    std::shared_ptr<LinkOpener> linkOpener;
    std::shared_ptr<const DeviceInfo> deviceInfo;
    // Where the operating system's name and version are read, in order.
    std::vector<std::filesystem::path> osReleaseFiles = standardOsReleaseFiles();
    // The version support mail names; nothing leaves it out.
    std::optional<std::string> applicationVersion = standardApplicationVersion();
    Contacts contacts = Contacts::standard();

    static std::optional<std::string> standardApplicationVersion();
};

class Delegate {
public:
    virtual ~Delegate() = default;
    // A row that opens another screen or flow, or the rating: categories, batch changes,
    // backups, export, password, settings, about, rate.
    virtual void othersItemChosen(OthersItem item) = 0;
};

}  // namespace purso::OthersScreen

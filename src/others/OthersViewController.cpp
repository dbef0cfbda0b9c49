/*
 * Shows the others menu and handles the taps on it. Link and support mail rows are served here
 * with the given services, and the remaining rows go to the delegate. The list is replaced as a
 * whole on reloadData, which also runs before each appearance.
 */
#include "others/OthersViewController.h"

#include "kit/alerts/AlertController.h"
#include "others/SupportContacts.h"
#include "others/SupportMail.h"
#include "settings/ReviewsAdapter.h"
#include "text/LocalizedText.h"

namespace purso::OthersScreen {

Contacts Contacts::standard() {
    return {PURSO_SUPPORT_ADDRESS, PURSO_HELP_PAGE, PURSO_COMMUNITY_PAGE,
            ReviewsAdapter::defaultWriteReviewPageAddress()};
}

std::optional<std::string> Services::standardApplicationVersion() {
    auto version = purso::applicationVersion();
    // An empty version becomes no value, so that support mail leaves it out.
    if (version.empty()) return std::nullopt;
    return version;
}

}  // namespace purso::OthersScreen

namespace purso {

// `services_` is declared before `dataSource_` and so is ready when the first list reads its
// contacts.
OthersViewController::OthersViewController(OthersScreen::Services services)
    : services_(std::move(services)), dataSource_(std::make_shared<OthersDataSource>(services_.contacts)) {
    setTitle(localizedText("TabTitles", "settings"));
    setPrefersLargeTitle(true);
}

void OthersViewController::viewWillAppear(bool /*animated*/) {
    reloadData();
}

void OthersViewController::reloadData() {
    setTitle(localizedText("TabTitles", "settings"));
    // The new list is in place before the notification, so whoever reads the rows in answer to it
    // gets the new ones.
    dataSource_ = std::make_shared<OthersDataSource>(services_.contacts);
    notify(ScreenChange::Kind::reloadData);
}

void OthersViewController::didSelectRow(IndexPath indexPath) {
    const auto item = dataSource_->item(indexPath);
    // A tap is dropped when its index path yields no item or when something is presented over the
    // menu.
    if (!item || isCoveredByPresentation()) return;
    // The notification or the delegate may cause the last outside reference to this screen to be
    // released.
    auto keepAlive = shared_from_this();
    notify(ScreenChange{ScreenChange::Kind::deselectRow, {indexPath}, {}, true});
    switch (*item) {
        case OthersItem::faq: return openLink(services_.contacts.helpPage);
        case OthersItem::vkGroup: return openLink(services_.contacts.communityPage);
        case OthersItem::bugReport: return sendSupportMail(localizedText("OthersFlow", "bugSubject"));
        case OthersItem::feedback: return sendSupportMail(localizedText("OthersFlow", "feedbackSubject"));
        default:
            if (delegate) delegate->othersItemChosen(*item);
    }
}

MailMessage OthersViewController::supportMail(std::string subject) const {
    MailMessage message;
    if (!services_.contacts.supportAddress.empty())
        message.recipients.push_back(services_.contacts.supportAddress);
    message.subject = std::move(subject);
    // Without device information the model is passed on as an empty string.
    const std::string model = services_.deviceInfo ? services_.deviceInfo->modelIdentifier() : std::string();
    message.body = supportMailBody(services_.applicationVersion, model,
                                   operatingSystemDescription(services_.osReleaseFiles));
    return message;
}

void OthersViewController::sendSupportMail(std::string subject) {
    auto& composer = services_.mailComposer;
    std::weak_ptr<ViewController> weak = weak_from_this();
    // Failure can also be reported after compose has returned, when the screen may be gone; the
    // weak reference then makes the callback do nothing.
    const auto failedLater = [weak] {
        if (auto self = std::static_pointer_cast<OthersViewController>(weak.lock())) self->showCannotSendMail();
    };
    // The checks run from left to right, so the message is built only once a composer says it can
    // send. A failure at any of the three steps leads to the alert below.
    if (composer && composer->canSendMail() && composer->compose(supportMail(std::move(subject)), failedLater))
        return;
    showCannotSendMail();
}

void OthersViewController::showCannotSendMail() {
    auto alert = AlertController::notice("", localizedText("OthersFlow", "canNotSendMailMessage"));
    present(std::move(alert), true);
}

void OthersViewController::openLink(const std::string& address) {
    auto& opener = services_.linkOpener;
    // Nothing is shown to the user when a link cannot be opened.
    if (address.empty() || !opener || !opener->canOpen(address)) return;
    (void)opener->open(address);
}

}  // namespace purso

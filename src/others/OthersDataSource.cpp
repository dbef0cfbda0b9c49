/*
 * Builds the sections of the others menu from the configured contacts and gives a row's cell its
 * localized title. The sections are put together once, before the base class is constructed, so
 * changed contacts need a new object, which the menu screen makes in its reloadData.
 */
#include "others/OthersDataSource.h"

#include "text/LocalizedText.h"

namespace purso {

namespace {

std::vector<OthersDataSource::Section> menuSections(const OthersScreen::Contacts& contacts) {
    using enum OthersItem;
    std::vector<OthersItem> about = {aboutApp};
    // Language and page must both allow a row: in the community language with an empty help page,
    // faq stays out while vkGroup can still appear.
    if (OthersDataSource::showsCommunityRows()) {
        if (!contacts.helpPage.empty()) about.push_back(faq);
        if (!contacts.communityPage.empty()) about.push_back(vkGroup);
    }
    std::vector<OthersItem> contact;
    if (!contacts.supportAddress.empty()) contact.insert(contact.end(), {bugReport, feedback});
    if (!contacts.writeReviewPage.empty()) contact.push_back(rateApp);
    std::vector<OthersDataSource::Section> sections = {
        {std::nullopt, {categories, batchChanges, history}},
        {std::nullopt, {backups, export_}},
        {std::nullopt, {password}},
        {std::nullopt, {additionalSettings}},
        {std::nullopt, std::move(about)},
    };
    // With neither a support address nor a review page the menu has five sections instead of six.
    if (!contact.empty()) sections.push_back({std::nullopt, std::move(contact)});
    return sections;
}

}  // namespace

OthersDataSource::OthersDataSource(const OthersScreen::Contacts& contacts)
    : GenericDataSource(menuSections(contacts), [](const OthersItem& item) {
          Cell cell;
          cell.title = title(item);
          return cell;
      }) {}

bool OthersDataSource::showsCommunityRows() {
    // The language is recognized by its translated mail subject, not by a language code, so that
    // translation and the constant have to change together.
    return localizedText("OthersFlow", "feedbackSubject") == kCommunityFeedbackSubject;
}

std::string OthersDataSource::title(OthersItem item) {
    switch (item) {
        case OthersItem::categories: return localizedText("OthersFlow", "categories");
        case OthersItem::batchChanges: return localizedText("OthersFlow", "batchChanges");
        case OthersItem::backups: return localizedText("OthersFlow", "iCloud");
        case OthersItem::export_: return localizedText("OthersFlow", "export");
        case OthersItem::password: return localizedText("Settings", "password");
        case OthersItem::additionalSettings: return localizedText("OthersFlow", "additionalSettings");
        case OthersItem::aboutApp: return localizedText("OthersFlow", "aboutApp");
        case OthersItem::faq: return localizedText("OthersFlow", "faq");
        case OthersItem::bugReport: return localizedText("OthersFlow", "bugReport");
        case OthersItem::feedback: return localizedText("OthersFlow", "feedback");
        case OthersItem::vkGroup: return localizedText("OthersFlow", "vkGroup");
        case OthersItem::rateApp: return localizedText("OthersFlow", "rateApp");
        case OthersItem::history: return localizedText("Undo", "history");
    }
    // Reached only by a value outside the enumeration, since the thirteen items return above.
    return {};
}

}  // namespace purso

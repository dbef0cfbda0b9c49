#pragma once

#include <string>
#include <string_view>

#include "kit/GenericDataSource.h"
#include "others/OthersItem.h"
#include "others/OthersScreen.h"

namespace purso {

// The others menu: up to six untitled sections, each row showing only its title.
//   categories, batch changes | backup, export | password | settings |
//   about (with help and community in one language) | problem report, feedback, rating
// The help and community rows are for the users of one language only: they are shown when the
// feedback mail's subject is that language's text. A row that would lead nowhere is not shown:
// the problem report and feedback without a support address, help and community without their
// page, the rating without a review page (a section left empty goes too). The texts are those of
// the current language when the list is made.
class OthersDataSource final : public GenericDataSource<OthersItem> {
public:
    // The feedback subject of the language whose users have the help and community pages.
    static constexpr std::string_view kCommunityFeedbackSubject = "Отзыв о Purso";

    explicit OthersDataSource(const OthersScreen::Contacts& contacts);

    static bool showsCommunityRows();
    static std::string title(OthersItem item);
};

}  // namespace purso

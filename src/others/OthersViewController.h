#pragma once

#include <memory>
#include <string>

#include "kit/TableViewController.h"
#include "others/OthersDataSource.h"
#include "others/OthersScreen.h"

namespace purso {

// The others menu (the fourth tab's root). The help and community rows open their pages, the
// problem report and feedback rows hand support mail to the mail program; every other row is
// passed to the delegate. Which of those rows show follows the services' contacts. A tapped row is deselected. The rows and their texts are read anew
// each time the menu appears, so a change of language shows.
class OthersViewController final : public TableViewController {
public:
    explicit OthersViewController(OthersScreen::Services services);

    OthersScreen::Delegate* delegate = nullptr;  // not owned

    const TableDataSource* tableDataSource() const override { return dataSource_.get(); }
    void didSelectRow(IndexPath indexPath) override;
    void reloadData();

    // The mail the problem report and feedback rows hand on, with its subject.
    MailMessage supportMail(std::string subject) const;

protected:
    void viewWillAppear(bool animated) override;

private:
    // Without a mail program (or when it cannot be started) an alert says that no mail can be
    // sent.
    void sendSupportMail(std::string subject);
    // "Cannot send mail", over this screen.
    void showCannotSendMail();
    // An address the opener cannot open, or none, is ignored.
    void openLink(const std::string& address);

    OthersScreen::Services services_;
    std::shared_ptr<OthersDataSource> dataSource_;
};

}  // namespace purso

#pragma once

#include <memory>

#include "entry/AmountStringFormatter.h"
#include "kit/CanReloadData.h"
#include "kit/TableViewController.h"
#include "settings/screens/SettingsDataSource.h"
#include "settings/screens/SettingsScreen.h"

namespace purso {

// The settings screen: the six entry and display preferences, read anew each time the screen
// appears. A tap on a row changes that setting through the delegate (a switch flips, the note
// size and the amount format move to their next value), and only that row is read again and
// redrawn, so the new value shows at once. The rest of the application reads the settings when
// it uses them, so nothing else needs telling. Pushed with the tab bar hidden.
class SettingsViewController final : public TableViewController, public CanReloadData {
public:
    // `formatter` writes the amount format's sample.
    explicit SettingsViewController(std::shared_ptr<const AmountStringFormatter> formatter);

    SettingsScreen::DataSource* dataSource = nullptr;  // not owned
    SettingsScreen::Delegate* delegate = nullptr;      // not owned
    const std::shared_ptr<const AmountStringFormatter> formatter;

    // Nothing (an empty table) while there is no data source.
    const TableDataSource* tableDataSource() const override { return list(); }
    void didSelectRow(IndexPath indexPath) override;

    // Reads every setting again and redraws the table.
    void reloadData() override;

protected:
    void viewWillAppear(bool animated) override;

private:
    // Made from the data source on first use.
    SettingsDataSource* list() const;

    mutable std::shared_ptr<SettingsDataSource> list_;
};

}  // namespace purso

#pragma once

// What the whole-application tests share: the application on a temporary data folder with the
// test ports, and the way to its tabs, stacks, tables and alerts, as a user reaches them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/AppDelegate.h"
#include "app/RootTabBarController.h"
#include "kit/NavigationController.h"
#include "kit/TableViewController.h"
#include "kit/Window.h"
#include "kit/alerts/AlertController.h"
#include "model/PlainRecordData.h"
#include "storage/SqliteStore.h"
#include "support/AppTestPorts.h"
#include "support/TableRows.h"
#include "support/TempFolder.h"

namespace purso::testing {

// Entries in one order whatever order they came in, to compare journals as collections.
inline std::vector<PlainRecordData> sortedEntries(std::vector<PlainRecordData> entries) {
    std::ranges::sort(entries, [](const PlainRecordData& a, const PlainRecordData& b) {
        return std::tie(a.date, a.amount, a.category, a.subcategory, a.note) <
               std::tie(b.date, b.amount, b.category, b.subcategory, b.note);
    });
    return entries;
}

class AppDriver : public ::testing::Test {
protected:
    SqliteStore& store() const { return app->allDependencies().storage(); }
    // Every entry of the journal, in sortedEntries' order.
    std::vector<PlainRecordData> journal() const {
        std::vector<PlainRecordData> entries;
        if (const auto records = store().allRecords(); records && *records)
            for (const auto& record : **records) entries.push_back(plainRecordData(record));
        return sortedEntries(std::move(entries));
    }

    RootTabBarController& tabs() const {
        return dynamic_cast<RootTabBarController&>(*app->window()->rootViewController());
    }
    NavigationController& stack(int tab) const {
        return dynamic_cast<NavigationController&>(*tabs().viewControllers().at(static_cast<std::size_t>(tab)));
    }
    void select(int tab) {
        tabs().setSelectedIndex(tab);
        fakes.settle();
    }
    ViewController* top() const { return stack(tabs().selectedIndex()).topViewController(); }
    TableViewController& table() const { return dynamic_cast<TableViewController&>(*top()); }

    // The screen presented over everything else, if any.
    ViewController* frontmost() const {
        ViewController* front = nullptr;
        for (auto* shown = tabs().presentedViewController(); shown; shown = shown->presentedViewController())
            front = shown;
        return front;
    }
    AlertController* shownAlert() const { return dynamic_cast<AlertController*>(frontmost()); }
    void tapButton(const std::string& title) {
        auto* shown = shownAlert();
        if (!shown) throw std::runtime_error("no alert");
        const auto& actions = shown->actions();
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i].title == title) {
                shown->tapAction(static_cast<int>(i));
                return fakes.settle();
            }
        throw std::runtime_error("no button " + title);
    }

    // The row of that title on the table on top (in that section, when one is given).
    std::optional<IndexPath> rowTitled(const std::string& title, std::optional<int> inSection = std::nullopt) const {
        const auto* source = table().tableDataSource();
        for (int s = 0; source && s < source->numberOfSections(); ++s)
            for (int r = 0; r < source->numberOfRows(s) && (!inSection || s == *inSection); ++r)
                if (source->cell({s, r}).title == title) return IndexPath{s, r};
        return std::nullopt;
    }
    void tap(const std::string& title, std::optional<int> inSection = std::nullopt) {
        const auto row = rowTitled(title, inSection);
        if (!row) throw std::runtime_error("no row " + title + " on " + top()->title());
        table().didSelectRow(*row);
        fakes.settle();
    }

    TempFolder folder;
    AppTestPorts fakes;
    std::unique_ptr<AppDelegate> app;
};

}  // namespace purso::testing

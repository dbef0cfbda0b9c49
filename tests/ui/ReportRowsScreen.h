#pragma once

// A table screen with the rows the report screens draw: a pie chart of six slices with its
// legend, a month's row with three bars placed on a track of 0.65 of the width, a category's row
// with one bar, and two buttons under the list. It writes down the slice taps and button presses
// it hears. Shown on the Reports tab's stack.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/TableViewController.h"
#include "kit/Window.h"
#include "model/Palette.h"
#include "reports/PieChartReportItem.h"

namespace purso::testing {

struct ReportSlice {
    const char* name;
    double fraction;
    const char* id;
};

// The chart's slices, in drawing order (clockwise from the top).
inline const std::vector<ReportSlice> kReportSlices{
    {"Food", 0.30, "x-purso://store/Category/p1"},
    {"Housing and household", 0.20, "x-purso://store/Category/p2"},
    {"Transport", 0.15, "x-purso://store/Category/p3"},
    {"Health", 0.10, "x-purso://store/Category/p4"},
    {"Leisure", 0.10, "x-purso://store/Category/p5"},
    {"Others", 0.15, "othersCategoryID"},
};

inline std::string spokenShare(const ReportSlice& slice) {
    return std::string(slice.name) + ", " + std::to_string(static_cast<int>(slice.fraction * 100 + 0.5)) +
           " percent";
}

class ReportRowsTable final : public TableDataSource {
public:
    int numberOfSections() const override { return 3; }
    int numberOfRows(int /*section*/) const override { return 1; }
    std::optional<std::string> titleForHeader(int section) const override {
        switch (section) {
            case 0: return "Expenses";
            case 1: return "March 2024";
            default: return "Income";
        }
    }
    Cell cell(IndexPath at) const override {
        Cell cell;
        if (at.row != 0) return cell;
        cell.selectable = false;
        switch (at.section) {
            case 0: {
                const int count = static_cast<int>(kReportSlices.size());
                for (int i = 0; i < count; ++i) {
                    const auto& slice = kReportSlices[static_cast<std::size_t>(i)];
                    cell.slices.push_back({slice.name, slice.fraction, sliceColor(false, i, count), slice.id,
                                           spokenShare(slice)});
                }
                return cell;
            }
            case 1:
                // Income 1000 and expenses 400 of a largest amount of 1000: the difference bar and
                // the income bar from the track's start, the expenses bar ending with the income.
                cell.title = "+1,000.00";
                cell.titleColor = palette::amountGreen;
                cell.subtitle = "-400.00";
                cell.subtitleColor = palette::amountRed;
                cell.valueText = "600.00";
                cell.valueColor = palette::amountGreen;
                cell.bars = {
                    {1.0, palette::barGreen, 0}, {0.4, palette::barRed, 0.6}, {0.6, palette::barGreen, 0}};
                cell.barTrack = 0.65;
                cell.height = 50;
                cell.selectable = true;
                return cell;
            default:
                cell.title = "Salary - 100.0%";
                cell.valueText = "+1,000.00";
                cell.valueColor = palette::amountGreen;
                cell.bars = {{0.3, palette::barGreen}};
                cell.selectable = true;
                return cell;
        }
    }
};

class ReportRowsScreen final : public TableViewController {
public:
    ReportRowsScreen() {
        setTitle("Report rows");
        setFooterButtons({"Check all", "Uncheck all"});
    }

    const TableDataSource* tableDataSource() const override { return table_.get(); }
    void didTapSlice(IndexPath at, const std::string& id) override { tappedSlices.emplace_back(at, id); }
    void didPressFooterButton(int index) override { pressedButtons.push_back(index); }

    std::vector<std::pair<IndexPath, std::string>> tappedSlices;
    std::vector<int> pressedButtons;

private:
    std::shared_ptr<ReportRowsTable> table_ = std::make_shared<ReportRowsTable>();
};

// Puts a fresh report rows screen on top of the Reports tab's stack (the tab must be selected).
inline std::shared_ptr<ReportRowsScreen> pushReportRows(Window& window) {
    auto* tabs = dynamic_cast<TabBarController*>(window.rootViewController());
    if (!tabs || tabs->viewControllers().size() < 3) return nullptr;
    auto* stack = dynamic_cast<NavigationController*>(tabs->viewControllers()[2].get());
    if (!stack) return nullptr;
    auto screen = std::make_shared<ReportRowsScreen>();
    stack->pushViewController(screen, false);
    return screen;
}

}  // namespace purso::testing

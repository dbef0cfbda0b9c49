#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "journal/JournalPeriodCellViewModel.h"
#include "kit/GenericDataSource.h"
#include "kit/ScreenChange.h"
#include "kit/alerts/DeleteConfirmationAlertResult.h"
#include "model/PeriodStringFormatter.h"
#include "storage/StorageServices.h"

namespace purso {

// The list of months (journal) or days (month screen): one section while there are periods,
// none when there are none; rows in the given order, each deletable after a confirmation.
template <JournalPeriod P>
class JournalPeriodListDataSource final : public GenericDataSource<P> {
public:
    using ViewModelBuilder = std::function<JournalPeriodCellViewModel(const P&, const PeriodStringFormatter&)>;
    using DeleteConfirmation =
        std::function<void(const P&, std::function<void(DeleteConfirmationAlertResult)> completion)>;
    using DeleteAction = std::function<void(const P&, std::function<void(StorageDone)> completion)>;
    using ChangeHandler = std::function<void(const ScreenChange&)>;

    explicit JournalPeriodListDataSource(std::shared_ptr<const PeriodStringFormatter> formatter)
        : formatter_(std::move(formatter)) {
        this->cellConfigurator = [this](const P& period) {
            return viewModelBuilder ? viewModelBuilder(period, *formatter_).cell() : Cell{};
        };
    }

    const PeriodStringFormatter& formatter() const { return *formatter_; }

    const std::vector<P>& periods() const {
        static const std::vector<P> none;
        return this->sections.empty() ? none : this->sections.front().items;
    }

    void setPeriods(std::vector<P> periods) {
        this->sections.clear();
        if (!periods.empty()) this->sections.push_back({std::nullopt, std::move(periods)});
    }

    ViewModelBuilder viewModelBuilder = [](const P& period, const PeriodStringFormatter& formatter) {
        return JournalPeriodCellViewModel::make(period, formatter);
    };
    DeleteConfirmation deleteConfirmation;
    DeleteAction deleteAction;
    // Told how the table changed after a deletion.
    ChangeHandler changeHandler;

    // The swipe-delete of a row: confirmation, then deletion; on success the row (or the
    // section, for its last row) goes, on failure or cancel the swipe closes.
    void commitDelete(IndexPath indexPath) {
        auto period = this->item(indexPath);
        if (!period) return;
        auto weak = std::weak_ptr<JournalPeriodListDataSource>(
            std::static_pointer_cast<JournalPeriodListDataSource>(this->shared_from_this()));
        auto remove = [weak, period = *period] {
            auto self = weak.lock();
            if (!self || !self->deleteAction) return;
            self->deleteAction(period, [weak, period](StorageDone done) {
                if (auto self = weak.lock()) self->finishDelete(period, done.has_value());
            });
        };
        if (!deleteConfirmation) return remove();
        deleteConfirmation(*period, [weak, remove](DeleteConfirmationAlertResult result) {
            if (result == DeleteConfirmationAlertResult::delete_) return remove();
            if (auto self = weak.lock()) self->report(ScreenChange::of(ScreenChange::Kind::endEditing, true));
        });
    }

private:
    void finishDelete(const P& period, bool succeeded) {
        if (!succeeded) return report(ScreenChange::of(ScreenChange::Kind::endEditing, true));
        auto& shown = this->sections;
        if (shown.empty()) return report(ScreenChange::of(ScreenChange::Kind::reloadData));
        auto& items = shown.front().items;
        auto found = std::find_if(items.begin(), items.end(), [&](const P& p) { return p.id == period.id; });
        // The list was read anew meanwhile and no longer holds the period.
        if (found == items.end()) return report(ScreenChange::of(ScreenChange::Kind::reloadData));
        const int row = static_cast<int>(found - items.begin());
        items.erase(found);
        if (items.empty()) {
            shown.clear();
            report(ScreenChange::sectionsDeleted({0}));
        } else {
            report(ScreenChange::rowsDeleted({{0, row}}));
        }
    }

    void report(const ScreenChange& change) const {
        if (changeHandler) changeHandler(change);
    }

    std::shared_ptr<const PeriodStringFormatter> formatter_;
};

}  // namespace purso

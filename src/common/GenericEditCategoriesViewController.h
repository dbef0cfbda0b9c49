#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/GenericDataSource.h"
#include "kit/StackDeparture.h"
#include "kit/TableViewController.h"
#include "kit/alerts/AlertController.h"
#include "kit/alerts/DeleteConfirmation.h"
#include "model/Category.h"
#include "platform/MainQueue.h"
#include "storage/StorageServices.h"
#include "text/LocalizedText.h"

namespace purso {

// The editing list of every category (Predicate = std::monostate) or of one category's
// subcategories (Predicate = Category): names, an add button, a swipe to delete that first asks
// with the entries the deletion takes along. Read anew each time it appears.
template <class Item, class Predicate>
class GenericEditCategoriesViewController final : public TableViewController {
public:
    using Items = std::vector<Item>;

    struct Input {
        Predicate predicate;
        DeleteConfirmationSubject subject = DeleteConfirmationSubject::thisCategory;
    };

    class DataSource {
    public:
        virtual ~DataSource() = default;
        virtual StorageResult<Items> list(const Predicate& predicate) = 0;
        // Nothing when the count cannot be read.
        virtual std::optional<int> recordsCount(const Item& item) = 0;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual StorageDone deleteItem(const Item& item) = 0;
        virtual void select(const Item& item) = 0;
        virtual void addTapped(GenericEditCategoriesViewController& requester) = 0;
        virtual StorageDone create(std::string_view name, const Predicate& predicate) = 0;
        // The list left the stack.
        virtual void finished(GenericEditCategoriesViewController& list) = 0;
    };

    GenericEditCategoriesViewController(Input input, std::shared_ptr<MainQueue> mainQueue, std::string title)
        : input(std::move(input)),
          mainQueue_(std::move(mainQueue)),
          table_(std::make_shared<GenericDataSource<Item>>()) {
        setTitle(std::move(title));
        table_->sections = {{std::nullopt, {}}};
        table_->cellConfigurator = [](const Item& item) {
            Cell cell;
            cell.title = item.data.name;
            cell.accessory = CellAccessory::disclosureIndicator;
            cell.deletable = true;
            return cell;
        };
        setRightBarButtonItem(BarButtonItem{BarButtonItem::SystemItem::add, {}, [this] {
                                                if (delegate) delegate->addTapped(*this);
                                            }});
    }

    const Input input;
    DataSource* dataSource = nullptr;  // not owned
    Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return table_.get(); }

    void reloadData() {
        auto items = dataSource ? dataSource->list(input.predicate) : StorageResult<Items>{};
        table_->sections = {{std::nullopt, items ? std::move(*items) : Items{}}};
        notify(ScreenChange::Kind::reloadData);
    }

    void didSelectRow(IndexPath indexPath) override {
        auto item = table_->item(indexPath);
        if (!item || !delegate) return;
        auto keepAlive = shared_from_this();
        delegate->select(*item);
    }

    // Asks with the entries' count first (without entries, with the name only). A count that cannot be read deletes nothing: the
    // entries would go without the question.
    void commitDelete(IndexPath indexPath) override {
        auto item = table_->item(indexPath);
        if (!item || !dataSource || !delegate || isCoveredByPresentation())
            return notify(ScreenChange::Kind::endEditing);
        const auto count = dataSource->recordsCount(*item);
        if (!count) {
            notify(ScreenChange::Kind::endEditing);
            return reloadData();
        }
        std::weak_ptr<ViewController> weak = weak_from_this();
        auto answered = [this, weak, item = *item](DeleteConfirmationAlertResult answer) {
            if (weak.expired()) return;
            if (answer == DeleteConfirmationAlertResult::delete_)
                deleteItem(item);
            else
                notify(ScreenChange::Kind::endEditing);
        };
        // Without entries there is nothing to count: a plain question with the name.
        present(*count == 0 ? makeEmptyDeleteConfirmation(input.subject, item->data.name, std::move(answered))
                            : makeDeleteConfirmation(input.subject, *count, std::move(answered)),
                true);
    }

    // The name entered after the add button.
    void createItem(const std::string& name) {
        if (!delegate || isCoveredByPresentation()) return;
        auto keepAlive = shared_from_this();
        (void)delegate->create(name, input.predicate);
        reloadData();
    }

protected:
    void viewWillAppear(bool /*animated*/) override { reloadData(); }

    void viewDidDisappear(bool /*animated*/) override {
        if (!mainQueue_) return;
        std::weak_ptr<ViewController> weak = weak_from_this();
        checkStackDeparture(*this, *mainQueue_, [this, weak] {
            if (weak.expired() || reportedEnd_ || !delegate) return;
            reportedEnd_ = true;
            delegate->finished(*this);
        });
    }

private:
    void deleteItem(const Item& item) {
        if (!delegate) return;
        auto keepAlive = shared_from_this();
        // A covered list deletes nothing: the store may be in another change (an import).
        const auto deleted = isCoveredByPresentation() ? StorageDone(std::unexpected(StorageError::contextNotSaved))
                                                       : delegate->deleteItem(item);
        if (!deleted) {
            notify(ScreenChange::Kind::endEditing);
            reloadData();
            // While the application is locked its entries stay: say why nothing went.
            if (deleted.error() == StorageError::journalLocked)
                present(AlertController::notice(localizedText("DeleteConfirmation", "lockedTitle"),
                                                localizedText("DeleteConfirmation", "lockedMessage")),
                        true);
            return;
        }
        auto& rows = table_->sections.front().items;
        const auto found = std::find(rows.begin(), rows.end(), item);
        if (found == rows.end()) return reloadData();
        const int row = static_cast<int>(found - rows.begin());
        rows.erase(found);
        notify(ScreenChange::rowsDeleted({{0, row}}));
    }

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<GenericDataSource<Item>> table_;
    bool reportedEnd_ = false;
};

using EditCategoriesViewController = GenericEditCategoriesViewController<Category, std::monostate>;
using EditSubcategoriesViewController = GenericEditCategoriesViewController<Subcategory, Category>;

}  // namespace purso

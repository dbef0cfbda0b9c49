#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/categories/CategoryPickingFlow.h"
#include "kit/GenericDataSource.h"
#include "kit/StackDeparture.h"
#include "kit/TableViewController.h"
#include "model/TextTrimming.h"
#include "model/CheckableItem.h"
#include "platform/MainQueue.h"

namespace purso {

// The picking list of categories (Predicate = std::monostate) or of one category's
// subcategories (Predicate = Category): the items' names with a check mark on the selected
// one, a search field, and an add button for every purpose but the batch filter. Read anew each
// time it appears and at every change of the search text.
template <class Item, class Predicate>
class GenericCategoryPickingViewController final : public TableViewController {
public:
    using Items = std::vector<Item>;

    struct Input {
        CategoryPickingFlow::Purpose purpose = CategoryPickingFlow::Purpose::recordCategory;
        Predicate predicate;
        std::optional<Item> selectedCategory;
    };

    class DataSource {
    public:
        virtual ~DataSource() = default;
        virtual StorageResult<Items> list(const Predicate& predicate) = 0;
        virtual StorageResult<Items> search(std::string_view text, const Predicate& predicate) = 0;
        // The row that stands for no item at all (no subcategory).
        virtual bool isNoneItem(const Item& item, const Predicate& predicate) = 0;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void didPick(const Item& item) = 0;
        virtual void didPickNone() = 0;
        virtual StorageDone create(std::string_view name, const Predicate& predicate) = 0;
        // The list as shown.
        virtual Items transform(Items list) = 0;
        virtual void addTapped(GenericCategoryPickingViewController& requester) = 0;
        // The list left the stack without a pick.
        virtual void finished() = 0;
    };

    GenericCategoryPickingViewController(Input input, std::shared_ptr<MainQueue> mainQueue, std::string title)
        : input(std::move(input)),
          mainQueue_(std::move(mainQueue)),
          table_(std::make_shared<GenericDataSource<CheckableItem<Item>>>()),
          selected_(this->input.selectedCategory) {
        setTitle(std::move(title));
        setSearchBar(SearchBar{});
        table_->sections = {{std::nullopt, {}}};
        table_->cellConfigurator = [](const CheckableItem<Item>& row) {
            Cell cell;
            cell.title = row.item.data.name;
            cell.accessory = row.checked ? CellAccessory::checkmark : CellAccessory::none;
            return cell;
        };
        if (this->input.purpose != CategoryPickingFlow::Purpose::batchChangePredicateCategory)
            setRightBarButtonItem(BarButtonItem{BarButtonItem::SystemItem::add, {}, [this] { addTapped(); }});
    }

    const Input input;
    DataSource* dataSource = nullptr;  // not owned
    Delegate* delegate = nullptr;      // not owned

    const TableDataSource* tableDataSource() const override { return table_.get(); }
    const std::optional<Item>& selectedItem() const { return selected_; }

    void reloadData() {
        Items items;
        const auto text = searchBar() ? searchBar()->text : std::string();
        if (dataSource) {
            auto found = trimmedWhitespace(text).empty() ? dataSource->list(input.predicate)
                                                         : dataSource->search(text, input.predicate);
            if (found) items = delegate ? delegate->transform(std::move(*found)) : std::move(*found);
        }
        std::vector<CheckableItem<Item>> rows;
        rows.reserve(items.size());
        for (auto& item : items) {
            const bool checked = selected_ && *selected_ == item;
            rows.push_back({std::move(item), checked});
        }
        table_->sections = {{std::nullopt, std::move(rows)}};
        notify(ScreenChange::Kind::reloadData);
    }

    void didSelectRow(IndexPath indexPath) override {
        auto row = table_->item(indexPath);
        if (!row || !delegate) return;
        auto keepAlive = shared_from_this();
        if (dataSource && dataSource->isNoneItem(row->item, input.predicate)) {
            answered_ = true;
            delegate->didPickNone();
            return;
        }
        pick(row->item);
    }

    // The name entered after the add button: whatever the store answers, the item of exactly
    // that name is picked when there is one, so an existing name picks the existing item.
    void createItem(const std::string& name) {
        if (!delegate || isCoveredByPresentation()) return;
        auto keepAlive = shared_from_this();
        (void)delegate->create(name, input.predicate);
        reloadData();
        if (!dataSource) return;
        const auto items = dataSource->list(input.predicate);
        if (!items) return;
        const auto found =
            std::find_if(items->begin(), items->end(), [&](const Item& i) { return i.data.name == name; });
        if (found != items->end()) pick(*found);
    }

protected:
    void viewWillAppear(bool /*animated*/) override { reloadData(); }

    void viewDidDisappear(bool /*animated*/) override {
        if (!mainQueue_) return;
        std::weak_ptr<ViewController> weak = weak_from_this();
        checkStackDeparture(*this, *mainQueue_, [this, weak] {
            if (weak.expired() || answered_ || !delegate) return;
            answered_ = true;
            delegate->finished();
        });
    }

    void searchTextDidChange(const std::string& /*text*/) override { reloadData(); }

private:
    void pick(const Item& item) {
        selected_ = item;
        for (auto& row : table_->sections.front().items) row.checked = row.item == item;
        notify(ScreenChange::Kind::reloadData);
        answered_ = true;
        delegate->didPick(item);
    }

    void addTapped() {
        if (!delegate) return;
        delegate->addTapped(*this);
    }

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<GenericDataSource<CheckableItem<Item>>> table_;
    std::optional<Item> selected_;
    // A pick or the end was reported; nothing more goes to the delegate.
    bool answered_ = false;
};

using CategoryPickingViewController = GenericCategoryPickingViewController<Category, std::monostate>;
using SubcategoryPickingViewController = GenericCategoryPickingViewController<Subcategory, Category>;

}  // namespace purso

#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "common/CategoryPickingFlow.h"
#include "kit/GenericDataSource.h"
#include "kit/StackDeparture.h"
#include "kit/TableViewController.h"
#include "model/CheckableItem.h"
#include "model/Palette.h"
#include "model/TextTrimming.h"
#include "platform/MainQueue.h"
#include "text/LocalizedText.h"

namespace purso {

// The picking list of categories (Predicate = std::monostate) or of one category's
// subcategories (Predicate = Category): the items' names with a check mark on the selected
// one, a search field, and an add button for every purpose but the batch filter. Read anew each
// time it appears and at every change of the search text. Where items can be added, an empty
// list says how to add the first, and a search that finds nothing offers to create an item of
// the searched name.
template <class Item, class Predicate>
class GenericCategoryPickingViewController final : public TableViewController {
public:
    using Items = std::vector<Item>;

    // A row of the list: an item, or one of the two rows that stand in for items.
    struct Row {
        enum class Kind { item, emptyHint, create };
        Kind kind = Kind::item;
        std::optional<CheckableItem<Item>> entry;
        std::string text;  // the searched name of a create row
    };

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
          table_(std::make_shared<GenericDataSource<Row>>()),
          selected_(this->input.selectedCategory) {
        setTitle(std::move(title));
        setSearchBar(SearchBar{});
        table_->sections = {{std::nullopt, {}}};
        table_->cellConfigurator = [](const Row& row) {
            Cell cell;
            switch (row.kind) {
                case Row::Kind::item:
                    cell.title = row.entry->item.data.name;
                    cell.accessory = row.entry->checked ? CellAccessory::checkmark : CellAccessory::none;
                    cell.checkable = true;
                    break;
                case Row::Kind::emptyHint:
                    cell.title = localizedText("CategoryList", std::is_same_v<Item, Category> ? "emptyCategories"
                                                                                              : "emptySubcategories");
                    cell.titleColor = palette::secondaryLabel;
                    cell.selectable = false;
                    break;
                case Row::Kind::create:
                    cell.title = localizedFormat("CategoryList", "createNamed", {row.text});
                    cell.titleColor = palette::systemBlue;
                    break;
            }
            return cell;
        };
        if (offersAdding())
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
        bool read = false;
        if (dataSource) {
            auto found = trimmedWhitespace(text).empty() ? dataSource->list(input.predicate)
                                                         : dataSource->search(text, input.predicate);
            if (found) items = delegate ? delegate->transform(std::move(*found)) : std::move(*found);
            read = found.has_value();
        }
        std::vector<Row> rows;
        rows.reserve(items.size() + 1);
        for (auto& item : items) {
            const bool checked = selected_ && *selected_ == item;
            rows.push_back({Row::Kind::item, CheckableItem<Item>{std::move(item), checked}, {}});
        }
        const auto searched = trimmedWhitespace(text);
        // A failed read offers nothing: the list may not be empty at all.
        if (rows.empty() && read && offersAdding()) {
            if (searched.empty())
                rows.push_back({Row::Kind::emptyHint, std::nullopt, {}});
            else
                rows.push_back({Row::Kind::create, std::nullopt, std::string(searched)});
        }
        table_->sections = {{std::nullopt, std::move(rows)}};
        notify(ScreenChange::Kind::reloadData);
    }

    void didSelectRow(IndexPath indexPath) override {
        auto row = table_->item(indexPath);
        if (!row || !delegate || row->kind == Row::Kind::emptyHint) return;
        auto keepAlive = shared_from_this();
        if (row->kind == Row::Kind::create) return createItem(row->text);
        const auto& item = row->entry->item;
        if (dataSource && dataSource->isNoneItem(item, input.predicate)) {
            answered_ = true;
            delegate->didPickNone();
            return;
        }
        pick(item);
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
        for (auto& row : table_->sections.front().items)
            if (row.entry) row.entry->checked = row.entry->item == item;
        notify(ScreenChange::Kind::reloadData);
        answered_ = true;
        delegate->didPick(item);
    }

    bool offersAdding() const {
        return input.purpose != CategoryPickingFlow::Purpose::batchChangePredicateCategory;
    }

    void addTapped() {
        if (!delegate) return;
        delegate->addTapped(*this);
    }

    std::shared_ptr<MainQueue> mainQueue_;
    std::shared_ptr<GenericDataSource<Row>> table_;
    std::optional<Item> selected_;
    // A pick or the end was reported; nothing more goes to the delegate.
    bool answered_ = false;
};

using CategoryPickingViewController = GenericCategoryPickingViewController<Category, std::monostate>;
using SubcategoryPickingViewController = GenericCategoryPickingViewController<Subcategory, Category>;

}  // namespace purso

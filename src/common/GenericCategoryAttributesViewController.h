/*
 * Shows one item as a small table built from its name and an optional count. reloadData() turns
 * the current item into sections and notifies the front end; it runs at each appearance and after
 * setItem(). A chosen row goes to the delegate with the whole item, and the delegate does the
 * renaming or navigation and hands a renamed item back.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/GenericDataSource.h"
#include "kit/TableViewController.h"
#include "model/Category.h"
#include "text/LocalizedText.h"

namespace purso {

// A row of the attributes screen: the name, or the number of subcategories.
struct CategoryAttributeItem {
    enum class Kind { name, subcategories };
    // The kind decides which field is read: name for a name row, count for a subcategories row;
    // the other stays at its empty value.
    Kind kind = Kind::name;
    std::string name;
    int count = 0;
    friend bool operator==(const CategoryAttributeItem&, const CategoryAttributeItem&) = default;
};

// One category or subcategory: its name (choosing it renames) and, for a category whose count
// can be read, its subcategories (choosing them opens their list). Read anew each time it
// appears.
template <class Item>
class GenericCategoryAttributesViewController final : public TableViewController {
public:
    class DataSource {
    public:
        virtual ~DataSource() = default;
        // Nothing for a subcategory, or when the count cannot be read.
        virtual std::optional<int> subcategoriesCount(const Item& item) = 0;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void rename(const Item& item) = 0;
        virtual void showSubcategories(const Item& item) = 0;
    };

    explicit GenericCategoryAttributesViewController(Item item)
        : item_(std::move(item)), table_(std::make_shared<GenericDataSource<CategoryAttributeItem>>()) {
        // Captures nothing, so a row must carry all that its cell shows.
        table_->cellConfigurator = [](const CategoryAttributeItem& row) {
            Cell cell;
            if (row.kind == CategoryAttributeItem::Kind::name) {
                cell.title = row.name;
            } else {
                cell.title = localizedFormat("Plurals", "subcategories", {std::int64_t{row.count}});
            }
            cell.accessory = CellAccessory::disclosureIndicator;
            return cell;
        };
        setTitle(item_.data.name);
    }

    DataSource* dataSource = nullptr;  // not owned
    Delegate* delegate = nullptr;      // not owned

    const Item& item() const { return item_; }
    // After a rename.
    void setItem(Item item) {
        // Replaced first, since the title and the rows are both built from it.
        item_ = std::move(item);
        setTitle(item_.data.name);
        reloadData();
    }

    const TableDataSource* tableDataSource() const override { return table_.get(); }

    void reloadData() {
        using Section = typename GenericDataSource<CategoryAttributeItem>::Section;
        std::vector<Section> sections;
        sections.push_back({localizedText("OthersFlow", "categoryName"),
                            {{CategoryAttributeItem::Kind::name, item_.data.name, 0}}});
        // Tests whether a count exists, not its value: a category with 0 subcategories still gets
        // the row, so its list can be opened to add the first, while a missing count leaves the
        // name section alone.
        if (auto count = dataSource ? dataSource->subcategoriesCount(item_) : std::nullopt)
            sections.push_back({localizedText("OthersFlow", "subcategories"),
                                {{CategoryAttributeItem::Kind::subcategories, {}, *count}}});
        table_->sections = std::move(sections);
        notify(ScreenChange::Kind::reloadData);
    }

    void didSelectRow(IndexPath indexPath) override {
        auto row = table_->item(indexPath);
        if (!row || !delegate) return;
        // The delegate may change the navigation stack, which can release this screen during the
        // call.
        auto keepAlive = shared_from_this();
        if (row->kind == CategoryAttributeItem::Kind::name)
            delegate->rename(item_);
        else
            delegate->showSubcategories(item_);
    }

protected:
    // Coming back from the subcategory list passes through here, so the count follows what was
    // added or deleted there.
    void viewWillAppear(bool /*animated*/) override { reloadData(); }

private:
    Item item_;
    std::shared_ptr<GenericDataSource<CategoryAttributeItem>> table_;
};

using CategoryAttributesViewController = GenericCategoryAttributesViewController<Category>;
using SubcategoryAttributesViewController = GenericCategoryAttributesViewController<Subcategory>;

}  // namespace purso

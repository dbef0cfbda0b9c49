#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/EditCategoriesFlow.h"
#include "common/PresentationServices.h"
#include "entry/ActualFormatAmountStringFormatterFactory.h"
#include "entry/screens/RecordFlow.h"
#include "kit/KitFixture.h"
#include "kit/NavigationController.h"
#include "kit/TableViewController.h"
#include "kit/Window.h"
#include "model/DateService.h"
#include "model/PeriodStringFormatter.h"
#include "storage/StoreFixture.h"
#include "support/FakeClock.h"
#include "support/InMemoryUserDefaults.h"
#include "support/ManualMainQueue.h"
#include "support/TableRows.h"
#include "text/LocalizedText.h"

namespace purso::testing {

// The entry flow's and the category screens' services over a real store, with the settings and
// failures a test sets.
class EntryServicesDouble final : public RecordFlow::DataSource,
                                  public RecordFlow::ActionDelegate,
                                  public EditCategoriesFlow::DataSource,
                                  public EditCategoriesFlow::ActionDelegate {
public:
    explicit EntryServicesDouble(SqliteStore& store) : store_(store) {}

    bool isQuickInputEnabled() const override { return quickInput; }
    bool isShakeToClearEnabled() const override { return shakeToClear; }
    int noteFontSize() const override { return fontSize; }
    DateInputType recordDateInputType() const override { return recordInput; }
    DateInputType periodDateInputType() const override { return periodInput; }

    StorageDone addRecord(const Record::Data& data) override {
        ++stores;
        if (failStores) return std::unexpected(StorageError::contextNotSaved);
        return store_.addRecord(data);
    }
    StorageDone updateRecord(const Identifier<Record>& record, const Record::Data& data) override {
        ++stores;
        if (failStores) return std::unexpected(StorageError::contextNotSaved);
        return store_.updateRecord(record, data);
    }

    StorageResult<std::vector<Category>> categories() override { return read(store_.categories()); }
    StorageResult<std::vector<Category>> categoriesMatching(std::string_view text) override {
        return read(store_.categoriesMatching(text));
    }
    StorageResult<std::vector<Subcategory>> subcategories(const Identifier<Category>& category) override {
        return read(store_.subcategories(category));
    }
    StorageResult<std::vector<Subcategory>> subcategoriesMatching(const Identifier<Category>& category,
                                                                  std::string_view text) override {
        return read(store_.subcategoriesMatching(category, text));
    }
    std::optional<int> subcategoriesCount(const Identifier<Category>& category) override {
        return failCounts ? std::nullopt : store_.subcategoriesCount(category);
    }
    std::optional<int> categoryRecordsCount(const Identifier<Category>& category) override {
        return failCounts ? std::nullopt : store_.categoryRecordsCount(category);
    }
    std::optional<int> subcategoryRecordsCount(const Identifier<Subcategory>& subcategory) override {
        return failCounts ? std::nullopt : store_.subcategoryRecordsCount(subcategory);
    }
    StorageDone createCategory(std::string_view name) override {
        created.emplace_back(name);
        return store_.createCategory(name);
    }
    StorageDone renameCategory(const Identifier<Category>& category, std::string_view name) override {
        return store_.renameCategory(category, name);
    }
    StorageDone deleteCategory(const Identifier<Category>& category) override {
        return store_.deleteCategory(category);
    }
    StorageDone createSubcategory(std::string_view name, const Identifier<Category>& category) override {
        created.emplace_back(name);
        return store_.createSubcategory(name, category);
    }
    StorageDone renameSubcategory(const Identifier<Subcategory>& subcategory,
                                  std::string_view name) override {
        return store_.renameSubcategory(subcategory, name);
    }
    StorageDone deleteSubcategory(const Identifier<Subcategory>& subcategory) override {
        return store_.deleteSubcategory(subcategory);
    }

    bool quickInput = true;
    bool shakeToClear = false;
    int fontSize = 1;
    DateInputType recordInput = DateInputType::standardPicker;
    DateInputType periodInput = DateInputType::standardPicker;
    bool failStores = false;
    bool failReads = false;
    bool failCounts = false;
    int stores = 0;
    std::vector<std::string> created;

private:
    template <class T>
    StorageResult<T> read(StorageResult<T> result) {
        if (failReads) return std::unexpected(StorageError::fetchFailed);
        return result;
    }

    SqliteStore& store_;
};

// A real store with categories, the services double, a clock, a main queue the test drains and
// a shown window whose root is one navigation stack.
class EntryTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        setCurrentLanguage("en");
        services = std::make_unique<EntryServicesDouble>(*store);
        clock->setNow(at(2024, 5, 10, 14, 30));
        window.makeKeyAndVisible();
        window.setRootViewController(stack);
    }

    PresentationServices presentation() const {
        return {mainQueue, amountFormatter, periodFormatter, dateService};
    }

    ViewController* top() const { return stack->topViewController(); }
    template <class Screen>
    Screen& topAs() const {
        auto* screen = dynamic_cast<Screen*>(top());
        if (!screen) throw std::runtime_error("unexpected screen on top");
        return *screen;
    }
    TableViewController& table() const { return topAs<TableViewController>(); }

    // The row titles of the table on top, section by section.
    std::vector<std::vector<std::string>> titles() const { return rowTitlesBySection(table()); }

    // Taps the row titled `title` on the table on top.
    void tap(const std::string& title) {
        const auto* source = table().tableDataSource();
        for (int s = 0; source && s < source->numberOfSections(); ++s)
            for (int r = 0; r < source->numberOfRows(s); ++r)
                if (source->cell({s, r}).title == title) return table().didSelectRow({s, r});
        throw std::runtime_error("no row " + title);
    }

    std::shared_ptr<ManualMainQueue> mainQueue = std::make_shared<ManualMainQueue>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<const DateService> dateService = std::make_shared<ClockDateService>(*clock);
    std::shared_ptr<UserDefaults> userDefaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<const ActualFormatAmountStringFormatter> amountFormatter =
        ActualFormatAmountStringFormatterFactory(userDefaults).make();
    std::shared_ptr<const PeriodStringFormatter> periodFormatter =
        std::make_shared<IcuPeriodStringFormatter>();
    std::unique_ptr<EntryServicesDouble> services;
    std::shared_ptr<NavigationController> stack = std::make_shared<NavigationController>();
    Window window;
};

}  // namespace purso::testing

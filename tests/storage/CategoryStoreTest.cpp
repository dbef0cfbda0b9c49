#include <unicode/locid.h>

#include "storage/StoreFixture.h"

namespace purso::testing {
namespace {

using Error = SqliteStore::Error;

std::vector<std::string> names(const std::vector<Category>& categories) {
    std::vector<std::string> out;
    for (const auto& c : categories) out.push_back(c.data.name);
    return out;
}

class CategoryStoreTest : public StoreTest {};

TEST_F(CategoryStoreTest, NamesAreUniqueExactlyWithinTheirScope) {
    ASSERT_TRUE(store->createCategory("food"));
    EXPECT_TRUE(store->createCategory("Food"));
    EXPECT_EQ(store->createCategory("Food"), std::unexpected(Error::anObjectWithTheSameNameAlreadyExists));
    // Canonically equivalent spellings are one name: precomposed and decomposed é.
    ASSERT_TRUE(store->createCategory("Caf\u00e9"));
    EXPECT_EQ(store->createCategory("Cafe\u0301"), std::unexpected(Error::anObjectWithTheSameNameAlreadyExists));

    const Category food = *findCategory("Food");
    EXPECT_EQ(store->renameCategory(food.id, "Food"), std::unexpected(Error::anObjectWithTheSameNameAlreadyExists));
    EXPECT_EQ(store->renameCategory(food.id, "food"), std::unexpected(Error::anObjectWithTheSameNameAlreadyExists));
    EXPECT_TRUE(store->renameCategory(food.id, "Groceries"));
    EXPECT_EQ(store->renameCategory(food.id, "Dining"), StorageDone());  // the old identifier still names it

    const Category transport = category("Transport");
    ASSERT_TRUE(store->createSubcategory("Lunch", food.id));
    EXPECT_TRUE(store->createSubcategory("Lunch", transport.id));
    EXPECT_EQ(store->createSubcategory("Lunch", food.id), std::unexpected(Error::anObjectWithTheSameNameAlreadyExists));
    const Subcategory lunch = subcategory(food, "Lunch");
    ASSERT_TRUE(store->createSubcategory("Dinner", food.id));
    EXPECT_EQ(store->renameSubcategory(lunch.id, "Dinner"), std::unexpected(Error::anObjectWithTheSameNameAlreadyExists));
    EXPECT_TRUE(store->renameSubcategory(lunch.id, "Brunch"));

    // A category that cannot be found cannot be shown to have the name free.
    EXPECT_EQ(store->createSubcategory("X", Identifier<Category>(std::string("nonsense"))),
              std::unexpected(Error::anObjectWithTheSameNameAlreadyExists));
}

TEST_F(CategoryStoreTest, ListsSortLocalizedIgnoringCaseAndMatchIgnoringCaseAndAccents) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    for (const char* name : {"cherry", "Banana", "apple", "Caf\u00e9", "CAFE", "Coffee shop", "scaffold"})
        ASSERT_TRUE(store->createCategory(name));
    EXPECT_EQ(names(store->categories().value()),
              (std::vector<std::string>{"apple", "Banana", "CAFE", "Caf\u00e9", "cherry", "Coffee shop", "scaffold"}));

    struct Case {
        const char* text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"caf", {"CAFE", "Caf\u00e9", "scaffold"}},
        {"  ", {"apple", "Banana", "CAFE", "Caf\u00e9", "cherry", "Coffee shop", "scaffold"}},
        {" sh", {"Coffee shop"}},
        {"af\u00c9", {"CAFE", "Caf\u00e9"}},
        {"zzz", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(store->categoriesMatching(c.text).value()), c.expected) << c.text;

    const Category cafe = category("CAFE");
    ASSERT_TRUE(store->createSubcategory("\u0416\u0430\u0440\u043a\u043e\u0435", cafe.id));  // Жаркое
    ASSERT_TRUE(store->createSubcategory("Tea", cafe.id));
    const auto found = store->subcategoriesMatching(cafe.id, "\u0436\u0430\u0440").value();  // жар
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].data.name, "\u0416\u0430\u0440\u043a\u043e\u0435");
}

TEST_F(CategoryStoreTest, DeletingTakesEntriesAndEmptiedBucketsAlong) {
    const Category food = category("Food");
    const Category rent = category("Rent");
    const Subcategory lunch = subcategory(food, "Lunch");
    const Subcategory bread = subcategory(food, "Bread");
    for (int i = 0; i < 3; ++i) add(-5, food, at(2024, 3, 10, 9 + i), std::nullopt, lunch);
    add(-2, food, at(2024, 3, 11), std::nullopt, bread);
    add(-500, rent, at(2024, 3, 11));

    EXPECT_EQ(store->subcategoriesCount(food.id), 2);
    EXPECT_EQ(store->categoryRecordsCount(food.id), 4);
    EXPECT_EQ(store->subcategoryRecordsCount(lunch.id), 3);

    ASSERT_TRUE(store->deleteSubcategory(lunch.id));
    // 10 March held only lunch entries; the month keeps the 11th.
    auto months = store->months().value();
    ASSERT_EQ(months.size(), 1u);
    EXPECT_EQ(months[0].recordCount, 2);
    auto days = store->days(months[0].id).value();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].data, (Day::Data{2024, 3, 11}));
    EXPECT_EQ(store->subcategoryRecordsCount(lunch.id), std::nullopt);
    EXPECT_EQ(store->categoryRecordsCount(food.id), 1);

    ASSERT_TRUE(store->deleteCategory(food.id));
    EXPECT_EQ(names(store->categories().value()), std::vector<std::string>{"Rent"});
    EXPECT_EQ(store->subcategoriesCount(food.id), std::nullopt);
    EXPECT_EQ(store->months().value()[0].recordCount, 1);

    ASSERT_TRUE(store->deleteCategory(rent.id));
    EXPECT_TRUE(store->months().value().empty());
    EXPECT_EQ(store->deleteCategory(rent.id), std::unexpected(Error::gettingObjectByIdFailed));
}

TEST_F(CategoryStoreTest, NamesOfAnyTextRoundTrip) {
    const std::string texts[] = {"", std::string(100000, 'x'), "emoji \xF0\x9F\x92\xB8 and 'quotes' \"; DROP TABLE Record; --",
                                 std::string("nul\0inside", 10)};
    for (const auto& text : texts) {
        ASSERT_TRUE(store->createCategory(text));
        EXPECT_TRUE(findCategory(text)) << text.size();
    }
    reopen();
    for (const auto& text : texts) EXPECT_TRUE(findCategory(text)) << text.size();
}

}  // namespace
}  // namespace purso::testing

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/Period.h"

// The narrow faces of the settings storage. Each screen and service sees only the one it needs;
// every read goes to the user defaults, so a change made through one face shows in all others
// at once.
namespace purso {

// The rows of the settings screen; the screen's own types join this namespace.
namespace SettingsScreen {
enum class Item { quickInput, dateInput, periodInput, noteFontSize, amountFormat, shakeToClear };
}

// Who a remembered period type or category filter belongs to.
enum class Purpose { report, export_, batchChanges };

class AmountStringFormatGetter {
public:
    virtual ~AmountStringFormatGetter() = default;
    // The locale's currency format instead of the plain number.
    virtual bool isCurrencyAmountFormat() const = 0;
};

class NoteFontSizeGetter {
public:
    virtual ~NoteFontSizeGetter() = default;
    // 0 small, 1 medium, 2 big.
    virtual int noteFontSize() const = 0;
};

class DateInputTypeGetter {
public:
    virtual ~DateInputTypeGetter() = default;
    // For the dates of entries.
    virtual DateInputType recordDateInputType() const = 0;
};

class PeriodInputSettingGetter {
public:
    virtual ~PeriodInputSettingGetter() = default;
    // For the start and end of a custom period.
    virtual DateInputType periodDateInputType() const = 0;
};

class RecordInputConvenienceSettingsGetter {
public:
    virtual ~RecordInputConvenienceSettingsGetter() = default;
    virtual bool isQuickInputEnabled() const = 0;
    virtual bool isShakeToClearEnabled() const = 0;
};

class OtherSettingsStorage {
public:
    virtual ~OtherSettingsStorage() = default;
    // Flips a switch or moves a cycling choice (note size, amount format) to its next value.
    virtual void toggleSetting(SettingsScreen::Item item) = 0;
};

class ReportPeriodPredicateGetter {
public:
    virtual ~ReportPeriodPredicateGetter() = default;
    // All records when nothing readable is stored.
    virtual PeriodType storedPeriodType(Purpose purpose) const = 0;
};

class ReportPeriodPredicateSetter {
public:
    virtual ~ReportPeriodPredicateSetter() = default;
    virtual void storePeriodType(const PeriodType& value, Purpose purpose) = 0;
};

class ReportCategoryPredicateGetter {
public:
    virtual ~ReportCategoryPredicateGetter() = default;
    // The names of the chosen categories; nothing means no filter. Batch changes have no filter.
    virtual std::optional<std::vector<std::string>> storedCategoryNames(Purpose purpose) const = 0;
};

class ReportCategoryPredicateSetter {
public:
    virtual ~ReportCategoryPredicateSetter() = default;
    // Nothing removes the filter. Ignored for batch changes, which have no filter.
    virtual void storeCategoryNames(const std::optional<std::vector<std::string>>& names,
                                    Purpose purpose) = 0;
};

}  // namespace purso

#pragma once

#include <string_view>

// Every key of the user defaults, in one place. The texts are stored in users' settings files
// and must never change.
namespace purso::settingsKeys {

inline constexpr std::string_view kKeySumFormatStyle = "kKeySumFormatStyle";
inline constexpr std::string_view kKeyQuickInputDisabled = "kKeyQuickInputDisabled";
inline constexpr std::string_view kKeyShakeToClear = "kKeyShakeToClear";
inline constexpr std::string_view kKeyOldDatePicker = "kKeyOldDatePicker";
inline constexpr std::string_view kKeyOldDatePickerInPeriod = "kKeyOldDatePickerInPeriod";
inline constexpr std::string_view kKeyNoteFontSize = "kKeyNoteFontSize";

inline constexpr std::string_view kKeyReportPeriodType = "kKeyReportPeriodType";
inline constexpr std::string_view kKeyCustomPeriodStart = "kKeyCustomPeriodStart";
inline constexpr std::string_view kKeyCustomPeriodEnd = "kKeyCustomPeriodEnd";
inline constexpr std::string_view kKeyExportPeriodType = "kKeyExportPeriodType";
inline constexpr std::string_view kKeyExportCustomPeriodStart = "kKeyExportCustomPeriodStart";
inline constexpr std::string_view kKeyExportCustomPeriodEnd = "kKeyExportCustomPeriodEnd";
inline constexpr std::string_view kKeyBatchChangesPeriodType = "kKeyBatchChangesPeriodType";
inline constexpr std::string_view kKeyBatchChangesCustomPeriodStart = "kKeyBatchChangesCustomPeriodStart";
inline constexpr std::string_view kKeyBatchChangesCustomPeriodEnd = "kKeyBatchChangesCustomPeriodEnd";
inline constexpr std::string_view kKeyFilteredCategoriesNames = "kKeyFilteredCategoriesNames";
inline constexpr std::string_view kKeyExportCategoriesNames = "kKeyExportCategoriesNames";

inline constexpr std::string_view kKeyICloudSync = "kKeyICloudSync";
inline constexpr std::string_view kKeyICloudAutoBackupFrequency = "kKeyICloudAutoBackupFrequency";
inline constexpr std::string_view kKeyICloudAutoBackupsCount = "kKeyICloudAutoBackupsCount";

// Registered by the service container, not by the settings storage: false until the user has
// finished the introduction pages.
inline constexpr std::string_view kKeyShouldShowOnboarding = "kKeyShouldShowOnboarding";

// The window's own, read and written only by the front end (ui/FrontEnd.cpp): its normal
// (not maximised) geometry as "x,y,width,height" in the desktop's logical pixels, and whether
// it was maximised when it closed.
inline constexpr std::string_view kKeyWindowGeometry = "kKeyWindowGeometry";
inline constexpr std::string_view kKeyWindowMaximized = "kKeyWindowMaximized";

// The rating prompt's own keys, older than the "kKey" naming.
inline constexpr std::string_view lastVersionPromptedForReviewKey = "lastVersionPromptedForReviewKey";
inline constexpr std::string_view lastPromptedDateKey = "lastPromptedDateKey";

// How much of the journal's history is kept (read when the journal opens): the latest steps, and
// none older than the days. Integers; out of range or absent, 200 steps and 30 days.
inline constexpr std::string_view kKeyHistorySteps = "kKeyHistorySteps";
inline constexpr std::string_view kKeyHistoryDays = "kKeyHistoryDays";

}  // namespace purso::settingsKeys

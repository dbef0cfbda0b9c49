#pragma once

#include "settings/SettingsStorage.h"

// The settings screen's questions and actions, answered over the settings storage. Each question
// reads the stored setting at the moment it is asked.
namespace purso::SettingsScreen {

// isQuickInputEnabled, isShakeToClearEnabled, recordDateInputType, periodDateInputType,
// noteFontSize, isCurrencyAmountFormat
class DataSource : public virtual RecordInputConvenienceSettingsGetter,
                   public virtual DateInputTypeGetter,
                   public virtual PeriodInputSettingGetter,
                   public virtual NoteFontSizeGetter,
                   public virtual AmountStringFormatGetter {};

// toggleSetting: flips a switch, or moves the note size or the amount format to its next value.
class Delegate : public virtual OtherSettingsStorage {};

}  // namespace purso::SettingsScreen

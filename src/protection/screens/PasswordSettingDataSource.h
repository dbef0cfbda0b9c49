#pragma once

#include "kit/GenericDataSource.h"

namespace purso {

enum class PasswordSettingItem { password };

// One section without a title holding the password row: "Settings"/"password", with the value
// "Settings"/"on" while a PIN is set and "Settings"/"off" otherwise.
class PasswordSettingDataSource final : public GenericDataSource<PasswordSettingItem> {
public:
    explicit PasswordSettingDataSource(bool isPinSet);

    const bool isPinSet;
};

}  // namespace purso

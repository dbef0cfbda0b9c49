#pragma once

#include <string>

#include "platform/DeviceInfo.h"

namespace purso::testing {

class FakeDeviceInfo final : public DeviceInfo {
public:
    explicit FakeDeviceInfo(std::string name = "Kitchen Pad", std::string model = "x86_64")
        : deviceName(std::move(name)), model(std::move(model)) {}

    std::string name() const override { return deviceName; }
    std::string modelIdentifier() const override { return model; }

    std::string deviceName;
    std::string model;
};

}  // namespace purso::testing

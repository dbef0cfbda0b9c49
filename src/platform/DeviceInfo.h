#pragma once

#include <filesystem>
#include <string>

namespace purso {

// What the system knows about the device it runs on.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;
    // The name the user gave the device, as they see it (backup names carry it).
    virtual std::string name() const = 0;
    // The hardware model identifier (support mail carries it).
    virtual std::string modelIdentifier() const = 0;
};

// The pretty host name (PRETTY_HOSTNAME of machine-info, as hostnamectl sets it), else the host
// name; the DMI product name, else the machine field of uname. The files are parameters so tests
// can point them elsewhere.
class HostDeviceInfo final : public DeviceInfo {
public:
    explicit HostDeviceInfo(std::filesystem::path machineInfo = "/etc/machine-info",
                            std::filesystem::path productName = "/sys/class/dmi/id/product_name")
        : machineInfo_(std::move(machineInfo)), productName_(std::move(productName)) {}

    std::string name() const override;
    std::string modelIdentifier() const override;

private:
    std::filesystem::path machineInfo_;
    std::filesystem::path productName_;
};

}  // namespace purso

#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// Where the operating system describes itself, in the order they are read.
inline std::vector<std::filesystem::path> standardOsReleaseFiles() {
    return {"/etc/os-release", "/usr/lib/os-release"};
}

// The operating system as its maker names it, with its version, from the first os-release file
// that can be read: PRETTY_NAME (with VERSION_ID added when the name does not hold it), else NAME
// and VERSION; without either, the kernel's name and release from uname. The files are a
// parameter so tests can point them elsewhere.
std::string operatingSystemDescription(
    const std::vector<std::filesystem::path>& osReleaseFiles = standardOsReleaseFiles());

}  // namespace purso

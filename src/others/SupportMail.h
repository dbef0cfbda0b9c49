#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace purso {

// The maker's name of a hardware model identifier ("iPhone10,3" is "iPhone X") for the phones,
// tablets, players and television boxes the table knows; any other identifier (a computer's
// product name, a machine such as x86_64) unchanged.
std::string deviceModelName(std::string_view modelIdentifier);

// What support mail says about the device: the application's version ("OthersFlow"/"version",
// left out when there is none), the model's name and the operating system, joined by ", ".
std::string deviceDescription(const std::optional<std::string>& applicationVersion,
                              std::string_view modelIdentifier, std::string_view operatingSystem);

// The body of support mail: three empty lines for the user to write on, then the device.
std::string supportMailBody(const std::optional<std::string>& applicationVersion,
                            std::string_view modelIdentifier, std::string_view operatingSystem);

}  // namespace purso

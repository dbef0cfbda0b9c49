
#include <array>
#include <cctype>

#include "platform/LinkOpener.h"
#include "platform/ProcessLauncher.h"

namespace purso {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool XdgLinkOpener::canOpen(std::string_view address) const {
    static constexpr std::array<std::string_view, 3> kSchemes = {"https://", "http://", "mailto:"};
    bool known = false;
    for (const auto scheme : kSchemes) {
        if (startsWithNoCase(address, scheme) && address.size() > scheme.size()) known = true;
    }
    if (!known) return false;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;
    }
    return true;
}

std::expected<void, LinkOpener::Error> XdgLinkOpener::open(std::string_view address) {
    if (!canOpen(address)) return std::unexpected(Error::notOpenable);
    if (!launchDetached({launcher_, std::string(address)})) return std::unexpected(Error::launcherFailed);
    return {};
}

}  // namespace purso

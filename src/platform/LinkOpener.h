#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace purso {

// Opens web and mail addresses in the user's own applications.
class LinkOpener {
public:
    enum class Error {
        notOpenable,    // not an address this opener hands on
        launcherFailed  // the program that opens addresses could not be started
    };

    virtual ~LinkOpener() = default;
    virtual bool canOpen(std::string_view address) const = 0;
    // Returns once the address is handed on; whether an application then shows it is not known.
    virtual std::expected<void, Error> open(std::string_view address) = 0;
};

// Hands addresses to xdg-open as one argument of its argument vector, never through a shell.
// Only http, https and mailto addresses without spaces or control characters are opened, so an
// address can neither become an option of the launcher nor name a local file or program.
class XdgLinkOpener final : public LinkOpener {
public:
    // `launcher` is looked up in PATH; tests put a program of their own there.
    explicit XdgLinkOpener(std::string launcher = "xdg-open") : launcher_(std::move(launcher)) {}

    bool canOpen(std::string_view address) const override;
    std::expected<void, Error> open(std::string_view address) override;

private:
    std::string launcher_;
};

}  // namespace purso

#include "model/Identifier.h"

#include <charconv>
#include <mutex>
#include <unordered_map>

namespace purso {

IdentifierSpace::IdentifierSpace(std::string prefix)
    : prefix_(std::move(prefix)), prefixHash_(detail::fnvAppend(detail::kFnvOffset, prefix_)) {}

const IdentifierSpace* IdentifierSpace::intern(std::string_view prefix) {
    // Few spaces exist (five entities per store opened), so they are simply kept forever.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<IdentifierSpace>> spaces;
    std::lock_guard lock(mutex);
    auto [it, inserted] = spaces.try_emplace(std::string(prefix));
    if (inserted) it->second = std::make_unique<IdentifierSpace>(std::string(prefix));
    return it->second.get();
}

namespace detail {

IdentifierValue::IdentifierValue(std::string text)
    : text_(std::make_shared<const std::string>(std::move(text))) {}

std::string IdentifierValue::rawValue() const {
    if (space_) return space_->prefix() + std::to_string(row_);
    return text_ ? *text_ : std::string();
}

std::uint64_t IdentifierValue::hash() const {
    if (space_) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, row_).ptr;
        return fnvAppend(space_->prefixHash(), std::string_view(digits, end - digits));
    }
    return fnvAppend(kFnvOffset, text_ ? std::string_view(*text_) : std::string_view());
}

bool operator==(const IdentifierValue& a, const IdentifierValue& b) {
    if (a.space_ && a.space_ == b.space_) return a.row_ == b.row_;
    if (!a.space_ && !b.space_) {
        if (a.text_ == b.text_) return true;
        std::string_view at = a.text_ ? std::string_view(*a.text_) : std::string_view();
        std::string_view bt = b.text_ ? std::string_view(*b.text_) : std::string_view();
        return at == bt;
    }
    return a.rawValue() == b.rawValue();
}

}  // namespace detail
}  // namespace purso

#include "model/Identifier.h"

#include <atomic>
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

struct IdentifierValue::TextBlock {
    std::atomic<long> references{1};
    std::string text;
};

IdentifierValue::IdentifierValue(std::string text) {
    auto* block = new TextBlock;
    block->text = std::move(text);
    bits_ = reinterpret_cast<std::uintptr_t>(block) | kTextTag;
}

void IdentifierValue::retain() {
    if (isText()) block()->references.fetch_add(1, std::memory_order_relaxed);
}

void IdentifierValue::release() {
    if (isText() && block()->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block();
}

std::string_view IdentifierValue::text() const { return isText() ? std::string_view(block()->text) : std::string_view(); }

std::string IdentifierValue::rawValue() const {
    if (const auto* s = space()) return s->prefix() + std::to_string(row_);
    return std::string(text());
}

std::uint64_t IdentifierValue::hash() const {
    if (const auto* s = space()) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, row_).ptr;
        return fnvAppend(s->prefixHash(), std::string_view(digits, end - digits));
    }
    return fnvAppend(kFnvOffset, text());
}

bool operator==(const IdentifierValue& a, const IdentifierValue& b) {
    const auto* as = a.space();
    const auto* bs = b.space();
    if (as && as == bs) return a.row_ == b.row_;
    if (!as && !bs) return a.bits_ == b.bits_ || a.text() == b.text();
    return a.rawValue() == b.rawValue();
}

}  // namespace detail
}  // namespace purso

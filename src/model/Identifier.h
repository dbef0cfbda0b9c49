#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace purso {

// The text that all identifiers of one entity of one store start with, for example
// "x-purso://<store uuid>/Record/p". Spaces are interned for the life of the process, so an
// identifier made by the store holds a pointer and a row number instead of its own text.
class IdentifierSpace {
public:
    // Returns the one space for this prefix; the same prefix always gives the same pointer.
    static const IdentifierSpace* intern(std::string_view prefix);

    const std::string& prefix() const { return prefix_; }
    // Hash state after the prefix's bytes, so an identifier's hash needs only its digits.
    std::uint64_t prefixHash() const { return prefixHash_; }

    explicit IdentifierSpace(std::string prefix);

private:
    std::string prefix_;
    std::uint64_t prefixHash_;
};

namespace detail {

// FNV-1a over the identifier text; streaming, so a structured identifier hashes its digits
// without building the text.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

constexpr std::uint64_t fnvAppend(std::uint64_t state, std::string_view bytes) {
    for (unsigned char c : bytes) {
        state ^= c;
        state *= kFnvPrime;
    }
    return state;
}

// The kind-independent part of Identifier<Kind>. Either a space and a row number (made by the
// store, cheap to copy and compare) or an arbitrary text (made from outside, resolved by the
// store). Both forms agree on text, equality and hash. Sixteen bytes: the pointer's low bit
// tells a shared text block from a space.
class IdentifierValue {
public:
    IdentifierValue() = default;
    explicit IdentifierValue(std::string text);
    IdentifierValue(const IdentifierSpace* space, std::int64_t row)
        : bits_(reinterpret_cast<std::uintptr_t>(space)), row_(row) {}
    IdentifierValue(const IdentifierValue& other) : bits_(other.bits_), row_(other.row_) { retain(); }
    IdentifierValue(IdentifierValue&& other) noexcept : bits_(other.bits_), row_(other.row_) { other.bits_ = 0; }
    IdentifierValue& operator=(const IdentifierValue& other) {
        if (this != &other) {
            IdentifierValue copy(other);
            swap(copy);
        }
        return *this;
    }
    IdentifierValue& operator=(IdentifierValue&& other) noexcept {
        IdentifierValue moved(std::move(other));
        swap(moved);
        return *this;
    }
    ~IdentifierValue() { release(); }

    std::string rawValue() const;
    std::uint64_t hash() const;

    // Set only for identifiers made by the store.
    const IdentifierSpace* space() const {
        return isText() ? nullptr : reinterpret_cast<const IdentifierSpace*>(bits_);
    }
    std::int64_t row() const { return isText() ? 0 : row_; }

    friend bool operator==(const IdentifierValue& a, const IdentifierValue& b);

private:
    struct TextBlock;
    static constexpr std::uintptr_t kTextTag = 1;

    bool isText() const { return (bits_ & kTextTag) != 0; }
    TextBlock* block() const { return reinterpret_cast<TextBlock*>(bits_ & ~kTextTag); }
    std::string_view text() const;
    void retain();
    void release();
    void swap(IdentifierValue& other) noexcept {
        std::swap(bits_, other.bits_);
        std::swap(row_, other.row_);
    }

    std::uintptr_t bits_ = 0;
    std::int64_t row_ = 0;
};

}  // namespace detail

// The identity of one stored object of one kind. Identifiers of different kinds are different
// types and never convert into one another. Equal when the texts are equal.
template <class Kind>
class Identifier {
public:
    Identifier() = default;
    explicit Identifier(std::string rawValue) : value_(std::move(rawValue)) {}
    Identifier(const IdentifierSpace* space, std::int64_t row) : value_(space, row) {}

    std::string rawValue() const { return value_.rawValue(); }
    std::uint64_t hash() const { return value_.hash(); }
    const IdentifierSpace* space() const { return value_.space(); }
    std::int64_t row() const { return value_.row(); }

    friend bool operator==(const Identifier&, const Identifier&) = default;

private:
    detail::IdentifierValue value_;
};

// Combines hashes in the order given, as the values that hash several fields do.
inline std::size_t hashCombine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

}  // namespace purso

template <class Kind>
struct std::hash<purso::Identifier<Kind>> {
    std::size_t operator()(const purso::Identifier<Kind>& id) const noexcept { return id.hash(); }
};

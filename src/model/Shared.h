#pragma once

#include <atomic>
#include <compare>
#include <optional>
#include <utility>

namespace purso {

namespace detail {

// One immutable value and the count of the handles that hold it.
template <class T>
struct SharedNode {
    explicit SharedNode(T v) : value(std::move(v)) {}
    mutable std::atomic<long> holders{1};
    const T value;
};

template <class T>
SharedNode<T>* retain(SharedNode<T>* node) {
    if (node) node->holders.fetch_add(1, std::memory_order_relaxed);
    return node;
}

template <class T>
void release(SharedNode<T>* node) {
    if (node && node->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete node;
}

}  // namespace detail

// An immutable value held by many entries at the size of one pointer: every entry of a category
// holds the one copy of that category (its identifier and name), of its day and of its month,
// instead of a copy each. Reads as the value itself (`*`, `->`, or where a `const T&` is taken);
// copies share, a new value is given by assigning one. Equal when the values are equal.
template <class T>
class Shared {
public:
    // The default value, one copy for every default-made handle.
    Shared() : node_(detail::retain(defaultNode())) {}
    Shared(T value) : node_(new detail::SharedNode<T>(std::move(value))) {}  // NOLINT: reads as a T
    Shared(const Shared& other) noexcept : node_(detail::retain(other.node_)) {}
    Shared(Shared&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    Shared& operator=(Shared other) noexcept {
        std::swap(node_, other.node_);
        return *this;
    }
    ~Shared() { detail::release(node_); }

    const T& operator*() const { return node_->value; }
    const T* operator->() const { return &node_->value; }
    operator const T&() const { return node_->value; }  // NOLINT: reads as a T

    // Whether both hold the very same copy (not only equal values).
    bool sharesWith(const Shared& other) const { return node_ == other.node_; }

    friend bool operator==(const Shared& a, const Shared& b) { return a.node_ == b.node_ || *a == *b; }
    friend bool operator==(const Shared& a, const T& b) { return *a == b; }

private:
    static detail::SharedNode<T>* defaultNode() {
        // Held by itself for the life of the process, so never let go.
        static auto* const node = new detail::SharedNode<T>(T{});
        return node;
    }

    // Null only after a move.
    detail::SharedNode<T>* node_;
};

// A value that may be absent, held as Shared holds it; reads as std::optional reads.
template <class T>
class SharedOptional {
public:
    SharedOptional() noexcept = default;
    SharedOptional(std::nullopt_t) noexcept {}  // NOLINT
    SharedOptional(T value) : node_(new detail::SharedNode<T>(std::move(value))) {}  // NOLINT
    SharedOptional(const std::optional<T>& value)  // NOLINT
        : node_(value ? new detail::SharedNode<T>(*value) : nullptr) {}
    SharedOptional(const SharedOptional& other) noexcept : node_(detail::retain(other.node_)) {}
    SharedOptional(SharedOptional&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    SharedOptional& operator=(SharedOptional other) noexcept {
        std::swap(node_, other.node_);
        return *this;
    }
    ~SharedOptional() { detail::release(node_); }

    bool has_value() const noexcept { return node_ != nullptr; }
    explicit operator bool() const noexcept { return node_ != nullptr; }
    const T& operator*() const { return node_->value; }
    const T* operator->() const { return &node_->value; }
    const T& value() const {
        if (!node_) throw std::bad_optional_access();
        return node_->value;
    }
    void reset() noexcept { *this = SharedOptional(); }
    // A copy as a plain optional value.
    std::optional<T> optional() const { return node_ ? std::optional<T>(node_->value) : std::nullopt; }
    operator std::optional<T>() const { return optional(); }  // NOLINT: reads as an optional

    bool sharesWith(const SharedOptional& other) const { return node_ == other.node_; }

    friend bool operator==(const SharedOptional& a, const SharedOptional& b) {
        if (a.node_ == b.node_) return true;
        if (!a.node_ || !b.node_) return false;
        return *a == *b;
    }
    friend bool operator==(const SharedOptional& a, std::nullopt_t) { return !a.node_; }
    friend bool operator==(const SharedOptional& a, const T& b) { return a.node_ && *a == b; }
    friend bool operator==(const SharedOptional& a, const std::optional<T>& b) {
        return b ? a == *b : !a.node_;
    }

private:
    detail::SharedNode<T>* node_ = nullptr;
};

}  // namespace purso

#pragma once

#include <cstddef>
#include <iterator>
#include <optional>

namespace purso {

// A read-only view whose indexed access gives nothing instead of reading out of range.
template <class Base>
class SafeCollection {
public:
    using value_type = typename Base::value_type;

    explicit SafeCollection(const Base& base) : _base(base) {}

    std::optional<value_type> operator[](std::ptrdiff_t index) const {
        auto size = static_cast<std::ptrdiff_t>(std::size(_base));
        if (index < 0 || index >= size) return std::nullopt;
        return *std::next(std::begin(_base), index);
    }

    const Base& base() const { return _base; }

private:
    const Base& _base;
};

}  // namespace purso

#pragma once

namespace purso {

template <class Item>
struct CheckableItem {
    Item item;
    bool checked = false;
    friend bool operator==(const CheckableItem&, const CheckableItem&) = default;
};

}  // namespace purso

#include "kit/BaseCoordinator.h"

#include <algorithm>

namespace purso {

void BaseCoordinator::addChild(std::shared_ptr<Coordinator> child) {
    if (child) childCoordinators_.push_back(std::move(child));
}

void BaseCoordinator::removeChild(const Coordinator& child) {
    std::erase_if(childCoordinators_, [&](const auto& c) { return c.get() == &child; });
}

}  // namespace purso

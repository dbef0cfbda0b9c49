#pragma once

#include <memory>
#include <vector>

#include "kit/Coordinator.h"

namespace purso {

// The base of every flow. It keeps the child flows it started alive until they end; screens
// refer to their flow without owning it.
class BaseCoordinator : public Coordinator, public std::enable_shared_from_this<BaseCoordinator> {
public:
    const std::vector<std::shared_ptr<Coordinator>>& childCoordinators() const { return childCoordinators_; }

    void addChild(std::shared_ptr<Coordinator> child);
    // Drops every entry that is this very coordinator; the others keep their order. A child that
    // reports its end holds itself alive while it does, as this may release it.
    void removeChild(const Coordinator& child);

private:
    std::vector<std::shared_ptr<Coordinator>> childCoordinators_;
};

}  // namespace purso

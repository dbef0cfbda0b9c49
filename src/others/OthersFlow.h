#pragma once

#include <functional>
#include <memory>

#include "common/EditCategoriesFlow.h"
#include "kit/Coordinator.h"
#include "kit/NavigationController.h"
#include "protection/screens/PasswordSettingScreen.h"

// The others tab's flow: what it asks of the application for the screens it opens itself (the
// category editing and the password setting), and how the rows' other flows are made.
namespace purso::OthersFlow {

class DataSource : public virtual EditCategoriesFlow::DataSource,
                   public virtual PasswordSettingScreen::DataSource {};

class ActionDelegate : public virtual EditCategoriesFlow::ActionDelegate,
                       public virtual PasswordSettingScreen::ActionDelegate {};

// A child flow calls this when it has ended; the others flow then lets it go.
using FlowFinished = std::function<void(Coordinator& flow)>;

// Makes the flow of a row over the others stack. The others flow keeps the made flow and starts
// it; it lets it go when the flow calls `finished`, or at the latest when the row is chosen
// again. Nothing made: the row does nothing.
using FlowMaker = std::function<std::shared_ptr<Coordinator>(std::shared_ptr<NavigationController> stack,
                                                             FlowFinished finished)>;

}  // namespace purso::OthersFlow

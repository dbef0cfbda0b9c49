#pragma once

#include "common/import/ImportDelegate.h"
#include "exchange/backups/ICloudScreen.h"
#include "kit/Coordinator.h"

// The backup flow: the backup screen pushed on a stack, and the restore's import.
namespace purso::ICloudFlow {

class DataSource : public ICloudScreen::DataSource {};

class ActionDelegate : public ICloudScreen::Delegate {
public:
    // What runs the import of a backup being restored (the application's import).
    virtual ImportDelegate& importDelegate() = 0;
};

// The flow's parent.
class Delegate {
public:
    virtual ~Delegate() = default;
    // The backup screen left the stack (the user went back); the parent drops the flow.
    virtual void iCloudFlowDidFinish(Coordinator& flow) = 0;
};

}  // namespace purso::ICloudFlow

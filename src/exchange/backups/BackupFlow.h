#pragma once

#include "common/import/ImportDelegate.h"
#include "exchange/backups/BackupScreen.h"
#include "kit/Coordinator.h"

// The backup flow: the backup screen pushed on a stack, and the restore's import.
namespace purso::BackupFlow {

class DataSource : public BackupScreen::DataSource {};

class ActionDelegate : public BackupScreen::Delegate {
public:
    // What runs the import of a backup being restored (the application's import).
    virtual ImportDelegate& importDelegate() = 0;
};

// The flow's parent.
class Delegate {
public:
    virtual ~Delegate() = default;
    // The backup screen left the stack (the user went back); the parent drops the flow.
    virtual void backupFlowDidFinish(Coordinator& flow) = 0;
};

}  // namespace purso::BackupFlow

#pragma once

#include "kit/Coordinator.h"

// What the entry flow reports to the flow that opened it.
namespace purso::RecordFlow {

class Delegate {
public:
    virtual ~Delegate() = default;
    // The entry was stored; the parent closes the entry screen of an edit and drops the flow.
    virtual void didStoreRecord(Coordinator& flow) = 0;
    // The user went back from an edit without storing; the parent drops the flow.
    virtual void recordFlowDidLeave(Coordinator& flow) = 0;
};

}  // namespace purso::RecordFlow

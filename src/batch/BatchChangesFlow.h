#pragma once

#include "batch/BatchChangesScreen.h"
#include "common/CategoryPickingFlow.h"
#include "common/NoteScreen.h"
#include "common/SubcategoryPickingFlow.h"
#include "common/filters/PeriodPredicateFlow.h"
#include "entry/screens/RecordFlow.h"
#include "kit/Coordinator.h"

// The batch changes flow: the batch screen, the category and subcategory pickers (for the entries
// taken and for where they go), the note screen and the period choice for the batch changes.
namespace purso::BatchChangesFlow {

// Every question of the flow's screens: the batch screen's (the period's interval, the batch
// entries), the pickers' (categories, subcategories and their search), the note screen's (its
// font size), the period choice's (the stored period of the batch changes, date input kinds) and
// the entry screen's, for an entry opened from the list of those taken.
class DataSource : public virtual BatchChangesScreen::DataSource,
                   public virtual RecordFlow::DataSource,
                   public virtual CategoryPickingFlow::DataSource,
                   public virtual SubcategoryPickingFlow::DataSource,
                   public virtual NoteScreen::DataSource,
                   public virtual PeriodPredicateFlow::DataSource {};

// The change itself, the categories and subcategories the pickers add, and the edit of an entry
// opened from the list.
class ActionDelegate : public virtual BatchChangesScreen::ActionDelegate,
                       public virtual RecordFlow::ActionDelegate,
                       public virtual CategoryPickingFlow::ActionDelegate,
                       public virtual SubcategoryPickingFlow::ActionDelegate {};

// The flow's parent.
class Delegate {
public:
    virtual ~Delegate() = default;
    // The batch screen left the stack (the user went back); the parent drops the flow.
    virtual void batchChangesFlowDidFinish(Coordinator& flow) = 0;
};

}  // namespace purso::BatchChangesFlow

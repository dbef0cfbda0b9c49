#pragma once

namespace purso {

class AutobackupService {
public:
    virtual ~AutobackupService() = default;
    // Starts one run in the background and returns at once; does nothing while a run is under
    // way. Called at start-up and whenever the application comes back to the foreground.
    virtual void performAutobackupIfNeeded() = 0;
};

}  // namespace purso

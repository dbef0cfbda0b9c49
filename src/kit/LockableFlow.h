#pragma once

#include <optional>
#include <string>

// What a lockable navigation stack asks of its owner.
namespace purso::LockableFlow {

class DataSource {
public:
    virtual ~DataSource() = default;
    // The PIN to enter while the application is locked; nothing while it is not.
    virtual std::optional<std::string> pinCodeToUnlock() = 0;
};

class ActionDelegate {
public:
    virtual ~ActionDelegate() = default;
    // The user entered the right PIN (or passed the biometric check).
    virtual void didUnlock() = 0;
};

}  // namespace purso::LockableFlow

#include <gtest/gtest.h>

#include "protection/LockerServiceImplementation.h"

namespace purso {
namespace {

struct StubPinCodeStorage final : PinCodeStorage {
    std::optional<StoredPinCode> stored;
    std::optional<StoredPinCode> storedPinCode() const override { return stored; }
    void storePinCode(const std::optional<std::string>&) override {}
};

TEST(LockerService, LocksOnlyWhileAPinIsStoredAndUnlocksOnlyWhenTold) {
    const auto pins = std::make_shared<StubPinCodeStorage>();
    LockerServiceImplementation locker(pins);
    EXPECT_FALSE(locker.isLocked());

    // Without a PIN the application never locks.
    locker.lock();
    EXPECT_FALSE(locker.isLocked());

    pins->stored = StoredPinCode{"$argon2id$…", 4};
    locker.lock();
    EXPECT_TRUE(locker.isLocked());
    locker.lock();
    EXPECT_TRUE(locker.isLocked());

    // The PIN going away by other means does not unlock; only unlock does.
    pins->stored.reset();
    locker.lock();
    EXPECT_TRUE(locker.isLocked());
    locker.unlock();
    EXPECT_FALSE(locker.isLocked());
}

}  // namespace
}  // namespace purso

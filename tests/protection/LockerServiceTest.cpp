#include <gtest/gtest.h>

#include "protection/PinLockerService.h"

namespace purso {
namespace {

struct StubPinCodeStorage final : PinCodeStorage {
    PinReading stored;
    PinReading storedPinCode() const override { return stored; }
    std::expected<void, std::string> storePinCode(const std::optional<std::string>&) override { return {}; }
    PinCheck checkPinCode(std::string_view) override { return {}; }
};

TEST(LockerService, LocksOnlyWhileAPinIsStoredAndUnlocksOnlyWhenTold) {
    const auto pins = std::make_shared<StubPinCodeStorage>();
    PinLockerService locker(pins);
    EXPECT_FALSE(locker.isLocked());

    // Without a PIN the application never locks.
    locker.lock();
    EXPECT_FALSE(locker.isLocked());

    // A PIN that cannot be read locks as one that can.
    pins->stored = PinReading::unreadable("no permission");
    locker.lock();
    EXPECT_TRUE(locker.isLocked());
    locker.unlock();

    pins->stored = PinReading::of({"$argon2id$…", 4});
    locker.lock();
    EXPECT_TRUE(locker.isLocked());
    locker.lock();
    EXPECT_TRUE(locker.isLocked());

    // The PIN going away by other means does not unlock; only unlock does.
    pins->stored = PinReading::none();
    locker.lock();
    EXPECT_TRUE(locker.isLocked());
    locker.unlock();
    EXPECT_FALSE(locker.isLocked());
}

}  // namespace
}  // namespace purso

#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protection/BiometricAuthService.h"

namespace purso::testing {

// The biometric check as a test plays it: checks are numbered from 1 as they are asked for and
// wait until the test answers them. What happens to them is logged in order: "start 2" when
// check 2 is asked for, "end 2" when its handle ends it while it runs, "cancel" for cancel(),
// which fails every running check. Like the real one, it never answers a check that was ended.
class FakeBiometricAuthService final : public BiometricAuthService {
public:
    FakeBiometricAuthService() = default;
    FakeBiometricAuthService(const FakeBiometricAuthService&) = delete;
    FakeBiometricAuthService& operator=(const FakeBiometricAuthService&) = delete;
    ~FakeBiometricAuthService() override { *alive_ = false; }

    BiometryType availableBiometryType() override { return type; }

    BiometryCheck authenticate(Completion completion) override {
        checks_.push_back(std::move(completion));
        const int number = static_cast<int>(checks_.size());
        log.push_back("start " + std::to_string(number));
        return BiometryCheck([this, number, alive = alive_] {
            if (!*alive || !checks_[number - 1]) return;
            checks_[number - 1] = nullptr;
            log.push_back("end " + std::to_string(number));
        });
    }

    void cancel() override {
        log.push_back("cancel");
        for (int number : running()) answer(number, {.succeeded = false, .error = "cancelled"});
    }

    // The numbers of the checks asked for and neither answered nor ended, oldest first.
    std::vector<int> running() const {
        std::vector<int> numbers;
        for (std::size_t i = 0; i < checks_.size(); ++i)
            if (checks_[i]) numbers.push_back(static_cast<int>(i) + 1);
        return numbers;
    }

    // Answers check `number` as the device would; false (and nothing called) when it does not run.
    bool answer(int number, Result result) {
        if (number < 1 || number > static_cast<int>(checks_.size()) || !checks_[number - 1]) return false;
        auto completion = std::exchange(checks_[number - 1], nullptr);
        completion(std::move(result));
        return true;
    }
    // A finger that matches, for check `number`.
    bool match(int number) { return answer(number, {.succeeded = true, .error = {}}); }

    BiometryType type = BiometryType::fingerprint;
    std::vector<std::string> log;

private:
    std::vector<Completion> checks_;  // by number - 1; empty once answered or ended
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace purso::testing

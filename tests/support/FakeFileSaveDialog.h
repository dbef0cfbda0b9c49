#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSaveDialog.h"

namespace purso::testing {

// Keeps every question it is asked; the test answers the open one. Closing it answers nothing,
// unless it stands for a desktop dialog that stays open whatever the application asks.
class FakeFileSaveDialog final : public FileSaveDialog {
public:
    void chooseDestination(std::string suggestedName, std::string /*mimeType*/, Completion completion) override {
        ++questionsAsked;
        suggestedNames.push_back(std::move(suggestedName));
        open = std::move(completion);
    }
    void closeQuestion() override {
        ++closeRequests;
        if (!staysOpen) answer(std::nullopt);
    }

    // Answers the open question; false when none is open.
    bool answer(std::optional<std::filesystem::path> destination) {
        if (!open) return false;
        auto completion = std::exchange(open, {});
        completion(std::move(destination));
        return true;
    }

    bool staysOpen = false;
    int questionsAsked = 0;
    int closeRequests = 0;
    std::vector<std::string> suggestedNames;
    Completion open;
};

}  // namespace purso::testing

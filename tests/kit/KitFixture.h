#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/CanReloadData.h"
#include "kit/ScreenChange.h"
#include "kit/TableViewController.h"

namespace purso::testing {

// A screen that writes its lifecycle into a shared log as "<name>.<event>".
class LoggingScreen : public TableViewController {
public:
    LoggingScreen(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log)) {}

protected:
    void viewDidLoad() override { log_->push_back(name_ + ".load"); }
    void viewWillAppear(bool) override { log_->push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + ".didDisappear"); }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// A table screen that counts how often it was asked to reload.
class ReloadableScreen final : public TableViewController, public CanReloadData {
public:
    void reloadData() override { ++reloads; }
    int reloads = 0;
};

// Collects what a screen tells its observer.
struct ChangeLog {
    std::vector<ScreenChange> changes;
    ViewController::Observer observer() {
        return [this](const ScreenChange& change) { changes.push_back(change); };
    }
    std::vector<ScreenChange::Kind> kinds() const {
        std::vector<ScreenChange::Kind> out;
        for (const auto& c : changes) out.push_back(c.kind);
        return out;
    }
};

}  // namespace purso::testing

#include "app/AppDelegate.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/AppCoordinator.h"
#include "app/MainController.h"
#include "app/dialogues/CanImportRecords.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"

namespace purso {

namespace {

std::optional<std::string> fileBytes(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

AppDelegate::AppDelegate(AllDependencies::Ports ports)
    : allDependencies_(std::make_unique<AllDependencies>(std::move(ports))) {}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::didFinishLaunching() {
    if (window_) return true;
    window_ = std::make_unique<Window>();
    window_->makeKeyAndVisible();
    mainController_ = std::make_unique<MainController>(*allDependencies_);
    appCoordinator_ = std::make_shared<AppCoordinator>(*window_, *mainController_, allDependencies_->onboardingChecker(),
                                                       allDependencies_->presentationServices());
    appCoordinator_->start();
    return true;
}

bool AppDelegate::openFile(const std::filesystem::path& file) {
    if (!window_) return true;
    auto bytes = fileBytes(file);
    if (!bytes) return true;
    auto* root = window_->rootViewController();
    auto* screen = dynamic_cast<CanImportRecords*>(root);
    if (!screen) return true;
    auto* importService = allDependencies_->importService();
    if (!importService) return true;
    auto keepAlive = root->shared_from_this();
    screen->importDelegate = importService;
    screen->importRecords(std::move(*bytes), file.filename().string());
    return true;
}

void AppDelegate::didEnterBackground() {
    if (!window_ || !mainController_) return;
    // While locked with a PIN the application comes back on the first tab, away from the
    // journal and the reports.
    if (!mainController_->pinCodeToUnlock()) return;
    if (auto* tabs = dynamic_cast<TabBarController*>(window_->rootViewController())) tabs->setSelectedIndex(0);
}

void AppDelegate::willEnterForeground() {}

}  // namespace purso

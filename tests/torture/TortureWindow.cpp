// The window under load, for the multi-process torture test (run_torture.py): the application
// started exactly as `purso` starts it (standard ports on PURSO_DATA_DIR, the real store, the
// application delegate, the front end offscreen), then, on the Qt event loop, adding, editing and
// deleting entries of its own through the main controller, as the entry and journal screens do.
//
//   purso_torture_window --log FILE --tag W1 --stop-file FILE [--seed N] [--pace-ms N]
//
// Every write is logged twice, as one JSON line each, appended with one write(2) so that a kill
// never leaves half a line: "try" before the controller is asked (with the state asked for), then
// "ok" (with the entry's identifier for an add) or "fail" (with the store's reason). A write with a
// "try" and no outcome was cut short by a kill: its outcome is unknown. The program ends by itself
// once the stop file exists.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <nlohmann/json.hpp>

#include "app/AppDelegate.h"
#include "app/MainController.h"
#include "model/DateFunctions.h"
#include "storage/MakeMainContext.h"
#include "storage/StoreFailure.h"
#include "ui/FrontEnd.h"
#include "ui/QtMainQueue.h"
#include "ui/QuickFileSaveDialog.h"

namespace {

using namespace purso;
using nlohmann::json;

struct Options {
    std::string log;
    std::string tag = "W";
    std::string stopFile;
    unsigned seed = 1;
    int paceMs = 5;
};

std::optional<Options> parseOptions(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& name = arguments[i];
        const std::string value = arguments[i + 1].toStdString();
        if (name == "--log") options.log = value;
        else if (name == "--tag") options.tag = value;
        else if (name == "--stop-file") options.stopFile = value;
        else if (name == "--seed") options.seed = static_cast<unsigned>(std::stoul(value));
        else if (name == "--pace-ms") options.paceMs = std::stoi(value);
        else return std::nullopt;
    }
    if (options.log.empty() || options.stopFile.empty()) return std::nullopt;
    return options;
}

// Lines appended whole: one write(2) on an O_APPEND descriptor each.
class Log {
public:
    explicit Log(const std::string& path) : fd_(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)) {}
    ~Log() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    void write(const json& line) {
        const std::string text = line.dump() + "\n";
        if (::write(fd_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            std::fprintf(stderr, "torture window: the log could not be written\n");
            std::_Exit(3);
        }
    }

private:
    int fd_;
};

const char* reasonName(StoreFailureReason reason) {
    switch (reason) {
        case StoreFailureReason::none: return "none";
        case StoreFailureReason::busy: return "busy";
        case StoreFailureReason::readOnly: return "readOnly";
        case StoreFailureReason::diskFull: return "diskFull";
        case StoreFailureReason::ioError: return "ioError";
        case StoreFailureReason::corrupt: return "corrupt";
        case StoreFailureReason::wrongThread: return "wrongThread";
        case StoreFailureReason::other: return "other";
    }
    return "?";
}

// The window's own entries: category "Window", subcategories "a" and "b" (or none), each note
// "[<tag>-<n>]" and, after edits, " e<k>". An entry is only ever touched by the instance that made
// it, by its identifier.
class Workload {
public:
    Workload(AppDelegate& app, Log& log, const Options& options)
        : app_(app), controller_(*app.mainController()), log_(log), options_(options), random_(options.seed) {}

    // One step; false once the stop file is there.
    bool step() {
        if (QFileInfo::exists(QString::fromStdString(options_.stopFile))) return false;
        if (!category_ && !prepareCategories()) return true;
        const int dice = pick(0, 99);
        if (live_.empty() || dice < 50) add();
        else if (dice < 80) edit();
        else if (dice < 95) remove();
        else read();
        return true;
    }

private:
    struct Entry {
        std::string key;  // the tag of the add
        std::string id;   // the identifier's text
        int edits = 0;
    };

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    // "Window" with its subcategories, made on first use (setting up is not checked, only entries).
    bool prepareCategories() {
        auto find = [&]() -> std::optional<Category> {
            const auto categories = controller_.categories();
            if (!categories) return std::nullopt;
            for (const auto& c : *categories)
                if (c.data.name == "Window") return c;
            return std::nullopt;
        };
        auto category = find();
        if (!category) {
            if (!controller_.createCategory("Window")) return false;
            category = find();
            if (!category) return false;
        }
        for (const char* name : {"a", "b"}) {
            auto subcategories = controller_.subcategories(category->id);
            if (!subcategories) return false;
            bool there = false;
            for (const auto& s : *subcategories) there = there || s.data.name == name;
            if (!there && !controller_.createSubcategory(name, category->id)) return false;
        }
        const auto subcategories = controller_.subcategories(category->id);
        if (!subcategories) return false;
        for (const auto& s : *subcategories) subcategories_.push_back(s);
        category_ = category;
        log_.write({{"kind", "ready"}});
        return true;
    }

    Record::Data makeData(const std::string& note) {
        Record::Data data;
        // Whole cents, either sign; whole minutes.
        data.amount = pick(-99999, 99999) / 100.0;
        if (data.amount == 0) data.amount = 0.01;
        data.category = *category_;
        const int sub = pick(0, static_cast<int>(subcategories_.size()));
        if (sub < static_cast<int>(subcategories_.size())) data.subcategory = subcategories_[static_cast<std::size_t>(sub)];
        data.note = note;
        data.date = *makeTimeStamp(pick(2020, 2024), pick(1, 12), pick(1, 28), pick(0, 23), pick(0, 59), 0);
        return data;
    }

    static json state(const Record::Data& data) {
        return {{"amount", data.amount},
                {"category", data.category->data.name},
                {"subcategory", data.subcategory ? json(data.subcategory->data.name) : json(nullptr)},
                {"note", data.note ? json(*data.note) : json(nullptr)},
                {"date", data.date}};
    }

    // With the wall-clock time, to set the lines beside those of other processes, and on an
    // outcome the milliseconds the controller took.
    json line(const char* kind, const char* op, const std::string& key) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        json made = {{"kind", kind}, {"op", op}, {"key", key}, {"process", options_.tag},
                     {"t", std::chrono::duration<double>(now).count()}};
        if (std::string_view(kind) != "try")
            made["ms"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began_).count();
        else
            began_ = std::chrono::steady_clock::now();
        return made;
    }

    void logFailure(const char* op, const std::string& key) {
        auto failed = line("fail", op, key);
        failed["reason"] = reasonName(app_.allDependencies().storage().lastFailureReason());
        log_.write(failed);
    }

    void add() {
        const std::string key = "[" + options_.tag + "-" + std::to_string(++count_) + "]";
        const auto data = makeData(key);
        auto tried = line("try", "add", key);
        tried["state"] = state(data);
        log_.write(tried);
        if (!controller_.addRecord(data)) return logFailure("add", key);
        // The new entry's identifier: the one entry with this note (a tag is never used twice).
        auto done = line("ok", "add", key);
        done["id"] = nullptr;
        if (const auto found = controller_.searchRecords(key)) {
            for (const auto& record : *found)
                if (record.data.note == key) done["id"] = record.id.rawValue();
        }
        log_.write(done);
        if (!done["id"].is_null()) live_.push_back({key, done["id"].get<std::string>()});
    }

    Entry& anyLive() { return live_[static_cast<std::size_t>(pick(0, static_cast<int>(live_.size()) - 1))]; }

    void edit() {
        Entry& entry = anyLive();
        const auto data = makeData(entry.key + " e" + std::to_string(entry.edits + 1));
        auto tried = line("try", "edit", entry.key);
        tried["id"] = entry.id;
        tried["state"] = state(data);
        log_.write(tried);
        if (!controller_.updateRecord(Identifier<Record>(entry.id), data)) return logFailure("edit", entry.key);
        ++entry.edits;
        log_.write(line("ok", "edit", entry.key));
    }

    void remove() {
        const std::size_t index = static_cast<std::size_t>(pick(0, static_cast<int>(live_.size()) - 1));
        const Entry entry = live_[index];
        auto tried = line("try", "delete", entry.key);
        tried["id"] = entry.id;
        log_.write(tried);
        if (!controller_.deleteRecord(Identifier<Record>(entry.id))) return logFailure("delete", entry.key);
        live_.erase(live_.begin() + static_cast<std::ptrdiff_t>(index));
        log_.write(line("ok", "delete", entry.key));
    }

    // What the journal screen reads, on the main connection.
    void read() {
        if (const auto months = controller_.months(); months && !months->empty())
            (void)controller_.days(months->front().id);
    }

    AppDelegate& app_;
    MainController& controller_;
    Log& log_;
    const Options& options_;
    std::mt19937 random_;
    std::optional<Category> category_;
    std::vector<Subcategory> subcategories_;
    std::vector<Entry> live_;
    int count_ = 0;
    std::chrono::steady_clock::time_point began_;
};

}  // namespace

int main(int argc, char* argv[]) {
    // Offscreen unless the caller chose otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");

    // From here to the front end's launch, as src/ui/main.cpp starts the window (without the
    // desktop's D-Bus services, which play no part in the journal).
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QGuiApplication application(argc, argv);
    purso::ui::configureApplication();

    const auto options = parseOptions(application.arguments());
    if (!options) {
        std::fprintf(stderr, "usage: purso_torture_window --log FILE --tag TAG --stop-file FILE [--seed N] [--pace-ms N]\n");
        return 2;
    }
    Log log(options->log);
    if (!log.isOpen()) {
        std::fprintf(stderr, "torture window: cannot open %s\n", options->log.c_str());
        return 2;
    }

    auto mainQueue = std::make_shared<purso::ui::QtMainQueue>();
    std::unique_ptr<purso::AppDelegate> delegate;
    try {
        auto ports = purso::AllDependencies::Ports::standard(mainQueue);
        ports.fileSaveDialog = std::make_shared<purso::ui::QuickFileSaveDialog>(ports.dataFolder);
        delegate = std::make_unique<purso::AppDelegate>(std::move(ports));
    } catch (const purso::FatalStartupError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        log.write({{"kind", "startFailed"}, {"message", error.what()}});
        return 1;
    }

    purso::ui::FrontEnd frontEnd(*delegate);
    if (!frontEnd.launch()) {
        std::fprintf(stderr, "The Purso window could not be made.\n");
        return 1;
    }

    Workload workload(*delegate, log, *options);
    QTimer timer;
    timer.setInterval(options->paceMs);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!workload.step()) {
            timer.stop();
            log.write({{"kind", "stopped"}});
            QCoreApplication::quit();
        }
    });
    timer.start();
    return application.exec();
}

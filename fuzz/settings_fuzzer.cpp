// The settings file reader: any bytes as settings.json, then one change written over them.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzStore.h"
#include "platform/JsonFileUserDefaults.h"

using namespace purso;
using namespace purso::fuzzing;
using nlohmann::json;

namespace {

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kChangedKey = "fuzzChangedKey";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFolder scratch("purso-settings-fuzz");
    const std::string original(reinterpret_cast<const char*>(data), size);
    const fs::path folder = scratch.path() / "data";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / JsonFileUserDefaults::kFileName, std::ios::binary) << original;

    // Our own reading of the file, only to name keys to ask for and to compare with afterwards.
    const json parsed = json::parse(original, nullptr, /*allow_exceptions=*/false);

    {
        JsonFileUserDefaults defaults(folder);
        defaults.registerDefaults({{"registered", std::int64_t{5}}});
        for (const std::string key : {"registered", "pin", "amountFormat", "", kChangedKey}) {
            (void)defaults.boolean(key);
            (void)defaults.integer(key);
            (void)defaults.text(key);
            (void)defaults.date(key);
            (void)defaults.texts(key);
        }
        require(defaults.integer("registered").has_value(), "a registered default answers a key of its type");
        if (parsed.is_object())
            for (const auto& [key, value] : parsed.items()) {
                (void)defaults.storedValue(key);
                (void)defaults.texts(key);
            }
        require(defaults.set(kChangedKey, std::int64_t{7}).has_value(), "a change is written");
    }

    JsonFileUserDefaults reopened(folder);
    require(reopened.integer(kChangedKey) == 7, "a written change is read back by the next process");

    // The file's earlier contents are never lost: either kept aside byte for byte, or every key of
    // them is still in the file with its value.
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("settings.json.damaged-"))
            keptAside = keptAside || contents(entry.path()) == original;
    if (keptAside) return 0;
    require(parsed.is_object(), "a file that is not a JSON object is kept aside unchanged");
    const json now = json::parse(contents(folder / JsonFileUserDefaults::kFileName), nullptr, false);
    require(now.is_object(), "the written file is a JSON object");
    for (const auto& [key, value] : parsed.items())
        if (key != kChangedKey) require(now.contains(key) && now[key] == value, "every other key keeps its value");
    return 0;
}

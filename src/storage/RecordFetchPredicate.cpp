#include "storage/RecordFetchPredicate.h"

#include <charconv>

namespace purso {

namespace {

// The shortest text that reads back as the same double, with ".0" for whole numbers.
std::string shortestText(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

std::string cacheKey(const RecordFetchPredicate& predicate) {
    std::string key;
    if (predicate.categoryPredicate) {
        const auto& ids = predicate.categoryPredicate->ids;
        // No category at all is a question of its own: it must not share the unfiltered answer.
        if (ids.empty()) key += "(none)";
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i) key += "##";
            key += ids[i].rawValue();
        }
    }
    key += "###";
    if (predicate.interval)
        key += shortestText(predicate.interval->start) + "#" + shortestText(predicate.interval->end);
    return key;
}

}  // namespace purso

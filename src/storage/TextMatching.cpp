#include "storage/TextMatching.h"

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>

namespace purso {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string foldedForSearch(std::string_view text) {
    if (isAscii(text)) {
        // Most notes are plain ASCII: decomposition changes nothing and folding is lower case.
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString decomposed = nfd->normalize(unicode(text), status);
    if (U_FAILURE(status)) return std::string(text);
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
        i += U16_LENGTH(c);
    }
    return utf8(stripped.foldCase());
}

bool containsFolded(std::string_view foldedHaystack, std::string_view foldedNeedle) {
    return !foldedNeedle.empty() && foldedHaystack.find(foldedNeedle) != std::string_view::npos;
}

std::string trimmed(std::string_view text) {
    icu::UnicodeString s = unicode(text);
    int32_t start = 0;
    int32_t end = s.length();
    while (start < end && u_isUWhiteSpace(s.char32At(start))) start += U16_LENGTH(s.char32At(start));
    while (end > start) {
        const UChar32 last = s.char32At(end - 1);
        if (!u_isUWhiteSpace(last)) break;
        end -= U16_LENGTH(last);
    }
    return utf8(s.tempSubStringBetween(start, end));
}

std::vector<std::string> localizedSortKeys(const std::vector<std::string_view>& names) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale::getDefault(), status));
    std::vector<std::string> keys;
    keys.reserve(names.size());
    if (U_FAILURE(status) || !collator) {
        for (auto name : names) keys.emplace_back(name);
        return keys;
    }
    collator->setStrength(icu::Collator::SECONDARY);
    for (auto name : names) {
        const icu::UnicodeString text = unicode(name);
        const int32_t size = collator->getSortKey(text, nullptr, 0);
        std::string key(static_cast<std::size_t>(size), '\0');
        collator->getSortKey(text, reinterpret_cast<uint8_t*>(key.data()), size);
        // Equal under the collator: keep a stable, exact order by the text itself.
        keys.push_back(key + std::string(1, '\0') + std::string(name));
    }
    return keys;
}

}  // namespace purso

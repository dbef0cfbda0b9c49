#include "model/JournalValues.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>

namespace purso {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

bool isStorableAmount(double amount) {
    constexpr double kCentsLimit = 9223372036854775808.0;  // 2^63
    return std::isfinite(amount) && std::fabs(std::round(amount * 100)) < kCentsLimit;
}

double wholeCents(double amount) {
    if (!std::isfinite(amount)) return amount;
    // From 2^53 cents on the product is no longer exact and rounding it would move the amount, not
    // round it; a double there is already coarser than a cent, and its two decimals read back as it.
    constexpr double kExactCents = 9007199254740992.0;  // 2^53
    const double cents = amount * 100;
    if (std::fabs(cents) >= kExactCents) return amount;
    const double whole = std::round(cents);
    // An amount that already is a whole number of cents (the double nearest to k/100) stays
    // exactly as it is: for large amounts the product is off by up to a cent, so k is whole or a
    // neighbour of it.
    for (const double k : {whole, whole - 1, whole + 1})
        if (k / 100 == amount) return amount + 0.0;  // + 0.0 makes a -0 +0
    return whole / 100 + 0.0;
}

std::string composedName(std::string_view name) {
    if (isAscii(name)) return std::string(name);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, name.data(), static_cast<int32_t>(name.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::string(name);
    status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(name);
    const icu::UnicodeString composed = nfc->normalize(unicode(name), status);
    std::string out;
    if (U_FAILURE(status)) return std::string(name);
    composed.toUTF8String(out);
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a == b) return true;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return false;
    const auto na = nfc->normalize(unicode(a), status);
    const auto nb = nfc->normalize(unicode(b), status);
    return U_SUCCESS(status) && na == nb;
}

}  // namespace purso

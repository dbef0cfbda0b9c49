#pragma once

#include <string>
#include <string_view>

namespace purso {

// The rules every way into the journal keeps alike (the keypad, the command line, the exchange
// file, the store), so that what one of them takes the others take too.

// Whether an amount can be stored and edited again: finite, and below 2^63 in whole cents, the
// range in which the reports sum and the exchange file reads an amount back.
bool isStorableAmount(double amount);

// An amount as the journal keeps it: in whole cents, rounded half away from zero (the amount times
// 100 as computed, rounded, divided by 100), so -0.005 is -0.01, 0.004 is 0, 12.345 is 12.35. This
// is how the store reads every amount back and so how the exchange file writes it; every way
// into the journal rounds so, so an entry never differs from what its export carries. A zero is
// +0. Not finite, or beyond 2^53 cents (where a double is coarser than a cent): unchanged.
double wholeCents(double amount);

// The composed (NFC) form in which names are stored, so canonically equivalent names typed on
// different systems are one name. Text that is not valid UTF-8 is returned as it is.
std::string composedName(std::string_view name);

// Canonically equivalent names are one name; case, accents and spacing still count.
bool sameName(std::string_view a, std::string_view b);

}  // namespace purso

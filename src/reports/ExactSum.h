#pragma once

#include <cmath>
#include <cstdint>

namespace purso {

// A sum of amounts kept in whole cents. Amounts are rounded to cents when typed and when read,
// so adding cents is exact: the order of a million entries cannot change the result, and a sum
// that is zero in cents reads as +0, never as -0 or a residue like -1e-13 that a screen would
// print as "-0.00" in red. Amounts too large to carry cents (and non-finite ones) are added as
// doubles beside the cents, so nothing overflows.
class ExactSum {
public:
    void add(double amount) {
        if (std::fabs(amount) < kLargestCentAmount) {
            cents_ += static_cast<std::int64_t>(amount * 100.0 + std::copysign(0.5, amount));
        } else {
            rest_ += amount;
        }
    }

    void add(const ExactSum& other) {
        cents_ += other.cents_;
        rest_ += other.rest_;
    }

    // The nearest double to the exact sum (for sums of cents within 2^53 cents).
    double value() const { return static_cast<double>(cents_) / 100.0 + rest_; }

    bool isZero() const { return cents_ == 0 && rest_ == 0; }

private:
    // Beyond 2^53 cents a double has no cents left to keep.
    static constexpr double kLargestCentAmount = 9007199254740992.0 / 100.0;

    // 128 bits: a million entries of the largest cent amount still fit.
    __extension__ typedef __int128 Cents;

    Cents cents_ = 0;
    double rest_ = 0;
};

}  // namespace purso

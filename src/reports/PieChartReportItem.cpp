#include "reports/PieChartReportItem.h"

#include "text/LocalizedText.h"

namespace purso {

std::string othersSliceName() {
    return localizedText("ReportFlow", "others");
}

DynamicColor sliceColor(bool isIncome, int index, int count) {
    // The shade steps are parts of the whole colour range (a step of 1/2 is half of it); the
    // palette counts components up to 255.
    constexpr double kRange = 255;
    if (count <= 0) return isIncome ? shifted(palette::amountGreen, 0.1 * kRange) : palette::amountRed;
    const int middle = count / 2;  // integer division: the slice at count / 2 keeps the base colour
    const double delta = static_cast<double>(middle - index) / count;
    if (isIncome) return shifted(shifted(palette::amountGreen, 0.1 * kRange), delta * kRange);
    return shifted(palette::amountRed, delta * kRange);
}

}  // namespace purso

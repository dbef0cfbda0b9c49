#pragma once

namespace purso {

// The geometry of the progress overlay's circular indicator: a full background ring and an
// arc from the top (angle -pi/2) clockwise over the done fraction. Angles in radians.
struct ProgressRing {
    double centerX = 0;
    double centerY = 0;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;

    // For an indicator of the given bounds. The radius is a quarter of the smaller side less 5
    // points, never below 0; the fraction is held within 0 and 1 (not a number counts as 0).
    static ProgressRing make(double width, double height, double fraction);

    friend bool operator==(const ProgressRing&, const ProgressRing&) = default;
};

}  // namespace purso

#pragma once

namespace purso {

// The light or the dark appearance of the window.
enum class Appearance { light, dark };

// Red, green and blue from 0 to 255 (shifted colours may leave that range), alpha from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// A colour that resolves for the appearance it is drawn in.
struct DynamicColor {
    Color light;
    Color dark;
    Color resolved(Appearance appearance) const { return appearance == Appearance::light ? light : dark; }
    friend bool operator==(const DynamicColor&, const DynamicColor&) = default;
};

// Every colour the application's own logic chooses. Screens name these, never raw values.
namespace palette {

inline constexpr DynamicColor amountRed{{153, 25, 25}, {243, 147, 147}};    // expenses, totals not positive
inline constexpr DynamicColor amountGreen{{0, 74, 0}, {139, 234, 139}};     // income, positive totals
inline constexpr DynamicColor barRed{{242, 127, 127}, {221, 13, 13}};      // expense bars
inline constexpr DynamicColor barGreen{{102, 178, 102}, {3, 147, 3}};      // income bars
// The platform colours the screens use for actions and placeholders.
inline constexpr DynamicColor systemBlue{{0, 122, 255}, {10, 132, 255}};
inline constexpr DynamicColor secondaryLabel{{60, 60, 67, 0.6}, {235, 235, 245, 0.6}};
inline constexpr DynamicColor tertiaryLabel{{60, 60, 67, 0.3}, {235, 235, 245, 0.3}};

}  // namespace palette

// The base lightened by `value` in the light appearance and darkened by it in the dark one;
// alpha kept, components not clamped. Pie slices use it for their shades.
constexpr DynamicColor shifted(const DynamicColor& base, double value) {
    return {{base.light.red + value, base.light.green + value, base.light.blue + value, base.light.alpha},
            {base.dark.red - value, base.dark.green - value, base.dark.blue - value, base.dark.alpha}};
}

}  // namespace purso

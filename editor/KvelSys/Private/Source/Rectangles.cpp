#include "Rectangles.h"

#include <cmath>
#include <limits>

namespace KvelSys {

namespace {

// A plain conversion of a value outside the range is undefined behaviour.
int32_t Truncate(double value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(value);
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(truncated);
}

}  // namespace

WinRect RectToWinRect(const TemplateRectangle<double>& rectangle) {
    WinRect out;
    out.left = Truncate(rectangle.left);
    out.top = Truncate(rectangle.top);
    out.right = Truncate(rectangle.right);
    out.bottom = Truncate(rectangle.bottom);
    return out;
}

WinRect IntRectToWinRect(const TemplateRectangle<int32_t>& rectangle) {
    WinRect out;
    out.left = rectangle.left;
    out.top = rectangle.top;
    out.right = rectangle.right;
    out.bottom = rectangle.bottom;
    return out;
}

TemplateRectangle<double> WinRectToRect(const WinRect& rectangle) {
    TemplateRectangle<double> out;
    out.top = rectangle.top;
    out.left = rectangle.left;
    out.bottom = rectangle.bottom;
    out.right = rectangle.right;
    return out;
}

}  // namespace KvelSys

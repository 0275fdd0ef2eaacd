#pragma once
// Rectangles of the editor framework, edges in the order top, left, bottom,
// right, and their exchange with the Windows order left, top, right,
// bottom.
#include <cstdint>

namespace KvelSys {

template <typename T>
struct TemplateRectangle {
    T top = 0;
    T left = 0;
    T bottom = 0;
    T right = 0;

    bool operator==(const TemplateRectangle& other) const {
        return top == other.top && left == other.left && bottom == other.bottom && right == other.right;
    }
    bool operator!=(const TemplateRectangle& other) const { return !(*this == other); }
};

// The Windows platform's rectangle.
struct WinRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const WinRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const WinRect& other) const { return !(*this == other); }
};

// Each edge truncated toward zero; edges beyond the 32-bit range are held at
// its ends, and a NaN edge becomes 0.
WinRect RectToWinRect(const TemplateRectangle<double>& rectangle);
WinRect IntRectToWinRect(const TemplateRectangle<int32_t>& rectangle);
TemplateRectangle<double> WinRectToRect(const WinRect& rectangle);

}  // namespace KvelSys

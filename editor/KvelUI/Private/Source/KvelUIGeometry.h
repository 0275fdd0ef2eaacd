#pragma once
// Geometry of the panes: rectangles are (top, left, bottom, right), points
// are vertical first. Pointer positions are doubles.
#include <cstdint>

#include "Rectangles.h"

namespace KvelUI {

using KvelUIRect = KvelSys::TemplateRectangle<int32_t>;

struct KvelUIPoint {
    int32_t v = 0;
    int32_t h = 0;
};

struct KvelUIPointD {
    double v = 0;
    double h = 0;
};

inline int32_t RectWidth(const KvelUIRect& rect) { return rect.right - rect.left; }
inline int32_t RectHeight(const KvelUIRect& rect) { return rect.bottom - rect.top; }
inline KvelUIRect MakeRect(int32_t top, int32_t left, int32_t bottom, int32_t right) {
    KvelUIRect rect;
    rect.top = top;
    rect.left = left;
    rect.bottom = bottom;
    rect.right = right;
    return rect;
}

}  // namespace KvelUI

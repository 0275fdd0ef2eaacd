/*
 * Plain arithmetic on rectangles, colours and heights, with no state between calls.
 */
#include "KvelUIScreenRules.h"

namespace KvelUI {

KvelUIRect KeepRectInside(const KvelUIRect& rect, const KvelUIRect& desktop) {
    KvelUIRect r = rect;
    if (r.top >= desktop.top && r.left >= desktop.left && r.bottom <= desktop.bottom && r.right <= desktop.right)
        return r;
    auto moveV = [&r](int32_t by) {
        r.top += by;
        r.bottom += by;
    };
    auto moveH = [&r](int32_t by) {
        r.left += by;
        r.right += by;
    };
    // Order matters for a rectangle that is too tall: 50 to 200 on a desktop of 0 to 100 first
    // moves up to -50, then down to 0.
    if (r.bottom > desktop.bottom) moveV(desktop.bottom - r.bottom);
    if (r.right > desktop.right) moveH(desktop.right - r.right);
    if (r.top < desktop.top) moveV(desktop.top - r.top);
    if (r.left < desktop.left) moveH(desktop.left - r.left);
    return r;
}

uint32_t ListStripeColor(uint32_t windowColor, uint32_t buttonFaceColor) {
    uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Signed, because b - a may be negative: 255 towards 240 gives 249.75, stored as 249.
        const int a = int((windowColor >> shift) & 0xff), b = int((buttonFaceColor >> shift) & 0xff);
        mixed |= uint32_t(int(a + 0.35 * (b - a))) << shift;
    }
    return mixed;
}

int32_t ButtonHeightForTextHeight(int32_t height) {
    // MulDiv's rounding: (h + 8) × 11 / 10 to the nearest, halves away
    // from zero.
    const int64_t product = int64_t(height + 8) * 11;
    // Height 7 gives 165, then 170 / 10 = 17; height -23 gives -17.
    return int32_t(product >= 0 ? (product + 5) / 10 : -((-product + 5) / 10));
}

}  // namespace KvelUI

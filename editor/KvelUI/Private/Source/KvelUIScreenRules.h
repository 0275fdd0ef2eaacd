#pragma once
// Rules of the platform's screens and theme colours that need no window:
// keeping a rectangle on the desktop and the striped-row colour of lists.
#include <cstdint>

#include "KvelUIGeometry.h"

namespace KvelUI {

// The rectangle moved (never resized) so that it lies on the desktop: up,
// left, down, right in that order, so a rectangle larger than the desktop
// ends with its top-left corner on the desktop's.
KvelUIRect KeepRectInside(const KvelUIRect& rect, const KvelUIRect& desktop);

// The odd-row background of lists: each byte 35 % of the way from the
// window colour to the button face colour, truncated (0x00BBGGRR words).
uint32_t ListStripeColor(uint32_t windowColor, uint32_t buttonFaceColor);

// Natural heights of one-line fields and of push buttons for a font's
// line height.
inline int32_t FieldHeightForTextHeight(int32_t height) { return height + 8; }
int32_t ButtonHeightForTextHeight(int32_t height);

}  // namespace KvelUI

#pragma once
// The two coordinate kinds of a content view: world units of the content
// (thousandths of a point, y upwards; points (x, y), rectangles origin and
// extent) and pixels of the pane (points vertical first, rectangles
// (top, left, bottom, right)); and the records in which the mouse reaches
// the layers, in either kind.
#include <cstdint>

#include "Geometry.h"
#include "KvelUIGeometry.h"

namespace KvelDoc {
namespace UI {

struct WorldCoordinate {
    using Point = KvelObj::Point;
    using Rect = KvelObj::Rectangle;
};

struct ScreenCoordinate {
    using Point = KvelUI::KvelUIPointD;
    using Rect = KvelUI::KvelUIRect;
};

// Set while the space bar is held.
constexpr uint32_t kSpaceModifier = 0x80000000u;

template <class C>
struct MouseClickParameters {
    typename C::Point point{};
    uint32_t modifiers = 0;
    uint32_t clickWord = 0;
    uint32_t buttonWord = 0;
};

template <class C>
struct MouseTrackParameters {
    typename C::Point point{};
    uint32_t modifiers = 0;
    uint32_t buttonWord = 0;
};

template <class C>
struct MouseDragParameters {
    // Where the button went down.
    typename C::Point start{};
    typename C::Point current{};
    uint32_t modifiers = 0;
    uint32_t buttonWord = 0;
};

}  // namespace UI
}  // namespace KvelDoc

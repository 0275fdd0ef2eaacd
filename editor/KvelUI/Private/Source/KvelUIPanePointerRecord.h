#pragma once
// A pointer button as a pane receives it: the position in the pane's
// content (vertical, then horizontal), the modifier state, the phase (1 a
// press, 0 a release) and the click count.
#include <cstdint>

namespace KvelUI {

struct KvelUIPanePointerRecord {
    double vertical = 0;
    double horizontal = 0;
    uint32_t modifiers = 0;
    uint32_t phase = 0;
    uint32_t clickCount = 0;
};

constexpr uint32_t kPointerPress = 1;

}  // namespace KvelUI

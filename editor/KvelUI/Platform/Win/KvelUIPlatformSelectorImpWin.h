#pragma once
// The Windows selection rules for list and tree views; the modifier bits
// come with the events the window made from the keyboard state.
#include "KvelUISelectorRules.h"

namespace KvelUI {

class KvelUIPlatformListSelectorImpWin : public KvelUIListSelectorRules {
public:
    using KvelUIListSelectorRules::KvelUIListSelectorRules;
};

class KvelUIPlatformTreeSelectorImpWin : public KvelUITreeSelectorRules {
public:
    using KvelUITreeSelectorRules::KvelUITreeSelectorRules;
};

}  // namespace KvelUI

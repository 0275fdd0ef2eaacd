#pragma once
// The strip beside a document view's scroll bars that holds its page
// navigation and zoom controls; otherwise a plain containing pane.
#include "KvelUIPaneContaining.h"

namespace KvelUI {

class KvelUIPaneScrollBarArea : public KvelUIPaneContaining {
public:
    KvelUIPaneScrollBarArea(KvelUIPane* parent, uint32_t id, KvelUIDescription description)
        : KvelUIPaneContaining(parent, id, description) {}
};

}  // namespace KvelUI

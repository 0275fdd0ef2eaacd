/*
 * Looks up the factory of a class code and runs it to make the pane.
 */
#include "KvelUIPaneRegistry.h"

namespace KvelUI {

KvelUIPane* CreatePaneOfClass(uint32_t code, KvelUIPane* parent, uint32_t id, KvelUIDescription description) {
    KvelUIPaneFactoryFunction factory = FindPaneClass(code);
    return factory ? factory(parent, id, description) : nullptr;
}

}  // namespace KvelUI

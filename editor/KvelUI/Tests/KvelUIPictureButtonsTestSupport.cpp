#include "KvelUIPictureButtonsTestSupport.h"

#include <cstring>

namespace kveluitest {

KvelUI::KvelUIPaneImp* MakeMemoryPictureButtonImp(const char* operation, KvelUI::KvelUIPane* pane) {
    if (std::strcmp(operation, "CreateImageButtonImp") == 0) return new MemoryImageButtonImp(pane);
    if (std::strcmp(operation, "CreateIconButtonImp") == 0) return new MemoryIconButtonImp(pane);
    return nullptr;
}

}  // namespace kveluitest

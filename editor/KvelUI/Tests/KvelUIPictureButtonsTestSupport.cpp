#include "KvelUIPictureButtonsTestSupport.h"

#include <cstring>

namespace kveluitest {

KvelUI::KvelUIPaneImp* MakeMemoryPictureButtonImp(const char* operation, KvelUI::KvelUIPane* pane) {
    if (std::strcmp(operation, "CreateImageButtonImp") == 0) return new MemoryImageButtonImp(pane);
    if (std::strcmp(operation, "CreateIconButtonImp") == 0) return new MemoryIconButtonImp(pane);
    if (std::strcmp(operation, "CreateDisclosureButtonImp") == 0) return new MemoryDisclosureImp(pane);
    if (std::strcmp(operation, "CreateBusyIndicatorImp") == 0) return new MemoryBusyImp(pane);
    return nullptr;
}

}  // namespace kveluitest

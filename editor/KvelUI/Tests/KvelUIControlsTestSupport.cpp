/*
 * Turns a factory operation name into a new in-memory control part for the given pane, by exact
 * string comparison.
 */
#include "KvelUIControlsTestSupport.h"

#include <cstring>

namespace kveluitest {

KvelUI::KvelUIPaneImp* MakeMemoryControlImp(const char* operation, KvelUI::KvelUIPane* pane) {
    if (std::strcmp(operation, "CreateButtonImp") == 0) return new MemoryButtonImp(pane);
    // Both kinds share one class, which derives from the radio button part and just holds a state
    // number.
    if (std::strcmp(operation, "CreateCheckBoxImp") == 0 || std::strcmp(operation, "CreateRadioButtonImp") == 0)
        return new MemoryCheckImp(pane);
    if (std::strcmp(operation, "CreateStaticTextImp") == 0) return new MemoryStaticTextImp(pane);
    if (std::strcmp(operation, "CreateDataEntryImp") == 0) return new MemoryDataEntryImp(pane);
    if (std::strcmp(operation, "CreateEditTextImp") == 0) return new MemoryEditTextImp(pane);
    return nullptr;
}

}  // namespace kveluitest

#include "KvelUIPaneTitle.h"

#include "ApplicationFolders.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIWindow.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

bool ReadPaneTitle(KvelUIDescription description, uint32_t id, KvelUIWindow* window,
                   KvelSys::Core::uni16string& text) {
    if (!description) return false;
    intptr_t value = 0;
    const uint32_t context = window ? window->GetTextContext() : 0;
    for (const uint32_t code : {FourCharCode("titl"), FourCharCode("tits")}) {
        if (FindDescriptionValue(description, id, code, value)) {
            const char* key = reinterpret_cast<const char*>(value);
            text = key ? LocalizeKey(context, FourCharCode("wind"), key, nullptr) : KvelSys::Core::uni16string();
            return true;
        }
    }
    if (FindDescriptionValue(description, id, FourCharCode("titu"), value)) {
        const char16_t* literal = reinterpret_cast<const char16_t*>(value);
        text = literal ? KvelSys::Core::uni16string(literal) : KvelSys::Core::uni16string();
        return true;
    }
    return false;
}

}  // namespace KvelUI

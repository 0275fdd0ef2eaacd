/*
 * Looks up an entry's title by trying three kinds of record in a fixed order: if a block holds
 * several for one ID, plain text wins over a localised key, and the key over 16-bit text.
 */
#include "KvelUIDescriptionTexts.h"

#include "ApplicationFolders.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIWindow.h"
#include "Uni16Conversions.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

bool ReadDescriptionTitle(KvelUIDescription block, uint32_t n, KvelUIWindow* window, KvelSys::Core::uni16string& title) {
    intptr_t value = 0;
    if (FindDescriptionValue(block, n, FourCharCode("name"), value)) {
        const char* text = reinterpret_cast<const char*>(value);
        // A null value still counts as a title: the text becomes empty and the answer is true.
        // With no record, title keeps its old content.
        title = text ? ::AnsiStringToUni16(text) : KvelSys::Core::uni16string();
        return true;
    }
    if (FindDescriptionValue(block, n, FourCharCode("nams"), value)) {
        const char* key = reinterpret_cast<const char*>(value);
        if (!key)
            title.clear();
        else
            title = window ? window->LocalizeKey(key)
                           : LocalizeKey(FourCharCode("wind"), FourCharCode("null"), key, nullptr);
        return true;
    }
    if (FindDescriptionValue(block, n, FourCharCode("namu"), value)) {
        const char16_t* text = reinterpret_cast<const char16_t*>(value);
        title = text ? KvelSys::Core::uni16string(text) : KvelSys::Core::uni16string();
        return true;
    }
    return false;
}

}  // namespace KvelUI

/*
 * Looks up title and string records by tag and ID in a pane description and turns them into text.
 * Each reader tries its tags in a fixed order and stops at the first record present, even if that
 * record's value is null. Keys and numbers are resolved through the window, and titles fall back
 * to the general "wind" texts when there is none.
 */
#include "KvelUIPaneTitle.h"

#include "ApplicationFolders.h"
#include "KvelUILocalizedTexts.h"
#include "KvelUIWindow.h"
#include "Uni16Conversions.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

// A key localised as the window's texts under the first tag, a literal
// 16-bit text under the second.
bool ReadKeyOrWideText(KvelUIDescription description, uint32_t id, KvelUIWindow* window, uint32_t keyTag,
                       uint32_t wideTag, KvelSys::Core::uni16string& text) {
    intptr_t value = 0;
    if (FindDescriptionValue(description, id, keyTag, value)) {
        const char* key = reinterpret_cast<const char*>(value);
        // A record with a null value still counts as found: the text becomes empty and the result
        // is true, so a caller can tell an empty title from a missing one.
        if (!key)
            text.clear();
        else
            text = window ? window->LocalizeKey(key) : LocalizeKey(FourCharCode("wind"), FourCharCode("null"), key, nullptr);
        return true;
    }
    if (FindDescriptionValue(description, id, wideTag, value)) {
        const char16_t* literal = reinterpret_cast<const char16_t*>(value);
        text = literal ? KvelSys::Core::uni16string(literal) : KvelSys::Core::uni16string();
        return true;
    }
    return false;
}

}  // namespace

bool ReadPaneTitle(KvelUIDescription description, uint32_t id, KvelUIWindow* window,
                   KvelSys::Core::uni16string& text) {
    if (!description) return false;
    intptr_t value = 0;
    // 'titl' names its key word by a number of the window's string table,
    // 'tits' gives the key word itself; both are the window's texts.
    if (FindDescriptionValue(description, id, FourCharCode("titl"), value)) {
        // A number takes precedence over both text forms, which are read only when no "titl"
        // record exists.
        const int32_t number = static_cast<int32_t>(value);
        text = window ? window->LocalizeKeyId(number)
                      : LocalizeKeyId(FourCharCode("wind"), FourCharCode("null"), number, nullptr);
        return true;
    }
    return ReadKeyOrWideText(description, id, window, FourCharCode("tits"), FourCharCode("titu"), text);
}

bool ReadDescriptionTitle(KvelUIDescription block, uint32_t id, KvelUIWindow* window, KvelSys::Core::uni16string& title) {
    intptr_t value = 0;
    if (FindDescriptionValue(block, id, FourCharCode("name"), value)) {
        const char* text = reinterpret_cast<const char*>(value);
        // This form is only widened to 16 bits and never localised, unlike the key under "nams".
        title = text ? ::AnsiStringToUni16(text) : KvelSys::Core::uni16string();
        return true;
    }
    return ReadKeyOrWideText(block, id, window, FourCharCode("nams"), FourCharCode("namu"), title);
}

const char* ReadDescriptionString(KvelUIDescription description, uint32_t id, uint32_t numberTag, uint32_t textTag,
                                  const KvelUIWindow* window) {
    if (!description) return nullptr;
    intptr_t value = 0;
    // Once the number record is present the text record is not consulted, even if the number
    // resolves to null.
    if (FindDescriptionValue(description, id, numberTag, value))
        return window ? window->GetString(static_cast<int32_t>(value)) : nullptr;
    // The pointer stored in the description is returned without a copy, so it is usable only as
    // long as that data exists.
    if (FindDescriptionValue(description, id, textTag, value)) return reinterpret_cast<const char*>(value);
    return nullptr;
}

}  // namespace KvelUI

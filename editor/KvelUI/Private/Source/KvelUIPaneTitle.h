#pragma once
// Texts of a pane as its description gives them, resolved through the
// pane's window: "titl" a number of the window's string table naming the
// key word, "tits" the key word itself (both localised as the window's
// texts), "titu" a literal zero-terminated 16-bit text.
#include <cstdint>

#include "KvelUIDescription.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIWindow;

// The first present of the three records of the ID; false when none is.
bool ReadPaneTitle(KvelUIDescription description, uint32_t id, KvelUIWindow* window,
                   KvelSys::Core::uni16string& text);

// An entry's title under the ID: "name" plain 8-bit text, "nams" a key
// localised as the window's texts, "namu" 16-bit text; false when none is.
bool ReadDescriptionTitle(KvelUIDescription block, uint32_t id, KvelUIWindow* window, KvelSys::Core::uni16string& title);

// An 8-bit string given under two tags: the first holds a number that the
// window's string table resolves (null without a window or when the table
// lists none), the second the string itself. Null when neither is present.
const char* ReadDescriptionString(KvelUIDescription description, uint32_t id, uint32_t numberTag, uint32_t textTag,
                                  const KvelUIWindow* window);

}  // namespace KvelUI

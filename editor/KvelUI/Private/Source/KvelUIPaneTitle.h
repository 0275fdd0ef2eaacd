#pragma once
// The title of a pane as its description gives it: "titl" a localisation
// key of the window's texts, "tits" a name of the window's string lookup
// (here the same key lookup), "titu" a literal zero-terminated 16-bit text.
#include <cstdint>

#include "KvelUIDescription.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIWindow;

// The first present of the three records of the ID; false when none is.
bool ReadPaneTitle(KvelUIDescription description, uint32_t id, KvelUIWindow* window,
                   KvelSys::Core::uni16string& text);

}  // namespace KvelUI

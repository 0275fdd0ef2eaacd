#pragma once
// The title a description gives an entry: a "name" record holds plain
// 8-bit text, "nams" a key localised for the window (or the application
// without one), "namu" 16-bit text.
#include <cstdint>

#include "KvelUIDescription.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIWindow;

// False when the block has no title record of that ID.
bool ReadDescriptionTitle(KvelUIDescription block, uint32_t id, KvelUIWindow* window, KvelSys::Core::uni16string& title);

}  // namespace KvelUI

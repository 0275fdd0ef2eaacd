#pragma once
// The process-wide registry through which modules add their own pane
// classes to the panes built from descriptions (RegisterPaneClass, where
// the first factory under a code stays); the data checks have theirs in
// KvelUICheckDataRegistry.h.
#include <cstdint>

#include "KvelUIDescription.h"
#include "KvelUIPane.h"

namespace KvelUI {

// The pane of the class code, made by its factory from (parent, the
// record's ID, description); null when no factory has the code.
KvelUIPane* CreatePaneOfClass(uint32_t code, KvelUIPane* parent, uint32_t id, KvelUIDescription description);

}  // namespace KvelUI

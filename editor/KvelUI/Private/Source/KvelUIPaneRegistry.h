#pragma once
// The process-wide registries through which modules add their own pane
// classes and data-check classes to the panes built from descriptions. The
// first factory registered under a code stays.
#include <cstdint>

#include "KvelUIDescription.h"
#include "KvelUIPane.h"

namespace KvelUI {

class KvelUICheckDataDescription;
class KvelUICheckDataEntry;
class KvelUICheckDataPane;

// The pane of the class code, made by its factory from (parent, the
// record's ID, description); null when no factory has the code.
KvelUIPane* CreatePaneOfClass(uint32_t code, KvelUIPane* parent, uint32_t id, KvelUIDescription description);

// Makes the data check of a field from its description.
using KvelUIDataCheckFactoryFunction = KvelUICheckDataEntry* (*)(KvelUICheckDataPane* pane,
                                                                 const KvelUICheckDataDescription* description);
void RegisterDataCheckClass(uint32_t code, KvelUIDataCheckFactoryFunction factory);
// Null when no factory has the code.
KvelUICheckDataEntry* CreateDataCheck(uint32_t code, KvelUICheckDataPane* pane,
                                      const KvelUICheckDataDescription* description);

}  // namespace KvelUI

#include "KvelUICheckDataRegistry.h"

#include <utility>
#include <vector>

#include "ApplicationFolders.h"

namespace KvelUI {

using KvelSys::Core::FourCharCode;

namespace {

template <class Checker>
KvelUICheckDataEntry* MakeChecker(KvelUICheckDataPane* pane, const KvelUICheckDataDescription* description) {
    return new Checker(pane, description);
}

std::vector<std::pair<uint32_t, KvelUIDataCheckFactory>>& Registry() {
    static std::vector<std::pair<uint32_t, KvelUIDataCheckFactory>> registry{
        {FourCharCode("basi"), &MakeChecker<KvelUICheckDataEntry>},
        {FourCharCode("valu"), &MakeChecker<KvelUICheckDataValue>},
        {FourCharCode("uval"), &MakeChecker<KvelUICheckDataUnitValue>},
        {FourCharCode("dati"), &MakeChecker<KvelUICheckDataDateTime>},
        {FourCharCode("cdip"), &MakeChecker<KvelUICheckDataIP>}};
    return registry;
}

}  // namespace

void RegisterDataCheckClass(uint32_t kind, KvelUIDataCheckFactory factory) {
    if (!factory) return;
    for (const auto& entry : Registry())
        if (entry.first == kind) return;
    Registry().emplace_back(kind, factory);
}

KvelUICheckDataEntry* CreateDataCheck(uint32_t kind, KvelUICheckDataPane* pane,
                                      const KvelUICheckDataDescription* description) {
    for (const auto& entry : Registry())
        if (entry.first == kind) return entry.second(pane, description);
    return nullptr;
}

bool KvelUIPaneCheckDataDescription::FindValue(uint32_t tag, int32_t& value) const {
    intptr_t found = 0;
    if (!fDescription || !FindDescriptionValue(fDescription, fID, tag, found)) return false;
    value = static_cast<int32_t>(found);
    return true;
}

}  // namespace KvelUI

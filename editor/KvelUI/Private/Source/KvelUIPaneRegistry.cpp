#include "KvelUIPaneRegistry.h"

#include <unordered_map>

#include "KvelUICheckData.h"

namespace KvelUI {

namespace {

std::unordered_map<uint32_t, KvelUIDataCheckFactoryFunction>& DataCheckClasses() {
    static std::unordered_map<uint32_t, KvelUIDataCheckFactoryFunction> classes;
    return classes;
}

}  // namespace

KvelUIPane* CreatePaneOfClass(uint32_t code, KvelUIPane* parent, uint32_t id, KvelUIDescription description) {
    KvelUIPaneFactoryFunction factory = FindPaneClass(code);
    return factory ? factory(parent, id, description) : nullptr;
}

void RegisterDataCheckClass(uint32_t code, KvelUIDataCheckFactoryFunction factory) {
    if (factory) DataCheckClasses().emplace(code, factory);
}

KvelUICheckDataEntry* CreateDataCheck(uint32_t code, KvelUICheckDataPane* pane,
                                      const KvelUICheckDataDescription* description) {
    auto found = DataCheckClasses().find(code);
    return found == DataCheckClasses().end() ? nullptr : found->second(pane, description);
}

}  // namespace KvelUI

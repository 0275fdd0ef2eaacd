#include "QuantityManager.h"

#include "BroadcastParameter.h"

namespace KvelSys {

QuantityManager& QuantityManager::Instance() {
    static QuantityManager manager;
    return manager;
}

QuantityManager::QuantityManager() {
    SetQuantityUnit("LENGTH", Unit::Millimeter(), 3);
    SetQuantityUnit("RESOLUTION", Unit::PixelsPerInch(), 1);
}

void QuantityManager::SetQuantityUnit(const std::string& name, const Unit& unit, int32_t setting) {
    fUnits[name] = unit;
    fSettings[name] = setting;
    BroadcastSingleParameter<std::string> parameter(name);
    BroadcastMessage(kQuantityChanged, &parameter);
}

Unit QuantityManager::GetUnitOfQuantity(const std::string& name) const {
    auto found = fUnits.find(name);
    return found == fUnits.end() ? Unit::Number() : found->second;
}

int32_t QuantityManager::GetPrecisionOfQuantity(const std::string& name) const {
    auto found = fSettings.find(name);
    return found == fSettings.end() ? -1 : found->second;
}

bool QuantityManager::HasQuantity(const std::string& name) const { return fUnits.count(name) != 0; }

}  // namespace KvelSys

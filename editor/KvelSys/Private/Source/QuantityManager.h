#pragma once
// The unit and precision in which the user wants to see each named quantity
// ("LENGTH", "RESOLUTION"); every change is broadcast as 'QquC' with the
// quantity's name (BroadcastSingleParameter<std::string>).
#include <cstdint>
#include <map>
#include <string>

#include "Broadcaster.h"
#include "Unit.h"

namespace KvelSys {

class QuantityManager : public Broadcaster {
public:
    static constexpr uint32_t kQuantityChanged = 0x51717543;  // 'QquC'

    // Made once, on first use, also when two threads ask first.
    static QuantityManager& Instance();

    void SetQuantityUnit(const std::string& name, const Unit& unit, int32_t setting);
    // The plain number unit for an unknown name.
    Unit GetUnitOfQuantity(const std::string& name) const;
    // -1 for an unknown name.
    int32_t GetPrecisionOfQuantity(const std::string& name) const;
    Unit GetQuantityUnit(const std::string& name) const { return GetUnitOfQuantity(name); }
    int32_t GetQuantitySetting(const std::string& name) const { return GetPrecisionOfQuantity(name); }
    bool HasQuantity(const std::string& name) const;

    QuantityManager();

private:
    std::map<std::string, Unit> fUnits;
    std::map<std::string, int32_t> fSettings;
};

inline QuantityManager& GetQuantityManager() { return QuantityManager::Instance(); }

}  // namespace KvelSys

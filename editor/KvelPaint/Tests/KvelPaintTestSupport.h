#pragma once
#include <string>

#include "Separation.h"

namespace kvelpainttest {

// The process separation of the index (0 cyan to 3 black).
inline const KvelColor::Separation& Process(int32_t index) {
    return *KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

// The process separations for 0 to 3, then spot separations "Spot 4", ...
inline const KvelColor::Separation& Separation(int32_t index) {
    if (index < 4) return Process(index);
    const std::string name = "Spot " + std::to_string(index);
    const KvelSys::Core::uni16string wide(name.begin(), name.end());
    return *KvelColor::SeparationManager::Instance().GetOrAdd(wide, wide, -1, KvelColor::Normal,
                                                              KvelColor::Representation());
}

}  // namespace kvelpainttest

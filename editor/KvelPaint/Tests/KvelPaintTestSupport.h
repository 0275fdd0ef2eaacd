#pragma once
#include "Separation.h"

namespace kvelpainttest {

// The process separation of the index (0 cyan to 3 black).
inline const KvelColor::Separation& Process(int32_t index) {
    return *KvelColor::SeparationManager::Instance().FindByIndex(index)->second;
}

}  // namespace kvelpainttest

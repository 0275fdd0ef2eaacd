#pragma once
// The PDF action types as a fixed table whose index is the type's code:
// 0 "Unknown" to 22 "GoToE". The codes are stored in action lists, so the
// order is part of the stored format: later types come last.
#include <cstdint>

#include "GBuffer.h"

constexpr int32_t kActionTypeCount = 23;
constexpr int32_t kActionTypeNamed = 13;

// The name of a code from 0 to 22.
const GBuffer& GetActionTypeName(int32_t code);
// The code of the first entry equal to the name, byte for byte; 0 for a
// name that matches none.
int32_t GetActionTypeCode(const GBuffer& name);

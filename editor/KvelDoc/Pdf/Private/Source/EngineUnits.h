#pragma once
// The editor's unit of measure handed to the engine, which knows five:
// millimetres, centimetres (also for metres), inches and picas by their
// editor codes 1, 2 and 3, 4 and 8; points for every other code.
#include <cstdint>

namespace KvelDoc {

// The engine unit (GUnits index) for an editor unit code.
int32_t EngineUnitFor(int32_t editorUnit);
// Makes it the engine's current unit, which tells the engine's listeners.
void SetEngineMeasurementUnit(int32_t editorUnit);

}  // namespace KvelDoc

/*
 * One stateless switch turns the editor's unit code into the engine's constant, and the setter
 * hands that result straight to GUnits as the current unit.
 */
#include "EngineUnits.h"

#include "GUnits.h"

namespace KvelDoc {

int32_t EngineUnitFor(int32_t editorUnit) {
    switch (editorUnit) {
    case 1: return GUnits::kMillimeters;
    case 2:
    case 3: return GUnits::kCentimeters;
    case 4: return GUnits::kInches;
    case 8: return GUnits::kPicas;
    default: return GUnits::kPoints;
    }
}

void SetEngineMeasurementUnit(int32_t editorUnit) { GUnits::SetCurrent(EngineUnitFor(editorUnit)); }

}  // namespace KvelDoc

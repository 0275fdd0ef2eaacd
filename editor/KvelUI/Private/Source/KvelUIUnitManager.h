#pragma once
// The display units of numeric fields: a fixed catalogue of 25 numbered units
// with their localised names and their factors to millimetres (or to the
// base unit of their kind), and numbered unit systems, the unit, format and
// scale that many fields share. Every change of a system is broadcast as
// 'ussc' with the system number (a BroadcastSingleParameter<unsigned int>).
// UI thread only.
//
// Unit numbers lie in 0..24; 25 stands for "no unit found". A unit number
// outside 0..24 is refused: setters answer false, conversions return the
// value unchanged and leave a name buffer untouched. So does a conversion
// through a system that does not exist.
#include <cstdint>

namespace KvelSys {
class Listener;
}

namespace KvelUI {

constexpr int32_t kUnitCount = 25;
constexpr int32_t kNoUnitFound = 25;
// Characters a unit name with its power keeps, the terminating zero aside.
constexpr int32_t kUnitNameLength = 15;

// False, nothing changed, when unit or power is 0 or the unit is unknown.
bool SetUnitSystemUnit(uint32_t system, int32_t unit, int32_t power);
bool SetUnitSystemFormat(uint32_t system, int32_t signMode, int32_t integerDigits, int32_t fractionDigits,
                         int32_t digitMode);
bool SetUnitSystemScale(uint32_t system, double scale);
// False, outputs untouched, when the system does not exist or its unit or
// power has not been set.
bool GetUnitSystemUnit(uint32_t system, int32_t& unit, int32_t& power);
bool GetUnitSystemFormat(uint32_t system, int32_t& signMode, int32_t& integerDigits, int32_t& fractionDigits,
                         int32_t& digitMode);
// False, output untouched, when the system does not exist.
bool GetUnitSystemScale(uint32_t system, double& scale);

// value × factor(unit) ^ power, and value × inverse(unit) ^ power.
double UnitToMillimetres(double value, int32_t unit, int32_t power);
double MillimetresToUnit(double value, int32_t unit, int32_t power);
// Reads the unit name with an optional trailing power ("mm2") from the text
// of that many characters and converts the value from it; a text that names
// no unit takes the default unit and power.
double ConvertTextUnitToMillimetres(double value, const char16_t* unitText, int32_t length, int32_t defaultUnit,
                                    int32_t defaultPower);
// As MillimetresToUnit; a buffer of kUnitNameLength + 1 characters, when
// given, receives the unit's name followed by the power when it is not 1.
double MillimetresToUnitWithName(double value, int32_t unit, int32_t power, char16_t* name);
double MillimetresToUnitSystem(double value, uint32_t system, char16_t* name);
void AddUnitSystemListener(KvelSys::Listener* listener);

}  // namespace KvelUI

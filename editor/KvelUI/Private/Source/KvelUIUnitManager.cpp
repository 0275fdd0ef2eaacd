/*
 * Converts values between catalogue units and their base unit, and keeps the numbered unit systems
 * that fields share. The free functions work on one manager object that holds the catalogue, the
 * systems and the broadcaster. Setters create a system on first use, store, and then broadcast, so
 * a listener that reads back finds the new values; getters only look up and create nothing. A
 * conversion multiplies by the unit's factor, or its inverse, raised to the power. Conversion from
 * text first splits trailing digits off as the power and then searches the catalogue by name.
 */
#include "KvelUIUnitManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "Broadcaster.h"
#include "Listener.h"
#include "Localization.h"

namespace KvelUI {

namespace {

using KvelSys::Core::FourCharCode;
using KvelSys::Core::uni16string;

// factor leads from the unit to its base unit and inverse leads back, so neither direction has to
// divide when converting.
struct CatalogueEntry {
    uni16string name;
    double factor;
    double inverse;
};

// Unit and power 0 mean "not set": a system created by setting only its format or scale exists,
// yet the unit and format getters still answer false for it.
struct UnitSystemSettings {
    int32_t unit = 0;
    int32_t power = 0;
    int32_t signMode = 0;
    int32_t integerDigits = 0;
    int32_t fractionDigits = 3;
    int32_t digitMode = 0;
    double scale = 1.0;
};

// Must be asked before Unit(), whose map lookup throws for an unknown number. kNoUnitFound is 25
// and falls outside the range.
bool IsCatalogueUnit(int32_t unit) { return unit >= 0 && unit < kUnitCount; }

// The maps keep their nodes in place, so a reference from Make or a pointer from Find stays valid
// while other systems are added.
class UnitManagerImpl : public KvelSys::Listener {
public:
    UnitManagerImpl() {
        struct Row {
            const char* key;
            double factor;
            double inverse;  // 0: computed from the factor
        };
        // A row's position is its unit number, so reordering the rows renumbers the units.
        static const Row kRows[kUnitCount] = {
            {"", 1.0, 1.0},
            {"MM", 1.0, 1.0},
            {"CM", 10.0, 0.1},
            {"M", 1000.0, 0.001},
            {"INCH", 25.4, 1 / 25.4},
            {"PT", 25.4 / 72, 72 / 25.4},
            {"MIL", 0.0254, 1 / 0.0254},
            {"PICA", 25.4 / 6, 6 / 25.4},
            {"PICAPOINT", 0.3513666666666667, 2.8460297884451187},
            {"DIDOT", 0.376, 2.6595744680851063},
            {"Q", 0.25, 0},
            {"BAI", 2.238, 0},
            {"%", 0.01, 0},
            {"PPI", 1 / 25.4, 0},
            {"PPMM", 1.0, 0},
            {"PPCM", 0.1, 0},
            {"BYTES", 1.0, 0},
            {"KB", 1024, 0},
            {"MB", 1048576, 0},
            {"GB", 1073741824, 0},
            {"LPI", 1 / 25.4, 0},
            {"LPMM", 1.0, 0},
            {"DEGREE", 1.0, 0},
            {"DPI", 1.0, 0},
            {"NONE", 1.0, 0},
        };
        for (int32_t i = 0; i < kUnitCount; ++i) {
            const Row& row = kRows[i];
            // Rows 0 to 9 bring their own inverse; from row 10 on it is computed, whatever the row
            // says: "Q" with factor 0.25 gets 4.
            const double inverse = i < 10 ? row.inverse : (row.factor == 0 ? 0 : 1 / row.factor);
            fUnits[i] = {KvelSys::Localization::GetLocalizedStringForCodes(FourCharCode("supp"), FourCharCode("unit"),
                                                                           row.key, "KvelUIFramework"),
                         row.factor, inverse};
        }
    }

    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t, KvelSys::BroadcastParameter*) override { return true; }

    const CatalogueEntry& Unit(int32_t unit) const { return fUnits.at(unit); }

    int32_t FindByName(const char16_t* name, size_t length) const {
        // Runs in ascending unit number, so the lowest number wins when two units share a name.
        // The whole name must match, case included.
        for (const auto& [number, entry] : fUnits)
            if (entry.name.compare(0, uni16string::npos, name, length) == 0) return number;
        return kNoUnitFound;
    }

    UnitSystemSettings* Find(uint32_t system) {
        auto found = fSystems.find(system);
        return found == fSystems.end() ? nullptr : &found->second;
    }
    UnitSystemSettings& Make(uint32_t system) { return fSystems[system]; }

    // Call it after storing. The parameter lives on the stack, so a listener may use it only
    // during the broadcast.
    void Changed(uint32_t system) {
        KvelSys::BroadcastSingleParameter<unsigned int> parameter(system);
        fBroadcaster.BroadcastMessage(FourCharCode("ussc"), &parameter);
    }
    void AddListener(KvelSys::Listener* listener) { fBroadcaster.AddListener(listener); }

private:
    std::map<int32_t, CatalogueEntry> fUnits;
    std::map<uint32_t, UnitSystemSettings> fSystems;
    KvelSys::Broadcaster fBroadcaster;
};

UnitManagerImpl& UnitManager() {
    // Built at the first call, which is when the localised names are looked up; they stay fixed
    // from then on.
    static UnitManagerImpl manager;
    return manager;
}

// The buffer needs kUnitNameLength + 1 = 16 characters. The power is appended before the cut, so a
// long name loses its power first; the name "mm" with power 2 gives "mm2".
void CopyUnitName(const uni16string& name, int32_t power, char16_t* buffer) {
    uni16string text = name;
    if (power != 1) {
        const std::string digits = std::to_string(power);
        text.append(digits.begin(), digits.end());
    }
    const size_t length = std::min<size_t>(text.size(), kUnitNameLength);
    // copy writes no terminating zero, so it is added by hand.
    text.copy(buffer, length);
    buffer[length] = 0;
}

}  // namespace

bool SetUnitSystemUnit(uint32_t system, int32_t unit, int32_t power) {
    // Tested before Make, so a refused call neither creates the system nor broadcasts.
    if (unit == 0 || power == 0 || !IsCatalogueUnit(unit)) return false;
    UnitSystemSettings& settings = UnitManager().Make(system);
    settings.unit = unit;
    settings.power = power;
    UnitManager().Changed(system);
    return true;
}

bool SetUnitSystemFormat(uint32_t system, int32_t signMode, int32_t integerDigits, int32_t fractionDigits,
                         int32_t digitMode) {
    UnitSystemSettings& settings = UnitManager().Make(system);
    settings.signMode = signMode;
    settings.integerDigits = integerDigits;
    settings.fractionDigits = fractionDigits;
    settings.digitMode = digitMode;
    UnitManager().Changed(system);
    return true;
}

bool SetUnitSystemScale(uint32_t system, double scale) {
    UnitManager().Make(system).scale = scale;
    UnitManager().Changed(system);
    return true;
}

bool GetUnitSystemUnit(uint32_t system, int32_t& unit, int32_t& power) {
    const UnitSystemSettings* settings = UnitManager().Find(system);
    if (!settings || settings->unit == 0 || settings->power == 0) return false;
    unit = settings->unit;
    power = settings->power;
    return true;
}

bool GetUnitSystemFormat(uint32_t system, int32_t& signMode, int32_t& integerDigits, int32_t& fractionDigits,
                         int32_t& digitMode) {
    const UnitSystemSettings* settings = UnitManager().Find(system);
    if (!settings || settings->unit == 0 || settings->power == 0) return false;
    signMode = settings->signMode;
    integerDigits = settings->integerDigits;
    fractionDigits = settings->fractionDigits;
    digitMode = settings->digitMode;
    return true;
}

bool GetUnitSystemScale(uint32_t system, double& scale) {
    const UnitSystemSettings* settings = UnitManager().Find(system);
    // The scale does not depend on a unit: a system that has only had its format set answers with
    // the default 1.0.
    if (!settings) return false;
    scale = settings->scale;
    return true;
}

double UnitToMillimetres(double value, int32_t unit, int32_t power) {
    if (!IsCatalogueUnit(unit)) return value;
    // 2 in unit 4 (factor 25.4) with power 2 gives 2 × 645.16 = 1290.32; a power of 0 leaves the
    // value as it is.
    return value * std::pow(UnitManager().Unit(unit).factor, static_cast<double>(power));
}

double MillimetresToUnit(double value, int32_t unit, int32_t power) {
    if (!IsCatalogueUnit(unit)) return value;
    return value * std::pow(UnitManager().Unit(unit).inverse, static_cast<double>(power));
}

double ConvertTextUnitToMillimetres(double value, const char16_t* unitText, int32_t length, int32_t defaultUnit,
                                    int32_t defaultPower) {
    // A null text counts as empty, so neither loop below reads a character from it.
    if (!unitText || length < 0) length = 0;
    // For "mm2" the length is 3, the loop stops at nameLength 2, and the 2 becomes the power.
    int32_t nameLength = length;
    while (nameLength > 0 && unitText[nameLength - 1] >= u'0' && unitText[nameLength - 1] <= u'9') --nameLength;
    int32_t power = 1;
    if (nameLength < length) {
        // A power beyond any sensible exponent saturates rather than wraps.
        int64_t digits = 0;
        // digits is at most 1 << 30 before each step, so ten times that fits in 64 bits and the
        // result in 32.
        for (int32_t i = nameLength; i < length; ++i)
            digits = std::min<int64_t>(digits * 10 + (unitText[i] - u'0'), 1 << 30);
        power = static_cast<int32_t>(digits);
    }
    const int32_t found = UnitManager().FindByName(unitText, static_cast<size_t>(nameLength));
    if (found == kNoUnitFound) return UnitToMillimetres(value, defaultUnit, defaultPower);
    // Unit 0 gives way to the default unit but keeps the power from the text; a name that was not
    // found took the default power as well.
    return UnitToMillimetres(value, found == 0 ? defaultUnit : found, power);
}

double MillimetresToUnitWithName(double value, int32_t unit, int32_t power, char16_t* name) {
    if (!IsCatalogueUnit(unit)) return value;
    if (name) CopyUnitName(UnitManager().Unit(unit).name, power, name);
    return MillimetresToUnit(value, unit, power);
}

double MillimetresToUnitSystem(double value, uint32_t system, char16_t* name) {
    const UnitSystemSettings* settings = UnitManager().Find(system);
    if (!settings) return value;
    // The system's scale is not applied here.
    return MillimetresToUnitWithName(value, settings->unit, settings->power, name);
}

void AddUnitSystemListener(KvelSys::Listener* listener) { UnitManager().AddListener(listener); }

}  // namespace KvelUI

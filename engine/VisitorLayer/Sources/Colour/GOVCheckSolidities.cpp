/*
 * Compares the solidities a DeviceN space gives its colorants with the first ones met under the
 * same names. IsInconsistent reads the explicit entries of the "Solidities" hints first, then
 * applies the default to the colorants still waiting. Both passes go through Differs, which
 * remembers a new name's value or compares it with the remembered one, so results depend on the
 * order in which spaces arrive.
 */
#include "GOVCheckSolidities.h"

#include "GADict.h"
#include "GADictIterator.h"
#include "GANumber.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GODeviceNSpace.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVSolidityName = 494300;
constexpr int32_t kGOVSolidityMessage = 4310135;
constexpr double kGOVSolidityNone = -1.0;

}  // namespace

GOVCheckSolidities::GOVCheckSolidities() : GOVSpotConsistencyCheck(kIdentity) {}

GOVCheckSolidities::GOVCheckSolidities(const GOVCheckSolidities& other)
    : GOVSpotConsistencyCheck(other) {}

void GOVCheckSolidities::Register() { GOVRegistry::RegisterPrototype(new GOVCheckSolidities()); }

GOVisitorBase* GOVCheckSolidities::Clone() const { return new GOVCheckSolidities(*this); }

void GOVCheckSolidities::GetName(GString& out) const { GStringTable::GetString(kGOVSolidityName, out); }

void GOVCheckSolidities::SetUpMessages() { SetMessage(kGOVSolidityMessage); }

// The remembered value is not replaced: after 0.5, a solidity of 0.58 passes, and 0.62 is then a
// hit because it is 0.12 from 0.5.
bool GOVCheckSolidities::Differs(const GBuffer& colorant, double solidity) {
    double first = 0;
    if (!fFirst.Get(colorant, first)) {
        fFirst.Set(colorant, solidity);
        return false;
    }
    return !GIsEqualDouble(first, solidity, kTolerance, false);
}

bool GOVCheckSolidities::IsInconsistent(GOColorSpaceResource* space) {
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    auto* deviceN = base && base->GetColorSpaceType() == GOColorSpaceResource::kDeviceN
                        ? dynamic_cast<GODeviceNSpace*>(base)
                        : nullptr;
    if (!deviceN) return false;
    const GAObject hints = deviceN->GetMixingHints();
    if (!hints.IsValid() || hints.GetType() != kGADict) return false;
    GAObject found;
    GADict(hints).Get(found, GName("Solidities"));
    if (!found.IsValid() || found.GetType() != kGADict) return false;
    const GADict solidities(found);
    GTable<GBuffer> names;
    deviceN->GetColorantNames(names);
    // The colorants by name, each with whether it still waits for a solidity.
    GDict<GBuffer, bool> pending(names.Count());
    for (int32_t i = 0; i < names.Count(); ++i) pending.Set(names[i], true);
    double defaultSolidity = kGOVSolidityNone;
    GADictIterator entries(solidities);
    GName key("Default");
    GAObject value;
    while (entries.NextKey(key)) {
        solidities.Get(value, key);
        // A colorant whose entry is not a number goes on waiting and can still take the default.
        if (!value.IsValid() || value.GetType() != kGANumber) continue;
        const double solidity = GANumber(value).GetValue();
        bool waiting = false;
        if (pending.Get(key.GetText(), waiting)) {
            if (!waiting) continue;
            pending.Set(key.GetText(), false);
            // The first difference ends the work on this space, so its remaining colorants are
            // neither compared nor remembered.
            if (Differs(key.GetText(), solidity)) return true;
        } else if (key.GetText() == GBuffer("Default")) {
            defaultSolidity = solidity;
        }
    }
    // The default can be applied only after all entries are read, since an explicit entry may
    // follow it.
    if (defaultSolidity == kGOVSolidityNone) return false;
    for (int32_t i = 0; i < names.Count(); ++i) {
        bool waiting = false;
        if (!pending.Get(names[i], waiting) || !waiting) continue;
        // Clearing the flag makes a name listed twice in the space count once.
        pending.Set(names[i], false);
        if (Differs(names[i], defaultSolidity)) return true;
    }
    return false;
}


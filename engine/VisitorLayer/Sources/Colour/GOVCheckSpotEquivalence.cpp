/*
 * Remembers the first Separation space met for each colorant name and compares later ones of that
 * name with it. The result depends on the order of use: the first definition is never reported
 * itself, and later ones are measured against it even if they are the majority.
 */
#include "GOVCheckSpotEquivalence.h"

#include "GAObject.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GODeviceNSpace.h"
#include "GOSeparationSpace.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"

namespace {

constexpr int32_t kGOVSpotEquivalenceName = 494335;
constexpr int32_t kGOVSpotEquivalenceDescription = 494336;
constexpr int32_t kGOVSpotEquivalenceMessage = 4310140;

}  // namespace

GOVCheckSpotEquivalence::GOVCheckSpotEquivalence() : GOVSpotConsistencyCheck(kIdentity) {}

// Copies only the base part; fFirst is left out on purpose and starts empty.
GOVCheckSpotEquivalence::GOVCheckSpotEquivalence(const GOVCheckSpotEquivalence& other)
    : GOVSpotConsistencyCheck(other) {}

void GOVCheckSpotEquivalence::Register() { GOVRegistry::RegisterPrototype(new GOVCheckSpotEquivalence()); }

GOVisitorBase* GOVCheckSpotEquivalence::Clone() const { return new GOVCheckSpotEquivalence(*this); }

void GOVCheckSpotEquivalence::GetName(GString& out) const { GStringTable::GetString(kGOVSpotEquivalenceName, out); }

void GOVCheckSpotEquivalence::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVSpotEquivalenceDescription, out);
}

void GOVCheckSpotEquivalence::SetUpMessages() { SetMessage(kGOVSpotEquivalenceMessage); }

bool GOVCheckSpotEquivalence::IsInconsistentSeparation(GOColorSpaceResource* separation) {
    auto* spot = dynamic_cast<GOSeparationSpace*>(separation);
    // Also catches a null space, such as a DeviceN colorant for which no Separation is found.
    if (!spot) return false;
    GBuffer name;
    spot->GetColorantName(name);
    GSharedObject<GOColorSpaceResource> first;
    if (!fFirst.Get(name, first)) {
        fFirst.Set(name, GSharedObject<GOColorSpaceResource>(separation));
        return false;
    }
    // The very same space object needs no deep comparison.
    if (first.Get() == separation) return false;
    return !GAObject::IsDeeplyEquivalent(separation->GetObject(), first->GetObject());
}

bool GOVCheckSpotEquivalence::IsInconsistent(GOColorSpaceResource* space) {
    // Works on the underlying space, so the type switch sees that one and not the space wrapped
    // around it.
    GOColorSpaceResource* base = space ? GOGetUnderlyingSpace(space) : nullptr;
    if (!base) return false;
    switch (base->GetColorSpaceType()) {
        case GOColorSpaceResource::kSeparation: return IsInconsistentSeparation(base);
        case GOColorSpaceResource::kDeviceN: {
            auto* deviceN = dynamic_cast<GODeviceNSpace*>(base);
            if (!deviceN) return false;
            GTable<GBuffer> names;
            deviceN->GetColorantNames(names);
            bool inconsistent = false;
            // The loop goes on after a difference, because each call may also record a first
            // definition. Stopping at the first of three colorants would leave the other two
            // unremembered.
            for (int32_t i = 0; i < names.Count(); ++i)
                if (IsInconsistentSeparation(deviceN->FindColorant(names[i]))) inconsistent = true;
            return inconsistent;
        }
        default: return false;
    }
}


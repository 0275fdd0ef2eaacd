/*
 * Takes custom halftones off page elements. The base class is set up with this change's message
 * numbers and an object type; RemoveControl does the work on one element.
 */
#include "GOVChangeRemoveHT.h"

#include "GAObject.h"
#include "GAObjectImp.h"
#include "GOElement.h"
#include "GOVRegistry.h"

namespace {
const GOVColorControlRemoval::Texts kGOVRemoveHTTexts = {{1025, 1026, 1027}, 410045, 4301135, 4301104, {301135, 301104, 301105}, 0x1F000u};
}  // namespace

GOVChangeRemoveHT::GOVChangeRemoveHT(int32_t objectType) : GOVColorControlRemoval(kGOVRemoveHTTexts, objectType) {}

void GOVChangeRemoveHT::Register() {
    for (int32_t type : {0, 2, 1}) GOVRegistry::RegisterPrototype(new GOVChangeRemoveHT(type));
}

int32_t GOVChangeRemoveHT::IdentityOf(int32_t objectType) {
    return GOVColorControlRemoval::IdentityOf(kGOVRemoveHTTexts, objectType);
}

GOVisitorBase* GOVChangeRemoveHT::Clone() const {
    auto* clone = new GOVChangeRemoveHT(*this);
    clone->PublishParameters();
    return clone;
}

// An invalid handle and an explicit null object both count as having no halftone, so neither is
// rewritten and the result is false. True means a halftone was really replaced.
bool GOVChangeRemoveHT::RemoveControl(GOElement& element) {
    const GAObject halftone = element.GetHalftone();
    if (!halftone.IsValid() || halftone.GetType() == kGANull) return false;
    element.SetHalftone(GAObject());
    return true;
}

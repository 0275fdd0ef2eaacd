/*
 * Clears the black generation function from page elements. The base class gets the message numbers
 * and object type from here, while RemoveControl makes the actual change.
 */
#include "GOVChangeRemoveBG.h"

#include "GOElement.h"
#include "GOVRegistry.h"

namespace {
const GOVColorControlRemoval::Texts kGOVRemoveBGTexts = {{1028, 1029, 1030}, 410035, 4301137, 4301108, {301137, 301108, 301109}, 0x1F000u};
}  // namespace

GOVChangeRemoveBG::GOVChangeRemoveBG(int32_t objectType) : GOVColorControlRemoval(kGOVRemoveBGTexts, objectType) {}

void GOVChangeRemoveBG::Register() {
    for (int32_t type : {0, 2, 1}) GOVRegistry::RegisterPrototype(new GOVChangeRemoveBG(type));
}

int32_t GOVChangeRemoveBG::IdentityOf(int32_t objectType) {
    return GOVColorControlRemoval::IdentityOf(kGOVRemoveBGTexts, objectType);
}

GOVisitorBase* GOVChangeRemoveBG::Clone() const {
    auto* clone = new GOVChangeRemoveBG(*this);
    clone->PublishParameters();
    return clone;
}

// The result tells the caller whether the element changed: one without a black generation function
// is left untouched and yields false.
bool GOVChangeRemoveBG::RemoveControl(GOElement& element) {
    if (!element.GetBlackGeneration()) return false;
    element.SetBlackGeneration(nullptr);
    return true;
}

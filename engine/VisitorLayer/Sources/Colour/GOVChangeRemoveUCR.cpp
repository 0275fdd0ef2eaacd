/*
 * Removes custom undercolour removal from elements: GOVColorControlRemoval is given the texts and
 * the variant, and RemoveControl does the work on each element it is passed.
 */
#include "GOVChangeRemoveUCR.h"

#include "GOElement.h"
#include "GOVRegistry.h"

namespace {
const GOVColorControlRemoval::Texts kGOVRemoveUCRTexts = {{1031, 1032, 1033}, 410055, 4301139, 4301112, {301139, 301112, 301113}, 0x1F000u};
}  // namespace

GOVChangeRemoveUCR::GOVChangeRemoveUCR(int32_t objectType) : GOVColorControlRemoval(kGOVRemoveUCRTexts, objectType) {}

void GOVChangeRemoveUCR::Register() {
    for (int32_t type : {0, 2, 1}) GOVRegistry::RegisterPrototype(new GOVChangeRemoveUCR(type));
}

int32_t GOVChangeRemoveUCR::IdentityOf(int32_t objectType) {
    return GOVColorControlRemoval::IdentityOf(kGOVRemoveUCRTexts, objectType);
}

GOVisitorBase* GOVChangeRemoveUCR::Clone() const {
    auto* clone = new GOVChangeRemoveUCR(*this);
    clone->PublishParameters();
    return clone;
}

// The return value tells the base class whether the element changed, so an element without the
// function gives false and is left untouched.
bool GOVChangeRemoveUCR::RemoveControl(GOElement& element) {
    if (!element.GetUndercolorRemoval()) return false;
    element.SetUndercolorRemoval(nullptr);
    return true;
}

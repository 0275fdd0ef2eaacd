/*
 * Supplies the parameter test for the purpose-based selection: an element qualifies when it
 * reports a black-generation object at all, whatever that object contains.
 */
#include "GOVSelectBlackGeneration.h"

#include "GOElement.h"
#include "GStringTable.h"

GOVisitorBase* GOVSelectBlackGeneration::Clone() const {
    // Publishing again on the copy makes its "Purpose" parameter come from its own fPurpose.
    auto* clone = new GOVSelectBlackGeneration(*this);
    clone->PublishParameters();
    return clone;
}

bool GOVSelectBlackGeneration::CarriesParameter(const GOElement& element) const {
    return element.GetBlackGeneration() != nullptr;
}

void GOVSelectBlackGeneration::GetName(GString& out) const { GStringTable::GetString(472753, out); }

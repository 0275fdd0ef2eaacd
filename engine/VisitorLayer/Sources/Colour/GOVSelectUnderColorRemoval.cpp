/*
 * Tests an element by whether it yields an under-colour-removal function; narrowing the elements
 * by purpose is left to the base.
 */
#include "GOVSelectUnderColorRemoval.h"

#include "GOElement.h"

GOVisitorBase* GOVSelectUnderColorRemoval::Clone() const {
    auto* clone = new GOVSelectUnderColorRemoval(*this);
    clone->PublishParameters();
    return clone;
}

bool GOVSelectUnderColorRemoval::CarriesParameter(const GOElement& element) const {
    return element.GetUndercolorRemoval() != nullptr;
}

#include "GOVSelectBlackGeneration.h"

#include "GOElement.h"

GOVisitorBase* GOVSelectBlackGeneration::Clone() const {
    auto* clone = new GOVSelectBlackGeneration(*this);
    clone->PublishParameters();
    return clone;
}

bool GOVSelectBlackGeneration::CarriesParameter(const GOElement& element) const {
    return element.GetBlackGeneration() != nullptr;
}

/*
 * Selects elements whose graphics state keeps a halftone; CarriesParameter rejects an invalid
 * object and a PDF null, which both mean none.
 */
#include "GOVSelectHalftone.h"

#include "GAObject.h"
#include "GOElement.h"

GOVisitorBase* GOVSelectHalftone::Clone() const {
    auto* clone = new GOVSelectHalftone(*this);
    clone->PublishParameters();
    return clone;
}

bool GOVSelectHalftone::CarriesParameter(const GOElement& element) const {
    const GAObject halftone = element.GetHalftone();
    return halftone.IsValid() && halftone.GetType() != kGANull;
}

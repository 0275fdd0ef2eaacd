/*
 * Finds halftone phases in two ways: element by element from the phase kept in the graphics state,
 * and once per document by walking the object tree from "Pages" and counting ExtGState
 * dictionaries. Examines limits the first way to the kinds fPurpose names; the second runs from
 * SelectEndDocument.
 */
#include "GOVSelectHalftonePhase.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVDetectUsedExtGState.h"
#include "GExtGStateFunction.h"
#include "GName.h"
#include "GODocument.h"
#include "GOElement.h"

namespace {

// Counts the ExtGState dictionaries that set a halftone phase.
class GSelectHTPHelper : public GExtGStateFunction {
public:
    void HandleExtGState(const GADict& extGState) override {
        // Presence of the key is enough here, so an "HTP" of 0 0 counts, while CarriesParameter
        // ignores such a phase.
        if (extGState.IsValid() && extGState.Has(GName("HTP"))) ++fCount;
    }
    int32_t GetCount() const { return fCount; }

private:
    int32_t fCount = 0;
};

}  // namespace

GOVisitorBase* GOVSelectHalftonePhase::Clone() const {
    auto* clone = new GOVSelectHalftonePhase(*this);
    clone->PublishParameters();
    return clone;
}

bool GOVSelectHalftonePhase::Examines(const GOElement& element) const {
    switch (fPurpose) {
        case 0x800: return IsPath(element);
        case 0x4000: return IsText(element);
        case 0x8000: return IsImage(element);
        case kEveryElement: return true;
        default: return false;
    }
}

bool GOVSelectHalftonePhase::CarriesParameter(const GOElement& element) const {
    return element.GetHalftonePhaseX() != 0 || element.GetHalftonePhaseY() != 0;
}

int32_t GOVSelectHalftonePhase::CountDocumentPhases(const GADoc& doc) {
    GSelectHTPHelper helper;
    GAVDetectUsedExtGState detector(helper);
    GAPartialProcessingStrategy strategy;
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject pages;
    catalog.Get(pages, GName("Pages"));
    // Everything the tree reaches, walked once each.
    if (pages.GetType() == kGADict) GADict(pages).Accept(detector, strategy);
    return helper.GetCount();
}

bool GOVSelectHalftonePhase::SelectEndDocument(GODocument* object) {
    // The purpose is tested before the count, so the tree walk is spared for the narrower
    // purposes.
    return object && fPurpose == kEveryElement && CountDocumentPhases(object->GetGADoc()) > 0;
}

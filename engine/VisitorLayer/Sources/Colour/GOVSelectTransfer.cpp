/*
 * Answers two kinds of question about transfer functions. For purposes 0 to 2, Examines narrows
 * the elements by type and CarriesParameter looks for a function in the element itself. For
 * purposes 3 and 4 no element is examined; SelectEndDocument has the page tree walked once, with a
 * helper that counts what the walk hands it, and selects the document when the count is above
 * zero.
 */
#include "GOVSelectTransfer.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAObject.h"
#include "GAPartialProcessingStrategy.h"
#include "GAVDetectUsedExtGState.h"
#include "GAVisitPageTree.h"
#include "GExtGStateFunction.h"
#include "GName.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOVDocumentSupport.h"
#include "GSelectTransferHelper.h"
#include "GTable.h"

GOVisitorBase* GOVSelectTransfer::Clone() const {
    auto* clone = new GOVSelectTransfer(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectTransfer::SaveParameters(GOValueDict& stored) {
    GOVPurposeSelect::SaveParameters(stored);
    if (fPurpose <= 3) GOVDocumentSupport::StoreVersion(stored, 1);
}

bool GOVSelectTransfer::Examines(const GOElement& element) const {
    switch (fPurpose) {
        case 0: return IsText(element) || IsPath(element) || IsShading(element) || IsImage(element);
        case 1: return IsText(element) || IsPath(element);
        case 2: return IsImage(element);
        // Purposes 3 and 4 end here, as they are decided in SelectEndDocument.
        default: return false;
    }
}

bool GOVSelectTransfer::CarriesParameter(const GOElement& element) const {
    GTable<GOFunction*> functions;
    element.GetTransferFunctions(functions);
    return functions.Count() > 0;
}

void GOVSelectTransfer::ScanDocumentExtGStates(const GADoc& doc, GExtGStateFunction& function,
                                               bool printedAppearancesOnly) {
    GAVDetectUsedExtGState detector(function);
    // A page's annotations lead back to pages (P, Parent) and job tickets
    // (JT) lie outside what the pages paint; the tree walk visits each page
    // itself.
    GAPartialProcessingStrategy strategy;
    strategy.SkipKey(GName("JT"));
    strategy.SkipKey(GName("P"));
    strategy.SkipKey(GName("Parent"));
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject pages;
    catalog.Get(pages, GName("Pages"));
    // A catalog whose Pages entry is no dictionary ends the scan before the function is called, so
    // a count over such a document stays at 0.
    if (pages.GetType() != kGADict) return;
    if (printedAppearancesOnly)
        GAVisitPageTree::PageTreeWalk(GADict(pages), detector, strategy);
    else
        GAVisitPageTree::Walk(GADict(pages), detector, strategy);
}

int32_t GOVSelectTransfer::CountDocumentTransfers(const GADoc& doc, bool skipDefault) {
    // The helper is both the function the walk calls and the keeper of the count, so the count has
    // meaning only after the scan returns.
    GSelectTransferHelper helper(skipDefault);
    ScanDocumentExtGStates(doc, helper);
    return helper.GetCount();
}

bool GOVSelectTransfer::SelectEndDocument(GODocument* object) {
    if (!object || (fPurpose != 3 && fPurpose != 4)) return false;
    // Purpose 4 passes skipDefault: a document whose single transfer entry is a TR2 of /Default is
    // selected by purpose 3 but not by 4.
    return CountDocumentTransfers(object->GetGADoc(), fPurpose == 4) > 0;
}

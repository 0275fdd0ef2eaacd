/*
 * Removes transfer functions in two stages. During the walk RemoveControl clears them from single
 * elements for the base class; at the end of the document the variant for every object also
 * deletes the entries from the ExtGState dictionaries. The constructor asks for the document type
 * so that the walk delivers that last event.
 */
#include "GOVChangeRemoveTR.h"

#include "GADoc.h"
#include "GODocument.h"
#include "GOElement.h"
#include "GOFunction.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOVSelectTransfer.h"
#include "GRemoveTRHelper.h"

namespace {
const GOVColorControlRemoval::Texts kGOVRemoveTRTexts = {
    {1022, 1023, 1024}, 410050, 4301133, 4301100, {301133, 301100, 301101}, 0x1000u};
}  // namespace

GOVChangeRemoveTR::GOVChangeRemoveTR(int32_t objectType) : GOVColorControlRemoval(kGOVRemoveTRTexts, objectType) {
    GetStrategy().AddTypes(GOTypeSet(GODocument::kKind));
}

void GOVChangeRemoveTR::Register() {
    for (int32_t type : {0, 2, 1}) GOVRegistry::RegisterPrototype(new GOVChangeRemoveTR(type));
}

int32_t GOVChangeRemoveTR::IdentityOf(int32_t objectType) {
    return GOVColorControlRemoval::IdentityOf(kGOVRemoveTRTexts, objectType);
}

GOVisitorBase* GOVChangeRemoveTR::Clone() const {
    auto* clone = new GOVChangeRemoveTR(*this);
    clone->PublishParameters();
    return clone;
}

bool GOVChangeRemoveTR::RemoveControl(GOElement& element) {
    // One function or one per colorant: all four go.
    if (!element.HasComponentTransfers() && !element.GetTransfer()) return false;
    element.SetTransfer(nullptr);
    return true;
}

int32_t GOVChangeRemoveTR::RemoveDocumentTransfers(const GADoc& doc) {
    // The scan has to fill the helper first; DeleteEntries then works on what was gathered and
    // gives the number of dictionaries changed.
    GRemoveTRHelper helper;
    GOVSelectTransfer::ScanDocumentExtGStates(doc, helper, true);
    return helper.DeleteEntries();
}

int32_t GOVChangeRemoveTR::ChangeEndDocument(GODocument* object) {
    // Variants 1 and 2 stop here, since an ExtGState may also serve objects outside the variant.
    if (!object || GetObjectType() != 0) return 0;
    if (RemoveDocumentTransfers(object->GetGADoc()) == 0) return 0;
    LogHit();
    return 3;
}

/*
 * Saves, reads, compares and copies a page identifier by its index alone.
 */
#include "GrPageID.h"

#include "GADict.h"
#include "GADoc.h"
#include "GANumber.h"
#include "GName.h"
#include "GOPage.h"
#include "GrValue.h"

// The page is asked for its index once and its pointer is not kept, so a later change of the
// page's index does not reach this identifier.
GrPageID::GrPageID(GOPage* page) : fPageIndex(page ? page->GetIndex() : -1) {}

void GrPageID::Read(const GAObject& object) { fPageIndex = GrReadInt(GADict(object), "PageIndex"); }

GAObject GrPageID::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "PageID", kGADirect);
    dict.Put(GName("PageIndex"), GANumber(doc, fPageIndex, kGADirect));
    return dict;
}

bool GrPageID::IsEqual(const GrObjectID& other) const {
    return other.GetKind() == kPage && static_cast<const GrPageID&>(other).fPageIndex == fPageIndex;
}

GAutoPtr<GrObjectID> GrPageID::Clone() const {
    GrPageID* copy = new GrPageID();
    copy->fPageIndex = fPageIndex;
    return GAutoPtr<GrObjectID>(copy);
}

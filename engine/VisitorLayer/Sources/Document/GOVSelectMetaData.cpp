/*
 * Answers each visit by comparing fKind with the kind that the visited object can carry, so that
 * one instance selects for a single kind. The document and page tests then look into the catalog
 * or the page dictionary, while the marked-content tests go by the kind alone.
 */
#include "GOVSelectMetaData.h"

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"

namespace {

// Present with any value but null.
bool GOVSelectMDHas(const GADict& dict, const char* key) {
    GAObject value;
    dict.Get(value, GName(key));
    return value.IsValid() && value.GetType() != kGANull;
}

}  // namespace

GOVSelectMetaData::GOVSelectMetaData(int32_t kind) : fKind(kind) { SetCertifyCategory(0xe3fe0000u); }

bool GOVSelectMetaData::SelectDocument(GODocument* document) {
    if (!document || (fKind != 0 && fKind != 2 && fKind != 3)) return false;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    if (fKind == 0) return GOVSelectMDHas(catalog, "AcroForm");
    if (fKind == 2) return GOVSelectMDHas(catalog, "Outlines");
    // An empty Threads array does not count, whereas AcroForm and Outlines need only be there and
    // not be null.
    GAObject threads;
    catalog.Get(threads, GName("Threads"));
    return threads.GetType() == kGAArray && GAArray(threads).GetCount() > 0;
}

bool GOVSelectMetaData::SelectBeginPage(GOPage* page) { return page && fKind == 1 && GOVSelectMDHas(page->GetDict(), "Thumb"); }

bool GOVSelectMetaData::SelectBeginMarkedContainer(GOMarkedContainer*) { return fKind == 4; }

bool GOVSelectMetaData::SelectBeginMarkedContainerContent(GOMarkedContainerContent*) { return fKind == 4; }

bool GOVSelectMetaData::SelectMark(GOMark*) { return fKind == 4; }

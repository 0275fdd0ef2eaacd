/*
 * Holds a document check and a page fix, neither of which has settings. The check looks in the
 * catalog's Names dictionary for the key AlternatePresentations, then logs one hit and marks
 * itself failed. The fix asks a page for its content and reports no change. Both are registered as
 * prototypes, and their clones publish their parameters anew.
 */
#include "GOVCheckAltPresentations.h"

#include "GADict.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GStringTable.h"

GOVCheckAltPresentations::GOVCheckAltPresentations() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
    SetLevel(3);
}

void GOVCheckAltPresentations::Register() { GOVRegistry::RegisterPrototype(new GOVCheckAltPresentations()); }

GOVisitorBase* GOVCheckAltPresentations::Clone() const {
    GOVCheckAltPresentations* clone = new GOVCheckAltPresentations(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckAltPresentations::GetName(GString& out) const { GStringTable::GetString(494466, out); }

void GOVCheckAltPresentations::SetUpMessages() { SetMessage(4310220); }

void GOVCheckAltPresentations::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GAObject names;
    catalog.Get(names, GName("Names"));
    // The type is tested before the object is used as a dictionary, so a catalog without Names
    // ends here. The value under the key is not examined.
    if (names.GetType() != kGADict || !GADict(names).Has(GName("AlternatePresentations"))) return;
    LogHit();
    SetFailed();
}

GOVChangeNothing::GOVChangeNothing() {
    GetStrategy().AddTypes(GOTypeSet(3));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0);
}

void GOVChangeNothing::Register() { GOVRegistry::RegisterPrototype(new GOVChangeNothing()); }

GOVisitorBase* GOVChangeNothing::Clone() const {
    GOVChangeNothing* clone = new GOVChangeNothing(*this);
    clone->PublishParameters();
    return clone;
}

int32_t GOVChangeNothing::ChangeBeginPage(GOPage* page) {
    // The result is dropped: the call is made for the loading it causes. Returning 0 tells the
    // caller that nothing changed.
    if (page) page->GetContent();
    return 0;
}

void GOVChangeNothing::GetName(GString& out) const { GStringTable::GetString(472751, out); }

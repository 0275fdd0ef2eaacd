/*
 * Decides once, when a page begins, and repeats that answer for every object that follows.
 * SelectBeginPage sends a GOVHasPageTransparency visitor through the page and stores its finding
 * in fHasTransparency. SelectObject returns only this flag, so SelectBeginPage must have run for
 * the object's page first.
 */
#include "GOVSelectTransparentPages.h"

#include "GOPage.h"
#include "GOVHasPageTransparency.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVSelectTransparentPagesName = 492395;
constexpr uint32_t kGOVSelectTransparentPagesCategory = 0x1F000;

}  // namespace

GOVSelectTransparentPages::GOVSelectTransparentPages() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelectTransparentPagesCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectTransparentPages::GOVSelectTransparentPages(const GOVSelectTransparentPages& other)
    : GOVDefaultSelect(other), fHasTransparency(other.fHasTransparency) {}

void GOVSelectTransparentPages::Register() { GOVRegistry::RegisterPrototype(new GOVSelectTransparentPages()); }

void GOVSelectTransparentPages::GetName(GString& out) const {
    GStringTable::GetString(kGOVSelectTransparentPagesName, out);
}

bool GOVSelectTransparentPages::SelectBeginPage(GOPage* page) {
    // Cleared first so that a null page does not inherit the answer of the page before it.
    fHasTransparency = false;
    if (page) {
        GOVHasPageTransparency finder;
        page->Accept(finder);
        fHasTransparency = finder.HasFound();
    }
    return fHasTransparency;
}

bool GOVSelectTransparentPages::SelectObject(GOObject*) { return fHasTransparency; }

/*
 * Hands a page's own selection down to the objects on it. The page's state is read when the page
 * begins and kept in one field, which then answers for the objects, so the page has to be visited
 * before its content.
 */
#include "GOVSelectObjIfPageSel.h"

#include "GODocument.h"
#include "GOPage.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVSelectObjIfPageSelName = 493055;

}  // namespace

GOVSelectObjIfPageSel::GOVSelectObjIfPageSel() {
    SetIdentityNumber(kIdentity);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectObjIfPageSel::GOVSelectObjIfPageSel(const GOVSelectObjIfPageSel& other)
    : GOVDefaultSelect(other), fPageResult(other.fPageResult) {}

void GOVSelectObjIfPageSel::Register() { GOVRegistry::RegisterPrototype(new GOVSelectObjIfPageSel()); }

void GOVSelectObjIfPageSel::GetName(GString& out) const { GStringTable::GetString(kGOVSelectObjIfPageSelName, out); }

bool GOVSelectObjIfPageSel::SelectDocument(GODocument*) {
    // Keeps the last page of an earlier document from answering for objects met before the first
    // page.
    fPageResult = false;
    return false;
}

bool GOVSelectObjIfPageSel::SelectBeginPage(GOPage* page) {
    fPageResult = page && page->IsSelected();
    return fPageResult;
}

bool GOVSelectObjIfPageSel::SelectObject(GOObject*) { return fPageResult; }

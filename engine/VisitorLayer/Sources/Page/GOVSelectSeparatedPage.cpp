/*
 * Looks for the page's SeparationInfo entry when the page begins and keeps the answer in
 * fSeparated, which SelectObject returns for what follows, so the page has to begin before its
 * objects are visited.
 */
#include "GOVSelectSeparatedPage.h"

#include "GADict.h"
#include "GName.h"
#include "GOPage.h"

namespace {

constexpr uint32_t kGOVSelectSeparatedPageCategory = 0x0C01FFE0;

}  // namespace

GOVSelectSeparatedPage::GOVSelectSeparatedPage() {
    SetCertifyCategory(kGOVSelectSeparatedPageCategory);
    SetGroupingClass(kGroupAnywhere);
}

GOVSelectSeparatedPage::GOVSelectSeparatedPage(const GOVSelectSeparatedPage& other)
    : GOVDefaultSelect(other), fSeparated(other.fSeparated) {}

bool GOVSelectSeparatedPage::SelectBeginPage(GOPage* page) {
    fSeparated = page && page->GetDict().Has(GName("SeparationInfo"));
    return fSeparated;
}

bool GOVSelectSeparatedPage::SelectObject(GOObject*) { return fSeparated; }

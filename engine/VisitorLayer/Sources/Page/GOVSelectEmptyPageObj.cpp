/*
 * Answers at the end of a page whether it held no element that counts. SelectBeginPage assumes the
 * page is empty and, with the outside-box setting on, builds a hit test for that page's box.
 * SelectElement drops the assumption at the first element that counts, and SelectEndPage returns
 * what is left of it. The begin call has to come first, because it clears both the flag and the
 * hit test of the page before.
 */
#include "GOVSelectEmptyPageObj.h"

#include "GBuffer.h"
#include "GOElement.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectObjIfPageSel.h"
#include "GOVSelectOperator.h"
#include "GOValueDict.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectEmptyPageObjName = 473490;
constexpr int32_t kGOVSelectEmptyPageObjDescription = 473491;
constexpr uint32_t kGOVSelectEmptyPageObjCategory = 1;

const char* const kGOVEmptyIgnoreKey = "IgnoreObjectsOutsidePageBox";
const char* const kGOVEmptyPageBoxKey = "PageBox";

}  // namespace

GOVSelectEmptyPageObj::GOVSelectEmptyPageObj(bool ignoreObjectsOutsidePageBox, GOPage::PageBoxType pageBox)
    : fIgnoreObjectsOutsidePageBox(ignoreObjectsOutsidePageBox), fPageBox(pageBox) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelectEmptyPageObjCategory);
    // A page is known to be empty only at its end, so the steps that carry
    // the answer to its objects must walk after this one.
    SetGroupingClass(kGroupLastOnly);
    PublishParameters();
}

GOVSelectEmptyPageObj::GOVSelectEmptyPageObj(const GOVSelectEmptyPageObj& other)
    : GOVDefaultSelect(other),
      fIgnoreObjectsOutsidePageBox(other.fIgnoreObjectsOutsidePageBox),
      fPageBox(other.fPageBox) {
    PublishParameters();
}

void GOVSelectEmptyPageObj::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectEmptyPageObj(false, GOPage::kMediaBox));
}

void GOVSelectEmptyPageObj::GetName(GString& out) const { GStringTable::GetString(kGOVSelectEmptyPageObjName, out); }

void GOVSelectEmptyPageObj::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVSelectEmptyPageObjDescription, out);
}

void GOVSelectEmptyPageObj::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fIgnoreObjectsOutsidePageBox);
    stored.PutLong(2, fPageBox);
}

void GOVSelectEmptyPageObj::LoadParameters(const GOValueDict& stored) {
    // A read that fails leaves its field as it stands, so a partly filled dictionary changes only
    // the settings it holds. The final update then publishes whatever the two fields contain.
    bool ignore = false;
    if (stored.GetBool(1, ignore)) fIgnoreObjectsOutsidePageBox = ignore;
    int32_t box = 0;
    if (stored.GetLong(2, box)) fPageBox = static_cast<GOPage::PageBoxType>(box);
    UpdateParameters();
}

void GOVSelectEmptyPageObj::PublishParameters() {
    SetParameter(GBuffer(kGOVEmptyIgnoreKey), GValue(fIgnoreObjectsOutsidePageBox));
    SetParameter(GBuffer(kGOVEmptyPageBoxKey), GValue(fPageBox));
}

void GOVSelectEmptyPageObj::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVEmptyIgnoreKey), GValue(fIgnoreObjectsOutsidePageBox));
    ReplaceParameter(GBuffer(kGOVEmptyPageBoxKey), GValue(fPageBox));
}

void GOVSelectEmptyPageObj::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVEmptyIgnoreKey, fIgnoreObjectsOutsidePageBox);
    GOVDocumentSupport::ReadParameter(*this, kGOVEmptyPageBoxKey, fPageBox);
}

void GOVSelectEmptyPageObj::AppendExpansion(GTable<GOVisitorBase*>& out) const {
    GOVisitorBase::AppendExpansion(out);
    AppendStep(out, new GOVSelectObjIfPageSel());
    // Must stay last: it joins the answers of the steps appended before it.
    AppendStep(out, new GOVSelectOperator(GOVSelectOperator::kOr));
}

bool GOVSelectEmptyPageObj::SelectBeginPage(GOPage* page) {
    // Drops the test of the previous page. With the setting off or a null page no test follows,
    // and SelectElement then lets every element count.
    fHitTest.reset();
    if (fIgnoreObjectsOutsidePageBox && page) {
        fHitTest.emplace();
        fHitTest->SetRegion(page->GetBox(fPageBox, true));
        fHitTest->SetHitType(GOVSelectHitElement::kInsideOrOverlap);
        fHitTest->SetUseClipping(false);
        fHitTest->SetHandleAnnotations(false);
        // The first hit already settles the page, so refusing later elements loses nothing; the
        // next page gets a new test that has found nothing.
        fHitTest->SetStopAfterFirstHit(true);
    }
    fPageEmpty = true;
    return false;
}

bool GOVSelectEmptyPageObj::SelectElement(GOElement* element) {
    // The flag is checked first, so no geometry is tested once the page is known to be filled.
    // With a hit test, a first element outside the box leaves the flag true, a second one
    // overlapping it turns the flag false, and a third is not tested at all.
    if (fPageEmpty && (!fHitTest || fHitTest->SelectElement(element))) fPageEmpty = false;
    return false;
}

bool GOVSelectEmptyPageObj::SelectEndPage(GOPage*) { return fPageEmpty; }

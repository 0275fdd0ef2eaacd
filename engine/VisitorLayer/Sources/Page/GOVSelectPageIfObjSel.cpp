/*
 * Decides the selection of a page from how many of its objects are already selected. Content
 * objects and sub-paths raise a count that is cleared when the page begins and compared with a set
 * number when it ends, so they must be visited in between. A flag settles whether the outcome
 * stays on the page alone or is spread to what lies on it.
 */
#include "GOVSelectPageIfObjSel.h"

#include "GBuffer.h"
#include "GOContentObject.h"
#include "GOPage.h"
#include "GOPathBase.h"
#include "GOSelectable.h"
#include "GOSubPath.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectOperator.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectPageIfObjSelName = 493050;
// An operator that no comparison knows: never true.
constexpr int32_t kGOVSelectPageIfObjSelNever = -1;

}  // namespace

GOVSelectPageIfObjSel::GOVSelectPageIfObjSel(bool pageObjectOnly)
    : fComparator(GComparatorBase::kLessOrEqual), fPageObjectOnly(pageObjectOnly) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
}

// The running count is left out of the copy; SelectBeginPage sets it before anything is counted.
GOVSelectPageIfObjSel::GOVSelectPageIfObjSel(const GOVSelectPageIfObjSel& other)
    : GOVDefaultSelect(other),
      fComparator(other.fComparator),
      fNumberOfObjects(other.fNumberOfObjects),
      fPageObjectOnly(other.fPageObjectOnly) {
    PublishParameters();
}

void GOVSelectPageIfObjSel::Register() { GOVRegistry::RegisterPrototype(new GOVSelectPageIfObjSel(false)); }

void GOVSelectPageIfObjSel::GetName(GString& out) const { GStringTable::GetString(kGOVSelectPageIfObjSelName, out); }

void GOVSelectPageIfObjSel::SetComparison(int32_t op, int32_t numberOfObjects) {
    fComparator.SetOperator(static_cast<GComparatorBase::Operator>(op));
    fNumberOfObjects = numberOfObjects;
    // Keeps the named parameters in step with the fields; otherwise a later ApplyParameters would
    // bring back the old comparison.
    UpdateParameters();
}

void GOVSelectPageIfObjSel::SaveParameters(GOValueDict& stored) {
    // The default comparison is stored as version 1 with key 1 alone. Changing either part, such
    // as the number from 1 to 3, gives version 2 with keys 1 to 3.
    const bool defaults = GetOperator() == GComparatorBase::kLessOrEqual && fNumberOfObjects == 1;
    GOVDocumentSupport::StoreVersion(stored, defaults ? 1 : 2);
    stored.PutBool(1, fPageObjectOnly);
    if (defaults) return;
    stored.PutLong(2, GetOperator());
    stored.PutLong(3, fNumberOfObjects);
}

void GOVSelectPageIfObjSel::LoadParameters(const GOValueDict& stored) {
    // Version 1 holds no comparison, so the defaults are restored first; without this, loading
    // into an object already in use would keep its earlier operator and number.
    fComparator.SetOperator(GComparatorBase::kLessOrEqual);
    fNumberOfObjects = 1;
    stored.GetBool(1, fPageObjectOnly);
    if (GetStoredVersion(stored) >= 2) {
        int32_t op = 0;
        if (stored.GetLong(2, op)) fComparator.SetOperator(static_cast<GComparatorBase::Operator>(op));
        stored.GetLong(3, fNumberOfObjects);
    }
    UpdateParameters();
}

void GOVSelectPageIfObjSel::PublishParameters() {
    SetParameter(GBuffer("PageObjectOnly"), GValue(fPageObjectOnly));
    SetParameter(GBuffer("NumberOfObjectsToCompare"), GValue(fNumberOfObjects));
    SetParameter(GBuffer("CompareOperator"), GValue(GetOperator()));
}

void GOVSelectPageIfObjSel::UpdateParameters() {
    ReplaceParameter(GBuffer("PageObjectOnly"), GValue(fPageObjectOnly));
    ReplaceParameter(GBuffer("NumberOfObjectsToCompare"), GValue(fNumberOfObjects));
    ReplaceParameter(GBuffer("CompareOperator"), GValue(GetOperator()));
}

void GOVSelectPageIfObjSel::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "PageObjectOnly", fPageObjectOnly);
    GOVDocumentSupport::ReadParameter(*this, "NumberOfObjectsToCompare", fNumberOfObjects);
    // Starts from the operator that is never true, not from the one in force.
    int32_t op = kGOVSelectPageIfObjSelNever;
    GOVDocumentSupport::ReadParameter(*this, "CompareOperator", op);
    fComparator.SetOperator(static_cast<GComparatorBase::Operator>(op));
}

bool GOVSelectPageIfObjSel::SelectBeginPage(GOPage*) {
    fCount = 0;
    return false;
}

bool GOVSelectPageIfObjSel::SelectContentObject(GOContentObject* object) {
    // Reads the selection that an earlier step left on the object; the false returned below is
    // this step's own answer and does not alter the count.
    if (object && object->IsSelected()) ++fCount;
    return false;
}

bool GOVSelectPageIfObjSel::SelectSubPath(GOSubPath* object) {
    // A selected path counts once as a content object; its sub-paths count
    // only where the path itself is not selected.
    if (object && object->IsSelected()) {
        const auto* path = dynamic_cast<const GOSelectable*>(object->GetOwner());
        // An owner that is missing or not selectable is treated as not selected, so its sub-path
        // counts. Three selected sub-paths of an unselected path add 3; if the path is selected
        // too, they add nothing and the path adds 1.
        if (!path || !path->IsSelected()) ++fCount;
    }
    return false;
}

bool GOVSelectPageIfObjSel::SelectEndPage(GOPage* page) {
    const bool selected = fComparator.Compare(fCount, fNumberOfObjects);
    // With fPageObjectOnly set, the objects keep the false this step gave them and only the page
    // takes the result.
    if (selected && !fPageObjectOnly && page) {
        // This step left false on the page and everything on it; inverting
        // that entry selects them all.
        GOVSelectOperator invert(GOVSelectOperator::kNot);
        page->Accept(invert);
    }
    return selected;
}

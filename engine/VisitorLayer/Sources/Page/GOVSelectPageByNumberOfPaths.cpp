/*
 * Counts the sub-paths met on a page and selects the page by comparing that count with a set
 * value. The count is cleared when the page begins and judged only when it ends, so the page's
 * sub-paths must be visited between those two calls.
 */
#include "GOVSelectPageByNumberOfPaths.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOSubPath.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelectPathsName = 473630;
constexpr int32_t kGOVSelectPathsDescription = 473631;
// "less than" .. "more than" at this id plus the operator.
constexpr int32_t kGOVSelectPathsOperatorWords = 439999;
constexpr uint32_t kGOVSelectPathsCategory = 0x1f000;

}  // namespace

GOVSelectPageByNumberOfPaths::GOVSelectPageByNumberOfPaths(int32_t op, int32_t compareValue)
    : fComparator(static_cast<GComparatorBase::Operator>(op)), fCompareValue(compareValue) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSelectPathsCategory);
    PublishParameters();
}

// The running count is not copied; a clone starts from 0.
GOVSelectPageByNumberOfPaths::GOVSelectPageByNumberOfPaths(const GOVSelectPageByNumberOfPaths& other)
    : GOVDefaultSelect(other), fComparator(other.fComparator), fCompareValue(other.fCompareValue) {
    PublishParameters();
}

void GOVSelectPageByNumberOfPaths::Register() {
    GOVRegistry::RegisterPrototype(new GOVSelectPageByNumberOfPaths(GComparatorBase::kLess, 0));
}

void GOVSelectPageByNumberOfPaths::GetName(GString& out) const { GStringTable::GetString(kGOVSelectPathsName, out); }

void GOVSelectPageByNumberOfPaths::GetDescription(GString& out) const {
    GString word;
    // An operator outside 1 to 6 has no word, and the description is then built with an empty one.
    // Operator 3 reads string 440002.
    if (GetOperator() >= 1 && GetOperator() <= 6) GStringTable::GetString(kGOVSelectPathsOperatorWords + GetOperator(), word);
    out = GOVDocumentSupport::FormatText(kGOVSelectPathsDescription, word, GString(static_cast<int32_t>(fCompareValue)));
}

void GOVSelectPageByNumberOfPaths::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, GetOperator());
    stored.PutLong(2, fCompareValue);
}

void GOVSelectPageByNumberOfPaths::LoadParameters(const GOValueDict& stored) {
    int32_t op = 0;
    // An operator that cannot be read leaves the present one in force.
    if (stored.GetLong(1, op)) fComparator.SetOperator(static_cast<GComparatorBase::Operator>(op));
    stored.GetLong(2, fCompareValue);
    UpdateParameters();
}

void GOVSelectPageByNumberOfPaths::PublishParameters() {
    SetParameter(GBuffer("CompareOperator"), GValue(GetOperator()));
    SetParameter(GBuffer("CompareValue"), GValue(fCompareValue));
}

void GOVSelectPageByNumberOfPaths::UpdateParameters() {
    ReplaceParameter(GBuffer("CompareOperator"), GValue(GetOperator()));
    ReplaceParameter(GBuffer("CompareValue"), GValue(fCompareValue));
}

void GOVSelectPageByNumberOfPaths::ApplyParameters() {
    // The operator is held inside the comparator, so it passes through a local. The starting 0
    // lies outside 1 to 6 and would never hold.
    int32_t op = 0;
    GOVDocumentSupport::ReadParameter(*this, "CompareOperator", op);
    fComparator.SetOperator(static_cast<GComparatorBase::Operator>(op));
    GOVDocumentSupport::ReadParameter(*this, "CompareValue", fCompareValue);
}

bool GOVSelectPageByNumberOfPaths::SelectBeginPage(GOPage*) {
    fCount = 0;
    return false;
}

// Answers false because a sub-path is only counted here, not selected.
bool GOVSelectPageByNumberOfPaths::SelectSubPath(GOSubPath*) {
    ++fCount;
    return false;
}

// The count is the left operand: with operator 6 and value 100, a page of 100 sub-paths is not
// selected and one of 101 is. A page without sub-paths is compared as 0.
bool GOVSelectPageByNumberOfPaths::SelectEndPage(GOPage*) { return fComparator.Compare(fCount, fCompareValue); }

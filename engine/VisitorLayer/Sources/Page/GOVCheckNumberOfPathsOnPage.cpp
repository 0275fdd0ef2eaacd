/*
 * Reports pages whose path count breaks a comparison with a reference number. The counting is left
 * to a selection built with the opposite comparison, so a page it selects is already a failing one
 * and EndPage only has to log it. The two settings live in the fields, in that selection and in
 * the published parameters. A method that changes the fields must therefore call Install, and also
 * UpdateParameters when the new values did not come from the parameters themselves.
 */
#include "GOVCheckNumberOfPathsOnPage.h"

#include "GBuffer.h"
#include "GOClippingObject.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectPageByNumberOfPaths.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVPathsCheckName = 410541;
constexpr int32_t kGOVPathsCheckDescription = 410542;
constexpr int32_t kGOVPathsCheckMessage = 4301116;
// "less than" .. "more than" at this id plus the code.
constexpr int32_t kGOVPathsCheckWords = 440019;

}  // namespace

GOVCheckNumberOfPathsOnPage::GOVCheckNumberOfPathsOnPage(int32_t compareOperator, int32_t compareValue)
    : fCompareOperator(compareOperator), fCompareValue(compareValue) {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kOwnedContent));
    GetStrategy().AddTypes(GOTypeSet(GOClippingObject::kKind));
    // Install reads both fields, so it can run only once the initializer list has set them.
    Install();
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1F000);
    PublishParameters();
}

GOVCheckNumberOfPathsOnPage::GOVCheckNumberOfPathsOnPage(const GOVCheckNumberOfPathsOnPage& other)
    : GOVDefaultCheck(other), fCompareOperator(other.fCompareOperator), fCompareValue(other.fCompareValue) {
    PublishParameters();
}

// The prototype requires less than 1 path, so its selection looks for pages with at least 1.
void GOVCheckNumberOfPathsOnPage::Register() { GOVRegistry::RegisterPrototype(new GOVCheckNumberOfPathsOnPage(1, 1)); }

int32_t GOVCheckNumberOfPathsOnPage::Opposite(int32_t compareOperator) {
    // Indexed by the code itself, with slot 0 as filler. Code 1 gives 5: a page breaks "less than
    // 10" when it has at least 10 paths. Applying the table twice gives the first code back.
    static const int32_t kOpposite[] = {0, 5, 6, 4, 3, 1, 2};
    return compareOperator >= 1 && compareOperator <= 6 ? kOpposite[compareOperator] : 0;
}

void GOVCheckNumberOfPathsOnPage::Install() {
    SetSelection(new GOVSelectPageByNumberOfPaths(Opposite(fCompareOperator), fCompareValue));
}

void GOVCheckNumberOfPathsOnPage::GetName(GString& out) const { GStringTable::GetString(kGOVPathsCheckName, out); }

void GOVCheckNumberOfPathsOnPage::GetDescription(GString& out) const {
    GString word;
    // The description names the requirement itself, so code 3 reads text 440022. For a code
    // outside 1 to 6 the word stays empty.
    if (fCompareOperator >= 1 && fCompareOperator <= 6)
        GStringTable::GetString(kGOVPathsCheckWords + fCompareOperator, word);
    out = GOVDocumentSupport::FormatText(kGOVPathsCheckDescription, word, GString(fCompareValue));
}

void GOVCheckNumberOfPathsOnPage::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fCompareOperator);
    stored.PutLong(2, fCompareValue);
}

void GOVCheckNumberOfPathsOnPage::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fCompareOperator);
    GOVDocumentSupport::TakeLong(stored, 2, fCompareValue);
    Install();
    UpdateParameters();
}

void GOVCheckNumberOfPathsOnPage::PublishParameters() {
    SetParameter(GBuffer("CompareOperator"), GValue(fCompareOperator));
    SetParameter(GBuffer("CompareValue"), GValue(fCompareValue));
}

void GOVCheckNumberOfPathsOnPage::UpdateParameters() {
    ReplaceParameter(GBuffer("CompareOperator"), GValue(fCompareOperator));
    ReplaceParameter(GBuffer("CompareValue"), GValue(fCompareValue));
}

void GOVCheckNumberOfPathsOnPage::ApplyParameters() {
    // A requirement of another type reads as no requirement.
    const GValue* op = FindParameter(GBuffer("CompareOperator"));
    // Cleared before the read, so that a missing or mistyped parameter ends as 0 and not as the
    // previous requirement. Install then builds the selection with comparison 0.
    fCompareOperator = 0;
    if (op && op->GetType() == GValueTypeOf<int32_t>::kType) op->GetValue(fCompareOperator);
    GOVDocumentSupport::ReadParameter(*this, "CompareValue", fCompareValue);
    Install();
}

void GOVCheckNumberOfPathsOnPage::SetUpMessages() {
    SetMessage(kGOVPathsCheckMessage);
    // The record names what was found, not what was required: code 1 becomes 5 and so text 440024.
    // Without a valid requirement no word is set.
    if (const int32_t opposite = Opposite(fCompareOperator))
        SetRecordValue(GBuffer("CompareOperator"), kGOVPathsCheckWords + opposite);
    SetRecordNumber(GBuffer("CompareValue"), fCompareValue);
}

void GOVCheckNumberOfPathsOnPage::EndPage(GOPage* page) {
    // The base class has to end the page first, because the selection has its answer only then and
    // ShouldReport depends on it.
    GOVDefaultCheck::EndPage(page);
    if (ShouldReport(page)) LogHit();
}

std::string GOVCheckNumberOfPathsOnPage::DescribeArguments() const {
    return "(" + std::to_string(fCompareOperator) + ", " + std::to_string(fCompareValue) + ")";
}

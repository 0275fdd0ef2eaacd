/*
 * Judges each page by its user unit and reports it according to four settings held in the check
 * itself. There is no selection object here: LogPage reads the unit, IsHit decides, and a hit is
 * logged and then marks the linked check as failed. TextOfSettings maps the same settings to one
 * of four texts, which keeps the message of a run and the line of the report in step. Since the
 * fields are read at the moment of use, loading or applying parameters needs no rebuilding step.
 */
#include "GOVCheckScalingFactor.h"

#include "GBuffer.h"
#include "GOPage.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVScalingFactorName = 410537;
constexpr int32_t kGOVScalingFactorNotUsedName = 410538;
// Messages and report lines: used and equal, used and not equal, used, not used.
constexpr int32_t kGOVScalingFactorMessages[] = {4301123, 4301125, 4301130, 4301127};
// Must keep the order of the messages above, because TextOfSettings uses the same index for both
// arrays.
constexpr int32_t kGOVScalingFactorLines[] = {301123, 301125, 301130, 301127};

}  // namespace

GOVCheckScalingFactor::GOVCheckScalingFactor(int32_t factor, bool checkEqual, bool checkIsUsed, bool checkFactor)
    : fFactor(factor), fCheckEqual(checkEqual), fCheckIsUsed(checkIsUsed), fCheckFactor(checkFactor) {
    GetStrategy().AddTypes(GOTypeSet(GOPage::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x40);
    PublishParameters();
}

GOVCheckScalingFactor::GOVCheckScalingFactor(const GOVCheckScalingFactor& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fFactor(other.fFactor),
      fCheckEqual(other.fCheckEqual),
      fCheckIsUsed(other.fCheckIsUsed),
      fCheckFactor(other.fCheckFactor) {
    PublishParameters();
}

// The prototype takes the default arguments, so it reports every page that has a user unit,
// whatever its value.
void GOVCheckScalingFactor::Register() { GOVRegistry::RegisterPrototype(new GOVCheckScalingFactor()); }

void GOVCheckScalingFactor::GetName(GString& out) const { GStringTable::GetString(kGOVScalingFactorName, out); }

void GOVCheckScalingFactor::GetDescription(GString& out) const {
    GStringTable::GetString(fCheckIsUsed ? kGOVScalingFactorName : kGOVScalingFactorNotUsedName, out);
}

void GOVCheckScalingFactor::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fFactor);
    stored.PutBool(2, fCheckEqual);
    stored.PutBool(3, fCheckIsUsed);
    stored.PutBool(4, fCheckFactor);
}

void GOVCheckScalingFactor::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fFactor);
    GOVDocumentSupport::TakeBool(stored, 2, fCheckEqual);
    GOVDocumentSupport::TakeBool(stored, 3, fCheckIsUsed);
    GOVDocumentSupport::TakeBool(stored, 4, fCheckFactor);
    UpdateParameters();
}

void GOVCheckScalingFactor::PublishParameters() {
    SetParameter(GBuffer("Factor"), GValue(fFactor));
    SetParameter(GBuffer("CheckEqual"), GValue(fCheckEqual));
    SetParameter(GBuffer("CheckIsUsed"), GValue(fCheckIsUsed));
    SetParameter(GBuffer("CheckFactor"), GValue(fCheckFactor));
}

void GOVCheckScalingFactor::UpdateParameters() {
    ReplaceParameter(GBuffer("Factor"), GValue(fFactor));
    ReplaceParameter(GBuffer("CheckEqual"), GValue(fCheckEqual));
    ReplaceParameter(GBuffer("CheckIsUsed"), GValue(fCheckIsUsed));
    ReplaceParameter(GBuffer("CheckFactor"), GValue(fCheckFactor));
}

void GOVCheckScalingFactor::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Factor", fFactor);
    GOVDocumentSupport::ReadParameter(*this, "CheckEqual", fCheckEqual);
    GOVDocumentSupport::ReadParameter(*this, "CheckIsUsed", fCheckIsUsed);
    GOVDocumentSupport::ReadParameter(*this, "CheckFactor", fCheckFactor);
}

int32_t GOVCheckScalingFactor::TextOfSettings(bool line) const {
    const int32_t* texts = line ? kGOVScalingFactorLines : kGOVScalingFactorMessages;
    if (!fCheckIsUsed) return texts[3];
    if (!fCheckFactor) return texts[2];
    return fCheckEqual ? texts[0] : texts[1];
}

void GOVCheckScalingFactor::SetUpMessages() {
    SetMessage(TextOfSettings(false));
    // The factor is recorded only for the settings that compare against it, which are those that
    // give index 0 or 1.
    if (fCheckIsUsed && fCheckFactor) SetRecordNumber(GBuffer("ReferenceScalingFactor"), fFactor);
}

bool GOVCheckScalingFactor::IsHit(bool has, long value) const {
    if (!fCheckIsUsed) return !has;
    if (!has) return false;
    // Comparing the equality result with CheckEqual covers both directions. With Factor 1 and
    // CheckEqual off, a value of 2 gives false == false and is a hit, while a value of 1 gives
    // true == false and is not.
    return !fCheckFactor || ((value == fFactor) == fCheckEqual);
}

void GOVCheckScalingFactor::LogPage(GOPage* page) {
    if (!page) return;
    long value = 1;
    const bool has = page->GetUserUnit(value);
    // Without a user unit the value is forced to 1, whatever the call left in it; IsHit does not
    // look at the value in that case.
    if (!IsHit(has, has ? value : 1)) return;
    LogHit();
    SetFailed();
}

bool GOVCheckScalingFactor::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t line = TextOfSettings(true);
    // Only the first two lines are formatted with the factor; the other two go through the shared
    // writer without it.
    if (line != kGOVScalingFactorLines[0] && line != kGOVScalingFactorLines[1])
        return GOVPageGeometryVisitors::WriteCheckLine(record, line);
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(line, GString(fFactor)));
    // The result is true only when the record's word is the warning one; it does not tell whether
    // writing succeeded.
    return word == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckScalingFactor::DescribeArguments() const {
    return "(" + std::to_string(fFactor) + ", " + std::to_string(fCheckEqual ? 1 : 0) + ", " +
           std::to_string(fCheckIsUsed ? 1 : 0) + ", " + std::to_string(fCheckFactor ? 1 : 0) + ")";
}

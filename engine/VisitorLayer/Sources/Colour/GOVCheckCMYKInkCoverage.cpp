/*
 * Watches total ink coverage through a selection object that picks the elements, while the check
 * itself keeps the identity, the messages and the report line. Parameter calls pass straight to
 * that selection, and after a load or an apply the identity is worked out again from its operator.
 * In a run, PrepareRun drops the old record configurations, SetUpMessages builds one for flat
 * colours and one for images, and the Log methods choose between the two. WriteRecordReport later
 * turns a stored record into a line that quotes the limit.
 */
#include "GOVCheckCMYKInkCoverage.h"

#include <cstdio>

#include "GAutoPtr.h"
#include "GBuffer.h"
#include "GName.h"
#include "GODBInterpreter.h"
#include "GOImageInterface.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectCMYKInkCoverage.h"
#include "GString.h"
#include "GStringTable.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrValueComparator.h"
#include "GrValueNumber.h"
#include "GrValueWithUnit.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCMYKInkCheckName = 400198;
constexpr int32_t kGOVCMYKInkCheckMinimum = 400193;
constexpr int32_t kGOVCMYKInkCheckMaximum = 400192;
constexpr int32_t kGOVCMYKInkCheckTotal = 400194;
constexpr int32_t kGOVCMYKInkFlatMessage = 4301097;
constexpr int32_t kGOVCMYKInkImageMessage = 4309571;
constexpr int32_t kGOVCMYKInkLessLine = 301129;
constexpr int32_t kGOVCMYKInkLargerLine = 301097;

// Puts a value for the configuration's message when the message uses it.
void GOVCMYKInkPut(GrRecordConfiguration* configuration, const char* name, GrValue* value) {
    // Takes the value over before the tests, so the early return releases it too and callers can
    // pass a fresh object without keeping a pointer.
    GAutoPtr<GrValue> owned(value);
    if (!configuration || !configuration->GetContext() || !configuration->GetContext()->HasVariable(GName(name)))
        return;
    configuration->SetPendingValue(GName(name), owned);
}

}  // namespace

// The selection works with half the window, so a side of 72 points is stored and handed on as 36.
// SetSelection has to come before PublishParameters, which forwards to the selection and does
// nothing while there is none.
GOVCheckCMYKInkCoverage::GOVCheckCMYKInkCoverage(int32_t referenceCoverage, int32_t compareOperator,
                                                 bool selectWholeImage, double windowSide)
    : fSelectWholeImage(selectWholeImage), fHalfWindow(windowSide / 2.0) {
    SetSelection(new GOVSelectCMYKInkCoverage(referenceCoverage, compareOperator, selectWholeImage, fHalfWindow));
    SetIdentityNumber(IdentityOf(compareOperator));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    PublishParameters();
    SetCertifyCategory(0x1000u);
}

// The two record configurations are left out of the copy and start as null, so a clone never logs
// into the configurations of its source.
GOVCheckCMYKInkCoverage::GOVCheckCMYKInkCoverage(const GOVCheckCMYKInkCoverage& other)
    : GOVDefaultCheck(other), fSelectWholeImage(other.fSelectWholeImage), fHalfWindow(other.fHalfWindow) {
    PublishParameters();
}

void GOVCheckCMYKInkCoverage::Register() {
    // Operators 2, 1 and 5 give the identities 1153, 1152 and 4721, so there is one prototype for
    // each result of IdentityOf.
    GOVRegistry::RegisterPrototype(new GOVCheckCMYKInkCoverage(300, 2, false, 0.0));
    GOVRegistry::RegisterPrototype(new GOVCheckCMYKInkCoverage(10, 1, false, 0.0));
    GOVRegistry::RegisterPrototype(new GOVCheckCMYKInkCoverage(100, 5, false, 0.0));
}

GOVisitorBase* GOVCheckCMYKInkCoverage::Clone() const { return new GOVCheckCMYKInkCoverage(*this); }

// Operators 3 and 6 also fall to 4721, although GetDescription groups them with 1 and 2.
int32_t GOVCheckCMYKInkCoverage::IdentityOf(int32_t compareOperator) {
    return compareOperator == 1 ? 1152 : compareOperator == 2 ? 1153 : 4721;
}

// Gives null when the check has no selection or one of another class; callers test for that and
// fall back to a default or do nothing.
GOVSelectCMYKInkCoverage* GOVCheckCMYKInkCoverage::GetInkSelection() const {
    return dynamic_cast<GOVSelectCMYKInkCoverage*>(GetSelection());
}

void GOVCheckCMYKInkCoverage::GetName(GString& out) const { GStringTable::GetString(kGOVCMYKInkCheckName, out); }

void GOVCheckCMYKInkCoverage::GetDescription(GString& out) const {
    const GOVSelectCMYKInkCoverage* selection = GetInkSelection();
    // Without a selection the operator counts as 0, which matches neither pair below and so ends
    // at the total text. Operator 3 shares the minimum text with 1, and 6 shares the maximum text
    // with 2.
    const int32_t op = selection ? selection->GetCompareOperator() : 0;
    const int32_t id = op == 1 || op == 3   ? kGOVCMYKInkCheckMinimum
                       : op == 2 || op == 6 ? kGOVCMYKInkCheckMaximum
                                            : kGOVCMYKInkCheckTotal;
    GStringTable::GetString(id, out);
}

int32_t GOVCheckCMYKInkCoverage::GetVersion() const {
    const GOVSelectCMYKInkCoverage* selection = GetInkSelection();
    return selection ? selection->GetVersion() : 2;
}

// Needed wherever the selection may have taken on another operator, because the identity decides
// which report line is written. Going from operator 1 to 2, for example, moves the check from 1152
// to 1153. SetParameter and ReplaceParameter do not come here; the identity follows at
// ApplyParameters.
void GOVCheckCMYKInkCoverage::FollowOperator() {
    if (const GOVSelectCMYKInkCoverage* selection = GetInkSelection())
        SetIdentityNumber(IdentityOf(selection->GetCompareOperator()));
}

// Wraps one call on the selection and drops it silently when there is none. The expansion is a
// complete if block, which is why the uses below carry no semicolon.
#define OV_CMYK_INK_FORWARD(Call)                                          \
    if (GOVSelectCMYKInkCoverage* selection = GetInkSelection()) {          \
        selection->Call;                                                   \
    }

void GOVCheckCMYKInkCoverage::SaveParameters(GOValueDict& stored) { OV_CMYK_INK_FORWARD(SaveParameters(stored)) }
void GOVCheckCMYKInkCoverage::LoadParameters(const GOValueDict& stored) {
    // The selection must read the stored values first, since FollowOperator asks it for the
    // operator.
    OV_CMYK_INK_FORWARD(LoadParameters(stored))
    FollowOperator();
}
void GOVCheckCMYKInkCoverage::SetParameter(const GBuffer& name, const GValue& value) {
    OV_CMYK_INK_FORWARD(SetParameter(name, value))
}
void GOVCheckCMYKInkCoverage::ReplaceParameter(const GBuffer& name, const GValue& value) {
    OV_CMYK_INK_FORWARD(ReplaceParameter(name, value))
}
void GOVCheckCMYKInkCoverage::PublishParameters() { OV_CMYK_INK_FORWARD(PublishParameters()) }
void GOVCheckCMYKInkCoverage::UpdateParameters() { OV_CMYK_INK_FORWARD(UpdateParameters()) }
void GOVCheckCMYKInkCoverage::ApplyParameters() {
    OV_CMYK_INK_FORWARD(ApplyParameters())
    FollowOperator();
}

#undef OV_CMYK_INK_FORWARD

// The value returned belongs to the selection's parameters, not to a copy held by the check; null
// means no such selection.
GValue* GOVCheckCMYKInkCoverage::FindParameter(const GBuffer& name) {
    GOVSelectCMYKInkCoverage* selection = GetInkSelection();
    return selection ? selection->FindParameter(name) : nullptr;
}

void GOVCheckCMYKInkCoverage::PrepareRun() {
    GOVDefaultCheck::PrepareRun();
    // Configurations belong to the database of the run that made them.
    fFlat = fImage = nullptr;
}

// Both configurations get their message even when there is no selection; only the values for the
// message texts are then left out.
void GOVCheckCMYKInkCoverage::SetUpMessages() {
    fFlat = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fFlat, kGOVCMYKInkFlatMessage);
    fImage = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fImage, kGOVCMYKInkImageMessage);
    const GOVSelectCMYKInkCoverage* selection = GetInkSelection();
    if (!selection) return;
    // A configuration that is not to be logged is skipped, so no values are made for it.
    // SurfaceSide goes to the image configuration alone and undoes the halving of the constructor:
    // a stored 36 is reported as 72.
    for (GrRecordConfiguration* configuration : {fImage, fFlat}) {
        if (!ShouldLog(configuration)) continue;
        GOVCMYKInkPut(configuration, "Comparator", new GrValueComparator(selection->GetReportComparator()));
        GOVCMYKInkPut(configuration, "ReferenceInkCoverage", new GrValueNumber(selection->GetReferenceCoverage()));
        // The side of the blocks judged, in points.
        if (configuration == fImage)
            GOVCMYKInkPut(configuration, "SurfaceSide",
                          new GrValueWithUnit(true, new GrValueNumber(2.0 * fHalfWindow)));
    }
}

void GOVCheckCMYKInkCoverage::LogPath(GOPath* object) {
    if (object) LogConfiguration(fFlat);
}

void GOVCheckCMYKInkCoverage::LogText(GOText* object) {
    if (object) LogConfiguration(fFlat);
}

// A stencil mask is painted in one current colour instead of its own samples, so it is reported as
// flat colour along with paths and text.
void GOVCheckCMYKInkCoverage::LogImageInterface(GOImageInterface* object) {
    if (object) LogConfiguration(object->IsImageMask() ? fFlat : fImage);
}

bool GOVCheckCMYKInkCoverage::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    const int32_t identity = GetIdentityCode();
    // Identity 4721 has no line of its own here: nothing is written, and the result only tells
    // whether the record's check word is a warning.
    if (identity != 1152 && identity != 1153) return word == GOVDocumentSupport::kWordWarning;
    // The limit the record was made against; the check's own when the
    // record carries none.
    double limit = 0;
    int32_t whole = 0;
    // The limit may be stored as a whole number or as a real, so the integer read is tried first
    // and the real one only after it fails.
    if (record.GetLong(GOVDocumentSupport::kFieldOldValue1, whole)) {
        limit = whole;
    } else if (!record.GetReal(GOVDocumentSupport::kFieldOldValue1, limit)) {
        const GOVSelectCMYKInkCoverage* selection = GetInkSelection();
        limit = selection ? selection->GetReferenceCoverage() : 0;
    }
    char number[40];
    // The %g format drops trailing zeros, so a limit of 300 reads "300" and one of 12.5 reads
    // "12.5".
    std::snprintf(number, sizeof(number), "%g", limit);
    const GString text = GOVDocumentSupport::FormatText(identity == 1152 ? kGOVCMYKInkLessLine : kGOVCMYKInkLargerLine,
                                                        GString(number));
    return GOVDocumentSupport::WriteCheckObjectLine(record, text);
}

std::string GOVCheckCMYKInkCoverage::DescribeArguments() const {
    const GOVSelectCMYKInkCoverage* selection = GetInkSelection();
    char window[40];
    // Doubles the half window again, so the text shows the side as the constructor takes it.
    std::snprintf(window, sizeof(window), "%g", 2.0 * fHalfWindow);
    return "(" + std::to_string(selection ? selection->GetReferenceCoverage() : 0) + ", " +
           std::to_string(selection ? selection->GetCompareOperator() : 0) + ", " + (fSelectWholeImage ? "1" : "0") +
           ", " + window + ")";
}

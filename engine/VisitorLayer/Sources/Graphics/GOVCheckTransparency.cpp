/*
 * Reports transparent elements, annotations and pages, leaving both the decision and the settings
 * to a GOVSelectTransparency. The constructor creates that selection from the three flags, and
 * every parameter call is passed on to it, so the check holds no copy that could drift. The Log
 * methods ask the selection again before Hit records the object. If the selection is missing or of
 * another class, parameter calls do nothing and no object is reported.
 */
#include "GOVCheckTransparency.h"

#include "GOAnnotation.h"
#include "GOElement.h"
#include "GOPage.h"
#include "GOSoftMaskContent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectTransparency.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckTransparencyName = 492380;
constexpr int32_t kGOVCheckTransparencyDescription = 492381;
constexpr int32_t kGOVCheckTransparencyMessage = 4308300;
constexpr int32_t kGOVCheckTransparencyReportText = 308300;

}  // namespace

GOVCheckTransparency::GOVCheckTransparency(int32_t checkFill, int32_t checkStroke, int32_t checkSpot) {
    // Annotations are added separately from the content types. The removal comes last, so that no
    // addition brings the soft mask kind back in.
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    GetStrategy().AddTypes(GOTypeSet(GOAnnotation::kKind));
    // A soft mask's group is part of the mask, which goes with the element
    // it masks: neither reported nor changed on its own.
    GetStrategy().RemoveTypes(GOTypeSet(GOSoftMaskContent::kKind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
    // The three flags are kept only here, in the selection; the check has no fields for them.
    SetSelection(new GOVSelectTransparency(checkFill, checkStroke, checkSpot));
}

void GOVCheckTransparency::Register() { GOVRegistry::RegisterPrototype(new GOVCheckTransparency()); }

GOVisitorBase* GOVCheckTransparency::Clone() const { return new GOVCheckTransparency(*this); }

void GOVCheckTransparency::GetName(GString& out) const { GStringTable::GetString(kGOVCheckTransparencyName, out); }

void GOVCheckTransparency::GetDescription(GString& out) const {
    GStringTable::GetString(kGOVCheckTransparencyDescription, out);
}

// The cast gives null when another kind of selection has been set, so each caller tests the result
// before using it.
GOVSelectTransparency* GOVCheckTransparency::GetTransparencySelection() const {
    return dynamic_cast<GOVSelectTransparency*>(GetSelection());
}

// Without a transparency selection there is nothing to validate, so the check counts as ready and
// the message stays untouched.
bool GOVCheckTransparency::IsReady(GString& message) {
    GOVSelectTransparency* selection = GetTransparencySelection();
    return selection ? selection->IsReady(message) : true;
}

// The expansion is a complete if statement with its own braces, which is why the uses below carry
// no semicolon. It suits only calls without a result; IsReady and FindParameter return something
// and need a fallback, so they are written out.
#define OV_TRANSPARENCY_FORWARD(Call)                                    \
    if (GOVSelectTransparency* selection = GetTransparencySelection()) { \
        selection->Call;                                                 \
    }

void GOVCheckTransparency::SaveParameters(GOValueDict& stored) { OV_TRANSPARENCY_FORWARD(SaveParameters(stored)) }
void GOVCheckTransparency::LoadParameters(const GOValueDict& stored) { OV_TRANSPARENCY_FORWARD(LoadParameters(stored)) }
void GOVCheckTransparency::SetParameter(const GBuffer& name, const GValue& value) {
    OV_TRANSPARENCY_FORWARD(SetParameter(name, value))
}
void GOVCheckTransparency::ReplaceParameter(const GBuffer& name, const GValue& value) {
    OV_TRANSPARENCY_FORWARD(ReplaceParameter(name, value))
}
void GOVCheckTransparency::PublishParameters() { OV_TRANSPARENCY_FORWARD(PublishParameters()) }
void GOVCheckTransparency::UpdateParameters() { OV_TRANSPARENCY_FORWARD(UpdateParameters()) }
void GOVCheckTransparency::ApplyParameters() { OV_TRANSPARENCY_FORWARD(ApplyParameters()) }

#undef OV_TRANSPARENCY_FORWARD

// Null means either that the selection has no such parameter or that there is no transparency
// selection. The value belongs to the selection, not to this check.
GValue* GOVCheckTransparency::FindParameter(const GBuffer& name) {
    GOVSelectTransparency* selection = GetTransparencySelection();
    return selection ? selection->FindParameter(name) : nullptr;
}

void GOVCheckTransparency::SetUpMessages() { SetMessage(kGOVCheckTransparencyMessage); }

bool GOVCheckTransparency::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVCheckTransparencyReportText));
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVCheckTransparency::Hit() {
    LogHit();
    SetFailed();
}

// The chain ran the selection already; asking it again keeps the check
// sound where it runs without its expansion.
void GOVCheckTransparency::LogElement(GOElement* object) {
    GOVSelectTransparency* selection = GetTransparencySelection();
    if (object && selection && selection->SelectElement(object)) Hit();
}

void GOVCheckTransparency::LogAnnotation(GOAnnotation* object) {
    GOVSelectTransparency* selection = GetTransparencySelection();
    if (object && selection && selection->SelectAnnotation(object)) Hit();
}

// A page is judged by the selection's begin-page test, where elements and annotations each have a
// test of their own.
void GOVCheckTransparency::LogPage(GOPage* object) {
    GOVSelectTransparency* selection = GetTransparencySelection();
    if (object && selection && selection->SelectBeginPage(object)) Hit();
}

/*
 * Collects the blend mode names of each selected element and looks for the first one PDF does not
 * define. LogElement does the checking; a find is logged with its name and fails the compliance
 * state. WriteRecordReport later turns a logged record into a report line.
 */
#include "GOVCheckBlendModes.h"

#include "GBuffer.h"
#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVTransparencyFacts.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckBlendModesName = 492397;
constexpr int32_t kGOVCheckBlendModesMessage = 4308311;
constexpr int32_t kGOVCheckBlendModesReportText = 308311;

}  // namespace

GOVCheckBlendModes::GOVCheckBlendModes() {
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x1f000u);
}

void GOVCheckBlendModes::Register() { GOVRegistry::RegisterPrototype(new GOVCheckBlendModes()); }

GOVisitorBase* GOVCheckBlendModes::Clone() const { return new GOVCheckBlendModes(*this); }

void GOVCheckBlendModes::GetName(GString& out) const { GStringTable::GetString(kGOVCheckBlendModesName, out); }

void GOVCheckBlendModes::SetUpMessages() { SetMessage(kGOVCheckBlendModesMessage); }

bool GOVCheckBlendModes::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVCheckBlendModesReportText));
    // True only when the record was worded as a warning.
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVCheckBlendModes::LogElement(GOElement* object) {
    if (!object) return;
    GTable<GBuffer> modes;
    object->GetBlendModes(modes);
    const GBuffer name = GOVTransparencyFacts::FirstNonStandardBlendMode(modes);
    // An empty name means no offending mode was found, so the element gives no hit and the flag
    // stays as it was.
    if (name.Length() == 0) return;
    // The name's bytes are read as UTF-8 to become report text.
    LogHitWithText(GBuffer("BlendMode"), GString(name, GUTF8Encoding::Instance()));
    SetFailed();
}

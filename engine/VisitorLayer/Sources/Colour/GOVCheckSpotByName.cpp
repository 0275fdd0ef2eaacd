/*
 * Does no colour matching of its own: the selection built from the spot name decides which
 * elements arrive, and each one that does is logged as a hit. The name therefore lives twice, as
 * bytes in fSpotName and inside the selection, and SetSpotName changes both together.
 * Construction, loading and applying parameters all go through it.
 */
#include "GOVCheckSpotByName.h"

#include "GOTypeSet.h"
#include "GPlatformEncoding.h"
#include "GUTF8Encoding.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectSpotColor.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVSpotByNameName = 492520;
constexpr int32_t kGOVSpotByNameDescription = 492521;
constexpr int32_t kGOVSpotByNameMessage = 4308450;
constexpr int32_t kGOVSpotByNameLine = 308450;
const char* const kGOVSpotByNameKey = "SpotName";

}  // namespace

// The name must be set before publishing, which reads it back from fSpotName.
GOVCheckSpotByName::GOVCheckSpotByName(const GString& name) {
    SetIdentityNumber(kIdentity);
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetSpotName(name);
    SetCertifyCategory(0x1000u);
    PublishParameters();
}

void GOVCheckSpotByName::Register() { GOVRegistry::RegisterPrototype(new GOVCheckSpotByName(GString())); }

GOVisitorBase* GOVCheckSpotByName::Clone() const {
    auto* clone = new GOVCheckSpotByName(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckSpotByName::GetName(GString& out) const { GStringTable::GetString(kGOVSpotByNameName, out); }

void GOVCheckSpotByName::GetDescription(GString& out) const {
    // Without a name there is nothing to put into the description, so the plain check name stands
    // in.
    if (fSpotName.Length() == 0)
        GetName(out);
    else
        out = GOVDocumentSupport::FormatText(kGOVSpotByNameDescription, GetSpotNameText());
}

GString GOVCheckSpotByName::GetSpotNameText() const { return GOVSelectSpotColor::TextOfName(fSpotName); }

const GOVSelectSpotColor& GOVCheckSpotByName::GetSpotSelection() const {
    // The unchecked cast relies on the selection being the one SetSpotName installed, which the
    // constructor already ensures.
    return *static_cast<const GOVSelectSpotColor*>(GetSelection());
}

void GOVCheckSpotByName::SetSpotName(const GString& name) {
    fSpotName = GOVSelectSpotColor::NameOfText(name);
    SetSelection(new GOVSelectSpotColor(name));
}

void GOVCheckSpotByName::SaveParameters(GOValueDict& stored) { stored.PutBytes(1, fSpotName, true); }

void GOVCheckSpotByName::LoadParameters(const GOValueDict& stored) {
    // The stored bytes are turned into text and passed to SetSpotName, not assigned directly, so
    // that the selection is rebuilt for the loaded name too.
    GBuffer name = fSpotName;
    stored.GetBytes(1, name);
    SetSpotName(GOVSelectSpotColor::TextOfName(name));
    UpdateParameters();
}

void GOVCheckSpotByName::PublishParameters() { SetParameter(GBuffer(kGOVSpotByNameKey), GValue(GetSpotNameText())); }

void GOVCheckSpotByName::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVSpotByNameKey), GValue(GetSpotNameText()));
}

void GOVCheckSpotByName::ApplyParameters() {
    // Starts from an empty name, unlike LoadParameters, which starts from the current one.
    GString name;
    GOVDocumentSupport::ReadParameter(*this, kGOVSpotByNameKey, name);
    SetSpotName(name);
}

void GOVCheckSpotByName::SetUpMessages() {
    SetMessage(kGOVSpotByNameMessage);
    // The name is the same for every hit, so it is set once here and not per element.
    SetRecordText(GBuffer("SpotColorName"), GetSpotNameText());
}

// No test is needed here, because the selection has already done the matching.
void GOVCheckSpotByName::LogElement(GOElement*) { LogHit(); }

bool GOVCheckSpotByName::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GBuffer name;
    record.GetBytes(17, name);
    GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(kGOVSpotByNameLine, GString(name, GPlatformEncoding::Default())));
    return word == GOVDocumentSupport::kWordWarning;
}

std::string GOVCheckSpotByName::DescribeArguments() const {
    return "(\"" + GetSpotNameText().ToStdString(GUTF8Encoding::Instance()) + "\")";
}

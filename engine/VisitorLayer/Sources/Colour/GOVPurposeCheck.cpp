/*
 * Maps between a purpose, which indexes the arrays of a family, and the identity number of a
 * check, and takes the name, message and report line from those arrays. The constructor derives
 * identity and selection from the purpose; after loading, the selection is rebuilt from the
 * identity instead. Elements that reach LogElement are logged through the overridable Hit.
 */
#include "GOVPurposeCheck.h"

#include "GBuffer.h"
#include "GODBInterpreter.h"
#include "GOElement.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPurposeSelect.h"
#include "GString.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {

// The object kinds the messages of purposes 1 and 2 name.
constexpr int32_t kGOVPurposeTextOrLineArt = 4309550;
constexpr int32_t kGOVPurposeImage = 4309404;

}  // namespace

// The family is held by reference, so it must outlive the check. For a purpose outside the family
// no identity is set here, but a selection is still made.
GOVPurposeCheck::GOVPurposeCheck(const Family& family, int32_t purpose) : fFamily(family) {
    const int32_t identity = IdentityOf(purpose);
    if (identity >= 0) SetIdentityNumber(identity);
    SetSelection(family.makeSelection(purpose));
    GetStrategy().AddTypes(GOTypeSet(GOTypeSet::kAnyContent));
    SetCertifyCategory(0x1f000u);
    SetGroupingClass(kGroupAnywhere);
}

int32_t GOVPurposeCheck::IdentityOf(int32_t purpose) const {
    return purpose >= 0 && purpose < fFamily.purposeCount ? fFamily.identities[purpose] : -1;
}

// The first match wins, so the identities within a family need to be distinct for this to undo
// IdentityOf.
int32_t GOVPurposeCheck::PurposeOf(int32_t identity) const {
    for (int32_t purpose = 0; purpose < fFamily.purposeCount; ++purpose)
        if (fFamily.identities[purpose] == identity) return purpose;
    return -1;
}

const GOVPurposeSelect* GOVPurposeCheck::GetPurposeSelection() const {
    return dynamic_cast<const GOVPurposeSelect*>(GetSelection());
}

// Asks the selection, not the identity, and gives -1 when the selection is absent or of another
// class.
int32_t GOVPurposeCheck::GetPurpose() const {
    const GOVPurposeSelect* selection = GetPurposeSelection();
    return selection ? selection->GetPurpose() : -1;
}

void GOVPurposeCheck::GetName(GString& out) const {
    const int32_t purpose = PurposeOf(GetIdentityCode());
    if (purpose < 0)
        GOVisitorBase::GetName(out);
    else
        GStringTable::GetString(fFamily.names[purpose], out);
}

void GOVPurposeCheck::GetDescription(GString& out) const { GetName(out); }

void GOVPurposeCheck::LoadParameters(const GOValueDict&) {
    // The identity must already be set here, because the stored values are not read. An identity
    // outside the family passes -1 to makeSelection.
    SetSelection(fFamily.makeSelection(PurposeOf(GetIdentityCode())));
}

void GOVPurposeCheck::SetUpMessages() {
    const int32_t purpose = PurposeOf(GetIdentityCode());
    if (purpose < 0) return;
    SetMessage(fFamily.messages[purpose]);
    if (purpose == 1) SetRecordValue(GBuffer("ObjectType"), kGOVPurposeTextOrLineArt);
    if (purpose == 2) SetRecordValue(GBuffer("ObjectType"), kGOVPurposeImage);
}

// The result depends on the record's word alone: it is true for a warning whether or not a line
// was written.
bool GOVPurposeCheck::WriteRecordReport(XAReportRecordCursor& record) {
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    const int32_t purpose = PurposeOf(GetIdentityCode());
    if (purpose < 0) return word == GOVDocumentSupport::kWordWarning;
    // A line number of 0 means the family has no text for this purpose, so the derived class's
    // hook decides what to write.
    if (!fFamily.lines[purpose]) {
        WriteOtherLine(word, purpose);
        return word == GOVDocumentSupport::kWordWarning;
    }
    // Without a current interpreter there is nowhere to write, and the line is skipped.
    if (GODBInterpreter* interpreter = GODBInterpreter::Current()) {
        const GOVDocumentSupport::RecordObject object = GOVDocumentSupport::ReadRecordObject(record);
        interpreter->WriteCountedObjectLine(word, GStringTable::GetString(fFamily.lines[purpose]), object.count, 1,
                                            object.page, object.box, 0);
    }
    return word == GOVDocumentSupport::kWordWarning;
}

void GOVPurposeCheck::WriteOtherLine(int32_t, int32_t) {}

void GOVPurposeCheck::Hit() { LogHit(); }

void GOVPurposeCheck::LogElement(GOElement* object) {
    if (object) Hit();
}

std::string GOVPurposeCheck::DescribeArguments() const { return "(" + std::to_string(GetPurpose()) + ")"; }

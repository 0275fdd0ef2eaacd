/*
 * Sets the version number of a document to fMajor and fMinor when it holds another one. The two
 * fields are stored under the keys 1 and 2 and published as the parameters "Major" and "Minor".
 * ChangeDocument offers the change to the shared editing interface first and sets the version on
 * the document itself only if that did not happen. IsReady and ChangeDocument apply the same test,
 * so settings that are refused also change nothing.
 */
#include "GOVChangePDFVersion.h"

#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"
#include "GcwSharedEditingInterface.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVChangePDFVersionName = 492895;
constexpr int32_t kGOVChangePDFVersionMessage = 4308525;
constexpr int32_t kGOVChangePDFVersionReport = 308525;
constexpr int32_t kGOVChangePDFVersionIncomplete = 14710;
constexpr uint32_t kGOVChangePDFVersionCategory = 0xe3fe0000u;
}  // namespace

GOVChangePDFVersion::GOVChangePDFVersion(int32_t major, int32_t minor) : fMajor(major), fMinor(minor) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVChangePDFVersionCategory);
}

GOVChangePDFVersion::GOVChangePDFVersion(const GOVChangePDFVersion& other)
    : GOVDefaultChange(other), fMajor(other.fMajor), fMinor(other.fMinor) {}

void GOVChangePDFVersion::Register() { GOVRegistry::RegisterPrototype(new GOVChangePDFVersion(1, 3)); }

GOVisitorBase* GOVChangePDFVersion::Clone() const {
    GOVChangePDFVersion* clone = new GOVChangePDFVersion(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangePDFVersion::GetName(GString& out) const { GStringTable::GetString(kGOVChangePDFVersionName, out); }

// The major number must be at least 1 and the minor at least 0, so 1.0 passes and 0.0 does not.
// The message is filled only on refusal.
bool GOVChangePDFVersion::IsReady(GString& message) {
    if (HasWritableVersion()) return true;
    GStringTable::GetString(kGOVChangePDFVersionIncomplete, message);
    return false;
}

void GOVChangePDFVersion::SaveParameters(GOValueDict& stored) {
    // LoadParameters reads the same two keys, so they must stay in step. For the version stored
    // with them, 1.5 gives 1 and 1.6 gives 2, while 1.7 or 2.0 makes no StoreVersion call.
    stored.PutLong(1, fMajor);
    stored.PutLong(2, fMinor);
    // Readers of the older versions know every 1.x up to 1.6.
    if (fMajor == 1 && fMinor <= 5) GOVDocumentSupport::StoreVersion(stored, 1);
    else if (fMajor == 1 && fMinor == 6) GOVDocumentSupport::StoreVersion(stored, 2);
}

void GOVChangePDFVersion::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fMajor);
    GOVDocumentSupport::LoadLong(stored, 2, fMinor);
    // Carries the loaded numbers over to the published parameters, which would otherwise still
    // show the former version.
    UpdateParameters();
}

void GOVChangePDFVersion::PublishParameters() {
    SetParameter(GBuffer("Major"), GValue(fMajor));
    SetParameter(GBuffer("Minor"), GValue(fMinor));
}

void GOVChangePDFVersion::UpdateParameters() {
    ReplaceParameter(GBuffer("Major"), GValue(fMajor));
    ReplaceParameter(GBuffer("Minor"), GValue(fMinor));
}

void GOVChangePDFVersion::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Major", fMajor);
    GOVDocumentSupport::ReadParameter(*this, "Minor", fMinor);
}

void GOVChangePDFVersion::SetUpMessages() {
    SetMessage(kGOVChangePDFVersionMessage);
    SetRecordNumber(GBuffer("PDFVersionMajor"), fMajor);
    SetRecordNumber(GBuffer("PDFVersionMinor"), fMinor);
    // For version 1.4 the record holds major 1, minor 4 and the derived number 5.
    SetRecordNumber(GBuffer("AcrobatVersion"), fMinor + 1);
}

bool GOVChangePDFVersion::WriteRecordReport(XAReportRecordCursor& record) {
    // The values 1 and 3 stand in when the record delivers no old version. The report line then
    // gets 4, 1 and 3, the first being the minor number plus one.
    int32_t major = 1;
    int32_t minor = 3;
    record.GetLong(GOVDocumentSupport::kFieldOldValue1, major);
    record.GetLong(GOVDocumentSupport::kFieldOldValue2, minor);
    GOVDocumentSupport::WriteLine(GOVDocumentSupport::FixWord(record),
                                  GOVDocumentSupport::FormatText(kGOVChangePDFVersionReport, GString(minor + 1),
                                                                 GString(major), GString(minor)));
    return true;
}

int32_t GOVChangePDFVersion::ChangeDocument(GODocument* document) {
    // Refused settings never reach the file header.
    if (!document || !HasWritableVersion()) return 0;
    int32_t major = 0;
    int32_t minor = 0;
    document->GetVersion(major, minor);
    // Only an exact match stops here, so the version can go down as well as up, for instance from
    // 1.7 to 1.3.
    if (major == fMajor && minor == fMinor) return 0;
    // A certified document changes its version through the workflow, which
    // records the change in its history; any other document directly.
    GcwSharedEditingInterface* editing = GetSharedEditing();
    // The direct call runs if there is no editing interface or if it returns false. When it
    // returns true the version is already set and must not be set a second time.
    if (!editing || !editing->SetDocumentVersion(document->GetGADoc(), fMajor, fMinor))
        document->SetVersion(fMajor, fMinor);
    LogHit();
    return 3;
}

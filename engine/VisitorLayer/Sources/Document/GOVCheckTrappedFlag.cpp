/*
 * Compares the document's trapped code with a configured one and reports a match, so fTrappedFlag
 * names the state to be found, not the state required. fReadFrom selects where the code is read
 * and whether the XMP and Info values are compared with each other. Both settings pass between the
 * fields, the stored dictionary and the published parameters. SetUpMessages has to create the two
 * configurations before LogDocument logs to them.
 */
#include "GOVCheckTrappedFlag.h"

#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "XAReportRecordCursor.h"

namespace {
constexpr int32_t kGOVCheckTFName = 410422;
constexpr int32_t kGOVCheckTFMessage = 4308417;
constexpr int32_t kGOVCheckTFWords = 4309438;  // + code 1 to 3
constexpr int32_t kGOVCheckTFInconsistent = 4310150;
constexpr int32_t kGOVCheckTFLines = 308416;  // + code 1 to 3
constexpr uint32_t kGOVCheckTFCategory = 0xe3fe0000u;
}  // namespace

GOVCheckTrappedFlag::GOVCheckTrappedFlag(int32_t trappedFlag, int32_t readFrom)
    : fTrappedFlag(trappedFlag), fReadFrom(readFrom) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVCheckTFCategory);
    SetSelection(nullptr);
}

GOVCheckTrappedFlag::GOVCheckTrappedFlag(const GOVCheckTrappedFlag& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fTrappedFlag(other.fTrappedFlag),
      fReadFrom(other.fReadFrom),
      fMain(other.fMain),
      fInconsistent(other.fInconsistent) {}

void GOVCheckTrappedFlag::Register() { GOVRegistry::RegisterPrototype(new GOVCheckTrappedFlag(3, 0)); }

// Location 0 takes the document's own answer, 1 the XMP metadata and 2 the Info dictionary. Any
// other location gives 0.
int32_t GOVCheckTrappedFlag::ReadCode(GODocument& document, int32_t location) {
    switch (location) {
        case 0:
            return document.GetTrapped();
        case 1:
            return document.GetTrappedFromXMP();
        case 2:
            return document.GetTrappedFromInfo();
        default:
            return 0;
    }
}

GOVisitorBase* GOVCheckTrappedFlag::Clone() const {
    // Copying the fields does not publish them, so the clone sets its own parameters from the
    // copied values.
    GOVCheckTrappedFlag* clone = new GOVCheckTrappedFlag(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckTrappedFlag::GetName(GString& out) const { GStringTable::GetString(kGOVCheckTFName, out); }

void GOVCheckTrappedFlag::SaveParameters(GOValueDict& stored) {
    stored.PutLong(2, fTrappedFlag);
    // Reading from location 0 is stored as version 2, for which LoadParameters ignores key 3 and
    // sets fReadFrom to 0 itself. The settings 3 and 0 therefore come back unchanged.
    if (fReadFrom == 0) GOVDocumentSupport::StoreVersion(stored, 2);
    stored.PutLong(3, fReadFrom);
}

void GOVCheckTrappedFlag::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    GOVDocumentSupport::LoadLong(stored, 2, fTrappedFlag);
    // Reset first, so that data stored before version 3 does not keep an earlier read location.
    fReadFrom = 0;
    if (version >= 3) GOVDocumentSupport::LoadLong(stored, 3, fReadFrom);
    UpdateParameters();
}

void GOVCheckTrappedFlag::PublishParameters() {
    SetParameter(GBuffer("TrappedFlag"), GValue(fTrappedFlag));
    SetParameter(GBuffer("ReadFrom"), GValue(fReadFrom));
}

void GOVCheckTrappedFlag::UpdateParameters() {
    ReplaceParameter(GBuffer("TrappedFlag"), GValue(fTrappedFlag));
    ReplaceParameter(GBuffer("ReadFrom"), GValue(fReadFrom));
}

void GOVCheckTrappedFlag::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "TrappedFlag", fTrappedFlag);
    GOVDocumentSupport::ReadParameter(*this, "ReadFrom", fReadFrom);
}

void GOVCheckTrappedFlag::SetUpMessages() {
    fMain = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fMain, kGOVCheckTFMessage);
    // Only codes 1 to 3 have a word for the message: code 2 gives 4309438 + 2 = 4309440. With
    // another code the message gets no value.
    if (fTrappedFlag >= 1 && fTrappedFlag <= 3)
        SetConfigurationValue(fMain, GBuffer("TrappedFlag"), kGOVCheckTFWords + fTrappedFlag);
    fInconsistent = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fInconsistent, kGOVCheckTFInconsistent);
}

void GOVCheckTrappedFlag::Hit(GrRecordConfiguration* configuration) {
    LogConfiguration(configuration);
    SetFailed();
}

void GOVCheckTrappedFlag::LogDocument(GODocument* document) {
    if (!document) return;
    switch (fReadFrom) {
        case 0:
        case 1:
        case 2:
            // The codes 0 to 2 of fReadFrom are also ReadCode's locations, so the setting is
            // passed on as it is.
            if (ReadCode(*document, fReadFrom) == fTrappedFlag) Hit(fMain);
            break;
        case 3: {
            const int32_t xmp = ReadCode(*document, 1);
            // Disagreement is tested before the match. XMP code 1 and Info code 2 give the
            // inconsistent hit even if fTrappedFlag is 1; the main hit needs both to equal the
            // flag.
            if (xmp != ReadCode(*document, 2))
                Hit(fInconsistent);
            else if (xmp == fTrappedFlag)
                Hit(fMain);
            break;
        }
        case 4:
            // One matching source is enough here, and two matching sources still give a single
            // hit.
            if (ReadCode(*document, 2) == fTrappedFlag || ReadCode(*document, 1) == fTrappedFlag) Hit(fMain);
            break;
        default:
            break;
    }
}

// The code reported is kept in field 16 of the record.
bool GOVCheckTrappedFlag::WriteRecordReport(XAReportRecordCursor& record) {
    // The check's own flag is the starting value, which stands if GetLong writes nothing.
    int32_t code = fTrappedFlag;
    record.GetLong(GOVDocumentSupport::kFieldOldValue1, code);
    // Keeps the string number below within the three lines that exist, 308417 to 308419. For
    // another code nothing is written.
    if (code < 1 || code > 3) return false;
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GStringTable::GetString(kGOVCheckTFLines + code));
    // The line is written for whatever word the record has, but only a warning returns true.
    return word == GOVDocumentSupport::kWordWarning;
}

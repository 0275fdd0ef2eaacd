/*
 * Reports documents by their PDF version, while the comparison itself is left to a selection
 * object built from the version and the relation. LogDocument therefore logs each document it is
 * given without testing the version again. The selection receives both values when it is
 * constructed, so code that changes fVersion or fComparison has to call MakeSelection afterwards.
 * WriteRecordReport stands apart: it takes its values from the record, not from these fields.
 */
#include "GOVCheckPDFVersion.h"

#include "GAutoPtr.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectByPDFVersion.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"
#include "GrValueComparator.h"
#include "GrValueString.h"
#include "XAReportRecordCursor.h"

namespace {

constexpr int32_t kGOVCheckPDFVName = 4310834;
constexpr int32_t kGOVCheckPDFVAcrobat = 4310835;
constexpr int32_t kGOVCheckPDFVPDF = 4310836;
constexpr int32_t kGOVCheckPDFVMessage = 4310837;
constexpr int32_t kGOVCheckPDFVOldLine = 4310838;
// The relation texts by the selection's numbers 1 to 6.
constexpr int32_t kGOVCheckPDFVRelations = 4310840;

}  // namespace

GOVCheckPDFVersion::GOVCheckPDFVersion(int32_t version, int32_t comparison)
    : fVersion(version), fComparison(comparison) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
    MakeSelection();
}

// MakeSelection is not called here, so a copy's selection is whatever the base copy constructor
// gives it.
GOVCheckPDFVersion::GOVCheckPDFVersion(const GOVCheckPDFVersion& other)
    : GOVDefaultCheck(other),
      GOPDFXSupport::GOPartialPDFXCheck(other),
      fVersion(other.fVersion),
      fComparison(other.fComparison) {}

void GOVCheckPDFVersion::Register() { GOVRegistry::RegisterPrototype(new GOVCheckPDFVersion(7, 2)); }

// fComparison stays in the check's own numbering; the selection gets the converted number. Passing
// it on unconverted would select by another relation.
void GOVCheckPDFVersion::MakeSelection() {
    SetSelection(new GOVSelectByPDFVersion(fVersion, GOVSelectByPDFVersion::ConvertOperator(fComparison)));
}

GOVisitorBase* GOVCheckPDFVersion::Clone() const {
    GOVCheckPDFVersion* clone = new GOVCheckPDFVersion(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckPDFVersion::GetName(GString& out) const { GStringTable::GetString(kGOVCheckPDFVName, out); }

void GOVCheckPDFVersion::GetDescription(GString& out) const {
    // The version code alone decides between the PDF and the Acrobat wording; the relation does
    // not appear in the description.
    out = GOVDocumentSupport::FormatText(GOVSelectByPDFVersion::IsPDFVersion(fVersion) ? kGOVCheckPDFVPDF
                                                                                       : kGOVCheckPDFVAcrobat,
                                         GOVSelectByPDFVersion::VersionNumberText(fVersion));
}

void GOVCheckPDFVersion::SaveParameters(GOValueDict& stored) {
    // Key 2 holds the relation in the check's numbering, as LoadParameters expects it. Storing the
    // converted number would make MakeSelection convert it twice.
    stored.PutLong(1, fVersion);
    stored.PutLong(2, fComparison);
    // The check's versions run one ahead of its selection's.
    GOVDocumentSupport::StoreVersion(stored, GOVSelectByPDFVersion::StoredVersionOf(fVersion) + 1);
}

void GOVCheckPDFVersion::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fVersion);
    GOVDocumentSupport::LoadLong(stored, 2, fComparison);
    // Both calls need the loaded fields: the parameters so that a later ApplyParameters does not
    // bring back old values, the selection so that it compares with the new ones.
    UpdateParameters();
    MakeSelection();
}

void GOVCheckPDFVersion::PublishParameters() {
    SetParameter(GBuffer("Version"), GValue(fVersion));
    SetParameter(GBuffer("Operator"), GValue(fComparison));
}

void GOVCheckPDFVersion::UpdateParameters() {
    ReplaceParameter(GBuffer("Version"), GValue(fVersion));
    ReplaceParameter(GBuffer("Operator"), GValue(fComparison));
}

// An edited value must reach the selection, which decides what is reported.
void GOVCheckPDFVersion::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Version", fVersion);
    GOVDocumentSupport::ReadParameter(*this, "Operator", fComparison);
    MakeSelection();
}

void GOVCheckPDFVersion::SetUpMessages() { SetMessage(kGOVCheckPDFVMessage); }

void GOVCheckPDFVersion::LogDocument(GODocument* document) {
    if (!document) return;
    // The comparator and the reference version are added only if the hit was logged, but the check
    // fails either way.
    if (LogHitWithText(GBuffer("VersionType"), GOVSelectByPDFVersion::VersionTypeText(fVersion))) {
        // Logged in the selection's numbering, through the same conversion as in MakeSelection, so
        // the report names the relation that was really tested.
        LogValue(GName("Comparator"),
                 GAutoPtr<GrValue>(new GrValueComparator(GOVSelectByPDFVersion::ConvertOperator(fComparison))));
        LogValue(GName("ReferenceVersion"),
                 GAutoPtr<GrValue>(new GrValueString(GOVSelectByPDFVersion::VersionNumberText(fVersion))));
    }
    SetFailed();
}

bool GOVCheckPDFVersion::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t version = 0;
    // A record without a version, or with one outside 1 to 12, is declined before anything is
    // written.
    if (!record.GetLong(GOVDocumentSupport::kFieldOldValue1, version) || version < 1 || version > 12) return false;
    // Preset for a record that holds no relation; 2 is ">" in the check's numbering.
    int32_t relation = 2;
    record.GetLong(GOVDocumentSupport::kFieldOldValue2, relation);
    // The texts follow the selection's numbers, hence the conversion first. A converted number of
    // 1 picks text 4310841.
    const GString relationText = GStringTable::GetString(
        kGOVCheckPDFVRelations + GOVSelectByPDFVersion::ConvertOperator(relation));
    const int32_t word = GOVDocumentSupport::CheckWord(record);
    GOVDocumentSupport::WriteLine(word, GOVDocumentSupport::FormatText(
                                            kGOVCheckPDFVOldLine, GOVSelectByPDFVersion::VersionTypeText(version),
                                            relationText, GOVSelectByPDFVersion::VersionNumberText(version)));
    // The line has been written in either case; the result only tells whether it was a warning.
    return word == GOVDocumentSupport::kWordWarning;
}

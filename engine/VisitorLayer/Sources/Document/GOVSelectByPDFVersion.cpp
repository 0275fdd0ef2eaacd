/*
 * Selects a document by comparing its PDF version with a reference version picked from a table of
 * 14 values. The table maps Acrobat and PDF versions alike to a minor version of PDF 1.x, and
 * Compare orders the document's major and minor numbers against that. The static helpers expose
 * the table's texts and the conversion of relation numbers, and need no instance.
 */
#include "GOVSelectByPDFVersion.h"

#include "GODocument.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVSelPDFVName = 4310830;
constexpr int32_t kGOVSelPDFVDescription = 4310831;
constexpr int32_t kGOVSelPDFVPDFWord = 4310832;
constexpr int32_t kGOVSelPDFVAcrobatWord = 4310833;

// One reference version: its family, its number as shown, and the PDF 1.x minor it compares as.
// Rows of different families can share a minor; values 9 (PDF 1.5) and 10 (Acrobat 6.0) both
// compare as 5.
struct GOVSelPDFVRow {
    bool pdf;
    const char* number;
    int32_t minor;
};

// Values 1 to 14.
const GOVSelPDFVRow kGOVSelPDFVRows[] = {
    {false, "2.1", 1}, {false, "3.0", 2}, {false, "4.0", 3}, {false, "5.0", 4}, {true, "1.1", 1},
    {true, "1.2", 2},  {true, "1.3", 3},  {true, "1.4", 4},  {true, "1.5", 5},  {false, "6.0", 5},
    {true, "1.6", 6},  {false, "7.0", 6}, {true, "1.7", 7},  {false, "8.0", 7},
};

const GOVSelPDFVRow* GOVSelPDFVRowOf(int32_t version) {
    // Values count from 1 and rows from 0, so value 7 gives row 6, PDF 1.3. Adding rows means
    // raising the limit of 14 too.
    return version >= 1 && version <= 14 ? &kGOVSelPDFVRows[version - 1] : nullptr;
}

}  // namespace

GOVSelectByPDFVersion::GOVSelectByPDFVersion(int32_t version, int32_t comparison)
    : fVersion(version), fComparison(comparison) {
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
}

void GOVSelectByPDFVersion::Register() { GOVRegistry::RegisterPrototype(new GOVSelectByPDFVersion(7, 2)); }

int32_t GOVSelectByPDFVersion::MinorOfVersion(int32_t version) {
    const GOVSelPDFVRow* row = GOVSelPDFVRowOf(version);
    return row ? row->minor : 3;
}

bool GOVSelectByPDFVersion::IsPDFVersion(int32_t version) {
    const GOVSelPDFVRow* row = GOVSelPDFVRowOf(version);
    return row && row->pdf;
}

GString GOVSelectByPDFVersion::VersionTypeText(int32_t version) {
    // A value outside the table comes out as "Acrobat", while VersionNumberText gives an empty
    // text for it.
    return GString(IsPDFVersion(version) ? "PDF" : "Acrobat");
}

GString GOVSelectByPDFVersion::VersionNumberText(int32_t version) {
    const GOVSelPDFVRow* row = GOVSelPDFVRowOf(version);
    return row ? GString(row->number) : GString();
}

int32_t GOVSelectByPDFVersion::ConvertOperator(int32_t comparison) {
    // Each relation turns into its logical opposite: < into >=, <= into >, = into !=. Converting
    // twice gives the first number back.
    switch (comparison) {
        case 1: return 5;
        case 2: return 6;
        case 3: return 4;
        case 4: return 3;
        case 5: return 1;
        case 6: return 2;
        default: return comparison;
    }
}

bool GOVSelectByPDFVersion::Compare(int32_t major, int32_t minor, int32_t comparison, int32_t referenceMinor) {
    // -1, 0 or 1 as (major, minor) is below, at or above (1, referenceMinor).
    const int32_t order = major != 1 ? (major < 1 ? -1 : 1)
                                     : (minor < referenceMinor ? -1 : minor > referenceMinor ? 1 : 0);
    // Version 1.4 against reference minor 3 has order 1, so relations 4, 5 and 6 hold. Version 2.0
    // also has order 1 whatever the reference, because the major number decides first.
    switch (comparison) {
        case 1: return order < 0;
        case 2: return order <= 0;
        case 3: return order == 0;
        case 4: return order != 0;
        case 5: return order >= 0;
        case 6: return order > 0;
        default: return false;
    }
}

int32_t GOVSelectByPDFVersion::StoredVersionOf(int32_t version) {
    if (version >= 1 && version <= 8) return 1;
    if (version == 9 || version == 10) return 2;
    if (version == 11 || version == 12) return 3;
    // Reached by 13 and 14, and also by values outside the table.
    return 4;
}

GOVisitorBase* GOVSelectByPDFVersion::Clone() const {
    GOVSelectByPDFVersion* clone = new GOVSelectByPDFVersion(*this);
    clone->PublishParameters();
    return clone;
}

void GOVSelectByPDFVersion::GetName(GString& out) const { GStringTable::GetString(kGOVSelPDFVName, out); }

void GOVSelectByPDFVersion::GetDescription(GString& out) const {
    // Repeats the family column of the table, so a new or moved PDF row must be entered here as
    // well.
    const bool pdf = (fVersion >= 5 && fVersion <= 9) || fVersion == 11 || fVersion == 13;
    out = GOVDocumentSupport::FormatText(kGOVSelPDFVDescription,
                                         GStringTable::GetString(pdf ? kGOVSelPDFVPDFWord : kGOVSelPDFVAcrobatWord));
}

void GOVSelectByPDFVersion::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, fVersion);
    stored.PutLong(2, fComparison);
    // The version depends on the reference value alone; the relation has no part in it. PDF 1.3
    // (7) is stored as version 1, PDF 1.7 (13) as version 4.
    GOVDocumentSupport::StoreVersion(stored, StoredVersionOf(fVersion));
}

void GOVSelectByPDFVersion::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadLong(stored, 1, fVersion);
    GOVDocumentSupport::LoadLong(stored, 2, fComparison);
    UpdateParameters();
}

void GOVSelectByPDFVersion::PublishParameters() {
    SetParameter(GBuffer("Version"), GValue(fVersion));
    SetParameter(GBuffer("Operator"), GValue(fComparison));
}

void GOVSelectByPDFVersion::UpdateParameters() {
    ReplaceParameter(GBuffer("Version"), GValue(fVersion));
    ReplaceParameter(GBuffer("Operator"), GValue(fComparison));
}

void GOVSelectByPDFVersion::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "Version", fVersion);
    GOVDocumentSupport::ReadParameter(*this, "Operator", fComparison);
}

bool GOVSelectByPDFVersion::SelectDocument(GODocument* document) {
    if (!document) return false;
    int32_t major = 0, minor = 0;
    document->GetVersion(major, minor);
    return Compare(major, minor, fComparison, MinorOfVersion(fVersion));
}

/*
 * Compares the OPI versions an image or form carries with the one required. LogXObject fetches the
 * OPI dictionary that applies to the object, TypeFound turns it into a bit code and Breaks decides
 * whether that code violates fOPIType. SetUpMessages and WriteRecordReport pick their texts from
 * the same field, so both depend on the setting being final when they run.
 */
#include "GOVCheckOPIType.h"

#include "GAObject.h"
#include "GName.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOVSelectObjectsWithOPI.h"
#include "GOValueDict.h"
#include "GOXObject.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {
constexpr int32_t kGOVCheckOPIName = 494549;
constexpr int32_t kGOVCheckOPIUsed = 4306960;
constexpr int32_t kGOVCheckOPINot = 4306961;
constexpr int32_t kGOVCheckOPINotLine = 309317;
// The names of the type codes: as a named value and as a positional text.
constexpr int32_t kGOVOPITypeNamed = 4300518;
constexpr int32_t kGOVOPITypeText = 300518;
constexpr uint32_t kGOVCheckOPICategory = 3825074176u;
// Page, form, pattern, soft-mask, marked-container and appearance contents.
constexpr int32_t kGOVAnyContentKinds = 85;

bool GOVOPIHasVersion(const GADict& opi, const char* key) {
    GAObject entry;
    opi.Get(entry, GName(key));
    // The key alone is not enough: a "1.3" entry that holds a number, say, does not count as a
    // version.
    return entry.IsValid() && entry.GetType() == kGADict;
}
}  // namespace

GOVCheckOPIType::GOVCheckOPIType(int32_t opiType) : fOPIType(opiType) {
    GetStrategy().AddTypes(GOTypeSet(kGOVAnyContentKinds));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVCheckOPICategory);
    SetGroupingClass(kGroupAnywhere);
    SetSelection(new GOVSelectObjectsWithOPI());
    PublishParameters();
}

void GOVCheckOPIType::Register() { GOVRegistry::RegisterPrototype(new GOVCheckOPIType(1)); }

int32_t GOVCheckOPIType::TypeFound(const GADict& opi) {
    if (!opi.IsValid()) return 0;
    // One bit for each version, so a dictionary with both gives 1 | 2 = 3.
    return (GOVOPIHasVersion(opi, "1.3") ? 1 : 0) | (GOVOPIHasVersion(opi, "2.0") ? 2 : 0);
}

bool GOVCheckOPIType::Breaks(int32_t required, int32_t found) {
    // The match is exact: with 1 required, a dictionary holding both versions gives 3 and breaks
    // the rule, and so does one with neither, which gives 0.
    if (required >= 0 && required <= 2) return found != required;
    // Here 3 means at least one version, so a found 1, 2 or 3 passes and only 0 breaks.
    if (required == 3) return found == 0;
    return false;
}

GOVisitorBase* GOVCheckOPIType::Clone() const {
    GOVCheckOPIType* clone = new GOVCheckOPIType(*this);
    clone->PublishParameters();
    return clone;
}

void GOVCheckOPIType::GetName(GString& out) const { GStringTable::GetString(kGOVCheckOPIName, out); }
void GOVCheckOPIType::GetDescription(GString& out) const { GStringTable::GetString(kGOVCheckOPIName, out); }

void GOVCheckOPIType::SaveParameters(GOValueDict& stored) { stored.PutLong(1, fOPIType); }

void GOVCheckOPIType::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::TakeLong(stored, 1, fOPIType);
    UpdateParameters();
}

void GOVCheckOPIType::PublishParameters() { SetParameter(GBuffer("OPIType"), GValue(fOPIType)); }
void GOVCheckOPIType::UpdateParameters() { ReplaceParameter(GBuffer("OPIType"), GValue(fOPIType)); }
void GOVCheckOPIType::ApplyParameters() { GOVDocumentSupport::ReadParameter(*this, "OPIType", fOPIType); }

void GOVCheckOPIType::SetUpMessages() {
    if (fOPIType == 0) {
        SetMessage(kGOVCheckOPIUsed);
        return;
    }
    SetMessage(kGOVCheckOPINot);
    // The type code is the offset into the named values: type 2 gives 4300518 + 2 = 4300520. A
    // code outside 1 to 3 has no name, so no value is set.
    if (fOPIType >= 1 && fOPIType <= 3) SetRecordValue(GBuffer("ReferenceOPIType"), kGOVOPITypeNamed + fOPIType);
}

bool GOVCheckOPIType::WriteRecordReport(XAReportRecordCursor& record) {
    if (fOPIType == 0) return GOVDocumentSupport::WriteCheckObjectLine(record, kGOVCheckOPIUsed);
    // The line's text with the required type's name in place of %1.
    const int32_t name = fOPIType >= 1 && fOPIType <= 3 ? kGOVOPITypeText + fOPIType : 0;
    // For a type without a name an empty string fills the place.
    return GOVDocumentSupport::WriteCheckObjectLine(
        record, GOVDocumentSupport::FormatText(kGOVCheckOPINotLine, name ? GStringTable::GetString(name) : GString()));
}

void GOVCheckOPIType::LogXObject(GOXObject* object) {
    const GADict opi = GOVSelectObjectsWithOPI::ApplyingOPIDict(object);
    // The validity test must come first: TypeFound gives 0 for an invalid dictionary, and with
    // type 1 required Breaks(1, 0) is true, so an object without OPI would be reported.
    if (!opi.IsValid() || !Breaks(fOPIType, TypeFound(opi))) return;
    LogHit();
    SetFailed();
}

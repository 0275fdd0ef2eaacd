/*
 * Checks and repairs what identifies and describes a document: its file identifiers, XMP media
 * management values, agreement of metadata, trapped state and deprecated XMP attributes. Fixes
 * work in ChangeDocument, log a hit and return 3 after a change; checks work in LogDocument, log a
 * hit and mark themselves failed. Classes with settings keep them in fields and mirror them as
 * named parameters: loading updates the parameters from the fields, and ApplyParameters goes the
 * other way. The constructors and every clone publish the parameters.
 */
#include "GOVDocumentIdentity.h"

#include <cctype>
#include <cstring>
#include <string>

#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GAVCheckDeprecatedXMPAttr.h"
#include "GADoc.h"
#include "GAName.h"
#include "GASaveStamp.h"
#include "GAStream.h"
#include "GException.h"
#include "MD5.h"
#include "GName.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVRegistry.h"
#include "GOXMPMetadata.h"
#include "GStringTable.h"
#include "GUUIDGenerator.h"
#include "XAReportRecordCursor.h"

namespace {

// The XMP media management namespace. Namespaces are compared as text, so the closing slash
// belongs to it.
const char kGOVIdentityMediaManagement[] = "http://ns.adobe.com/xap/1.0/mm/";

// The text id of a trapped state's quoted word in messages, 0 for none.
int32_t GOVIdentityTrappedWord(int32_t state) {
    // The ids do not follow the order of the states, so they cannot be computed as a base plus the
    // state.
    switch (state) {
        case 1: return 4309454;
        case 2: return 4309452;
        case 3: return 4309453;
        default: return 0;
    }
}

// The copy is published again so that its parameters hold the clone's own field values. The caller
// receives a new object as a bare pointer and has to see to its lifetime.
template <class T>
GOVisitorBase* GOVIdentityClone(const T& visitor) {
    T* clone = new T(visitor);
    clone->PublishParameters();
    return clone;
}

}  // namespace

// --- file identifiers

GOVChangeDocumentID::GOVChangeDocumentID() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x120000u);
}
void GOVChangeDocumentID::Register() { GOVRegistry::RegisterPrototype(new GOVChangeDocumentID()); }
GOVisitorBase* GOVChangeDocumentID::Clone() const { return GOVIdentityClone(*this); }
void GOVChangeDocumentID::GetName(GString& out) const { GStringTable::GetString(433185, out); }
void GOVChangeDocumentID::SetUpMessages() { SetMessage(4309945); }

int32_t GOVChangeDocumentID::ChangeDocument(GODocument* document) {
    if (!document) return 0;
    GBuffer first, second;
    document->GetDocumentID(first, second);
    // Both parts must be present; a first part without a second still leads to a renewal. A
    // request already made counts as done, so a second run on the same document returns 0 and logs
    // nothing.
    if ((first.Length() > 0 && second.Length() > 0) || document->IsIDRenewalRequested()) return 0;
    document->SetIDRenewalRequested(true);
    // The request is noted on the GODocument, while the modified state belongs to the document
    // below it and has to be set separately.
    document->GetGADoc().SetModified(true);
    LogHit();
    return 3;
}

GOVCheckDocumentID::GOVCheckDocumentID() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x120000u);
}
void GOVCheckDocumentID::Register() { GOVRegistry::RegisterPrototype(new GOVCheckDocumentID()); }
GOVisitorBase* GOVCheckDocumentID::Clone() const { return GOVIdentityClone(*this); }
void GOVCheckDocumentID::GetName(GString& out) const { GStringTable::GetString(433100, out); }
void GOVCheckDocumentID::SetUpMessages() { SetMessage(4309950); }

void GOVCheckDocumentID::LogDocument(GODocument* document) {
    // After GOVChangeDocumentID has run, the identifiers may still read empty. The request is
    // therefore accepted in their place, or the check would report a problem that is already taken
    // care of.
    if (!document || document->IsIDRenewalRequested()) return;
    GBuffer first, second;
    document->GetDocumentID(first, second);
    if (first.Length() > 0 && second.Length() > 0) return;
    LogHit();
    SetFailed();
}

// --- XMP file identifiers

GOVChangeXMPFileIdentifiers::GOVChangeXMPFileIdentifiers() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x20000u);
}
void GOVChangeXMPFileIdentifiers::Register() { GOVRegistry::RegisterPrototype(new GOVChangeXMPFileIdentifiers()); }
GOVisitorBase* GOVChangeXMPFileIdentifiers::Clone() const { return GOVIdentityClone(*this); }
void GOVChangeXMPFileIdentifiers::GetName(GString& out) const { GStringTable::GetString(433305, out); }
void GOVChangeXMPFileIdentifiers::SetUpMessages() { SetMessage(4310375); }

// Expects 32 hex digits without hyphens: 0123456789abcdef0123456789abcdef becomes
// uuid:01234567-89ab-cdef-0123-456789abcdef. The groups start at 0, 8, 12, 16 and 20; with fewer
// than 20 digits a start lies past the end and substr throws std::out_of_range.
GBuffer GOVChangeXMPFileIdentifiers::FormatUUID(const GBuffer& digits) {
    const std::string hex(reinterpret_cast<const char*>(digits.Data()), static_cast<size_t>(digits.Length()));
    std::string out = "uuid:";
    static const size_t kGroups[] = {8, 4, 4, 4, 12};
    size_t at = 0;
    for (size_t i = 0; i < 5; ++i) {
        if (i > 0) out += '-';
        out += hex.substr(at, kGroups[i]);
        at += kGroups[i];
    }
    return GBuffer(out.c_str());
}

int32_t GOVChangeXMPFileIdentifiers::ChangeDocument(GODocument* document) {
    if (!document) return 0;
    GOXMPMetadata* metadata = document->GetXMP(true);
    if (!metadata) return 0;
    const GBuffer ns(kGOVIdentityMediaManagement);
    // Ties the namespace to its usual prefix before any property in it is read or written.
    GOXMPMetadata::RegisterNamespace(ns, GBuffer("xmpMM"));
    GBuffer digits;
    int64_t epoch = 0;
    if (GASaveStampEpoch(epoch)) {
        // A reproducible run: the identifier derives from the document's
        // file identifiers, its page count, the identifier it replaces (so
        // that every run still gives a new one) and the run's moment.
        GBuffer first, second, replaced;
        document->GetDocumentID(first, second);
        metadata->GetValue(ns, GBuffer("DocumentID"), replaced);
        // The colons keep the numbers apart: 12 pages at epoch 1700000000 give ":12:1700000000",
        // which no other pair of page count and epoch produces.
        const std::string rest = ":" + std::to_string(document->GetPageCount()) + ":" + std::to_string(epoch);
        GBuffer seed(first);
        seed.Append(second);
        seed.Append(replaced);
        seed.Append(rest.c_str());
        // MD5 serves here to turn a seed of any length into 32 hex digits, the length FormatUUID
        // needs. The same seed gives the same identifier, which makes the run reproducible.
        MD5HexDigest(seed, digits);
    } else {
        // Created on the first run that has no fixed epoch and then shared by all later calls,
        // whatever the visitor or document.
        static GUUIDGenerator generator;
        generator.GenerateText(digits);
    }
    // The old DocumentID must have been read into the seed before this line overwrites it. The
    // version and rendition are reset along with it, as they describe the document under its new
    // identifier.
    metadata->SetValue(ns, GBuffer("DocumentID"), FormatUUID(digits));
    metadata->SetValue(ns, GBuffer("VersionID"), GBuffer("0"));
    metadata->SetValue(ns, GBuffer("RenditionClass"), GBuffer("Default"));
    // The three values are set on the metadata object first and stored in the document with one
    // call; without it they would stay in that object.
    document->StoreXMP();
    LogHit();
    return 3;
}

// --- metadata agreement

GOVChangeMetadataConsistent::GOVChangeMetadataConsistent(bool allowMultipleAuthors)
    : fAllowMultipleAuthors(allowMultipleAuthors) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
}
void GOVChangeMetadataConsistent::Register() { GOVRegistry::RegisterPrototype(new GOVChangeMetadataConsistent(true)); }
GOVisitorBase* GOVChangeMetadataConsistent::Clone() const { return GOVIdentityClone(*this); }
void GOVChangeMetadataConsistent::GetName(GString& out) const { GStringTable::GetString(494450, out); }

void GOVChangeMetadataConsistent::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fAllowMultipleAuthors);
    // With the setting on, version 1 is stored too, and LoadParameters answers versions up to 1
    // with true without reading the key.
    if (fAllowMultipleAuthors) GOVDocumentSupport::StoreVersion(stored, 1);
}

void GOVChangeMetadataConsistent::LoadParameters(const GOValueDict& stored) {
    const int32_t version = GetStoredVersion(stored);
    fAuthorsMissing = false;
    if (version > 1) {
        bool allow = true;
        // From version 2 on the setting must be present. If it cannot be read, the field falls
        // back to true but the action is held back: IsReady refuses it and ChangeDocument does
        // nothing.
        fAuthorsMissing = !GOVDocumentSupport::LoadBool(stored, 1, allow);
        fAllowMultipleAuthors = fAuthorsMissing || allow;
    } else {
        fAllowMultipleAuthors = true;
    }
    UpdateParameters();
}

bool GOVChangeMetadataConsistent::IsReady(GString& message) {
    if (!fAuthorsMissing) return true;
    GStringTable::GetString(14710, message);
    return false;
}

void GOVChangeMetadataConsistent::PublishParameters() {
    SetParameter(GBuffer("AllowMultipleAuthors"), GValue(fAllowMultipleAuthors));
}
void GOVChangeMetadataConsistent::UpdateParameters() {
    ReplaceParameter(GBuffer("AllowMultipleAuthors"), GValue(fAllowMultipleAuthors));
}
void GOVChangeMetadataConsistent::ApplyParameters() {
    const GValue* value = FindParameter(GBuffer("AllowMultipleAuthors"));
    // A missing parameter or one of another type leaves both the setting and the missing mark as
    // they are. A proper value clears the mark and makes the action ready again.
    if (!value || value->GetType() != GValueTypeOf<bool>::kType) return;
    value->GetValue(fAllowMultipleAuthors);
    fAuthorsMissing = false;
}
void GOVChangeMetadataConsistent::SetUpMessages() { SetMessage(4310165); }

int32_t GOVChangeMetadataConsistent::ChangeDocument(GODocument* document) {
    // The order matters: MakeMetadataConsistent does the actual change, so it may be reached only
    // after the other tests pass. Its false result means there is nothing to report.
    if (fAuthorsMissing || !document || !document->MakeMetadataConsistent(fAllowMultipleAuthors)) return 0;
    LogHit();
    return 3;
}

// --- trapped state

GOVChangeTrappedFlag::GOVChangeTrappedFlag(bool onlyIfUnknown, int32_t trapped)
    : fOnlyIfUnknown(onlyIfUnknown), fTrapped(trapped) {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0xe3fe0000u);
}
void GOVChangeTrappedFlag::Register() { GOVRegistry::RegisterPrototype(new GOVChangeTrappedFlag(true, 1)); }
GOVisitorBase* GOVChangeTrappedFlag::Clone() const { return GOVIdentityClone(*this); }
void GOVChangeTrappedFlag::GetName(GString& out) const { GStringTable::GetString(471380, out); }

void GOVChangeTrappedFlag::GetDescription(GString& out) const {
    GStringTable::GetString(471381, out);
    // The state selects the text by offset, for example 471386 for state 2. The Writable() test
    // keeps a refused state from picking an unrelated text.
    if (Writable()) out.Append(GStringTable::GetString(471384 + fTrapped));
}

bool GOVChangeTrappedFlag::IsReady(GString& message) {
    if (Writable()) return true;
    GStringTable::GetString(14710, message);
    return false;
}

void GOVChangeTrappedFlag::SaveParameters(GOValueDict& stored) {
    stored.PutBool(1, fOnlyIfUnknown);
    stored.PutLong(2, fTrapped);
}

void GOVChangeTrappedFlag::LoadParameters(const GOValueDict& stored) {
    GOVDocumentSupport::LoadBool(stored, 1, fOnlyIfUnknown);
    GOVDocumentSupport::LoadLong(stored, 2, fTrapped);
    UpdateParameters();
}

void GOVChangeTrappedFlag::PublishParameters() {
    SetParameter(GBuffer("OnlyIfUnknown"), GValue(fOnlyIfUnknown));
    SetParameter(GBuffer("TrappedFlag"), GValue(fTrapped));
}
void GOVChangeTrappedFlag::UpdateParameters() {
    ReplaceParameter(GBuffer("OnlyIfUnknown"), GValue(fOnlyIfUnknown));
    ReplaceParameter(GBuffer("TrappedFlag"), GValue(fTrapped));
}
void GOVChangeTrappedFlag::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, "OnlyIfUnknown", fOnlyIfUnknown);
    GOVDocumentSupport::ReadParameter(*this, "TrappedFlag", fTrapped);
}

void GOVChangeTrappedFlag::SetUpMessages() {
    SetMessage(4309003);
    // A state outside 1 to 3 has no word, and the record then goes without the required value.
    if (const int32_t word = GOVIdentityTrappedWord(fTrapped)) SetRecordValue(GBuffer("RequiredTrappedFlag"), word);
}

bool GOVChangeTrappedFlag::WriteRecordReport(XAReportRecordCursor& record) {
    int32_t state = 0;
    record.GetLong(GOVDocumentSupport::kFieldValue1, state);
    // State 0, set beforehand for a record without the value, and unknown states get no text; the
    // line is still written, but empty.
    const int32_t text = state == 1 ? 309005 : state == 2 ? 309003 : state == 3 ? 309004 : 0;
    GOVDocumentSupport::WriteLine(GOVDocumentSupport::kWordFixed,
                                  text ? GOVDocumentSupport::FormatText(text) : GString());
    return true;
}

int32_t GOVChangeTrappedFlag::ChangeDocument(GODocument* document) {
    // Refused settings write nothing.
    if (!document || !Writable()) return 0;
    const int32_t presented = document->GetTrapped();
    const int32_t xmp = document->GetTrappedFromXMP();
    const int32_t info = document->GetTrappedFromInfo();
    // Both sources must already hold the wanted state. With state 2 wanted, XMP at 2 and Info at
    // 1, the fix goes on, although one source agrees.
    if (xmp == fTrapped && info == fTrapped) return 0;
    // State 1 counts as unknown. The test looks at the presented state, not at the two sources, so
    // a document presenting 2 or 3 is left alone in this mode even if XMP and Info differ.
    if (fOnlyIfUnknown && presented != 1) return 0;
    document->SetTrapped(fTrapped);
    LogHit();
    return 3;
}

// --- deprecated XMP attributes

GOVCheckDeprecatedXMPAttr::GOVCheckDeprecatedXMPAttr() {
    GetStrategy().AddTypes(GOTypeSet(2));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(0x20000u);
}
void GOVCheckDeprecatedXMPAttr::Register() { GOVRegistry::RegisterPrototype(new GOVCheckDeprecatedXMPAttr()); }
GOVisitorBase* GOVCheckDeprecatedXMPAttr::Clone() const { return GOVIdentityClone(*this); }
void GOVCheckDeprecatedXMPAttr::GetName(GString& out) const { GStringTable::GetString(494455, out); }
void GOVCheckDeprecatedXMPAttr::SetUpMessages() { SetMessage(4310180); }

void GOVCheckDeprecatedXMPAttr::LogDocument(GODocument* document) {
    if (!document) return;
    GADict catalog;
    document->GetGADoc().GetCatalog(catalog);
    GAVCheckDeprecatedXMPAttr walker;
    GADeepProcessingStrategy strategy;
    // One walk from the catalog through the objects below it; the walker adds up the occurrences,
    // so its count is valid only after this call.
    catalog.Accept(walker, strategy);
    if (walker.GetCount() < 1) return;
    // One hit carries the total as a number, so three occurrences give a single record with 3, not
    // three records.
    LogHitWithNumber(GBuffer("Occurrences"), walker.GetCount());
    SetFailed();
}

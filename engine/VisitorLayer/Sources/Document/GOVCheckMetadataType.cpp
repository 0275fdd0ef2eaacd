/*
 * Compares the document's XMP properties with the types their schemas ask for, using one search
 * for both a check and a selection. FindInvalidTypes calls back for each mismatch: the check logs
 * a hit and answers true to go on, while the selection notes the mismatch and answers false to
 * stop at the first. The check draws a new fHitNumber before each hit, because MakeObjectID builds
 * the ID from it.
 */
#include "GOVCheckMetadataType.h"

#include <memory>

#include "GAutoPtr.h"
#include "GInstanceNumber.h"
#include "GODocument.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GOXMPMetadata.h"
#include "GString.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"
#include "GotXMPTypeRegistry.h"
#include "PDFAExtensionSchemaValidator.h"
#include "GrUniqueObjectID.h"

void GOVCheckMetadataType::FindInvalidTypes(
    GODocument* document, const std::function<bool(const GBuffer& property, const GBuffer& type)>& found,
    int32_t standardKind) {
    GOXMPMetadata* shared = document ? document->GetXMP(false) : nullptr;
    // The shared metadata only shows whether there is parsed XMP at all. The search then runs on
    // an instance of its own, loaded in the kAsWritten mode and freed on return.
    if (!shared || !shared->IsParsed()) return;
    std::unique_ptr<GOXMPMetadata> xmp(new GOXMPMetadata(GOXMPMetadata::kAsWritten));
    xmp->Load(document->GetGADoc());
    if (!xmp->IsParsed()) return;
    GotXMPTypeRegistry types(true, standardKind);
    // Only kinds 6 and 7 add the schemas that the packet itself describes. They have to be loaded
    // before the loop, which judges by the registry as it stands.
    if (standardKind == 6 || standardKind == 7) {
        // Malformed descriptions are the schema check's to report.
        int32_t problems = 0;
        const PDFAExtensionSchemaValidator extensions(*xmp, problems);
        types.LoadExtensionSchemas(extensions.GetSchemas());
    }
    std::unique_ptr<GOXMPPropertyIterator> it(xmp->BeginProperties(true));
    for (; it && !it->AtEnd(); it->Next()) {
        const GOXMPPropertyIterator::Item* item = it->GetItem();
        if (!item || item->path.IsEmpty()) continue;
        // A result of 0 is the mismatch; any other result passes the property over.
        if (types.CheckProperty(*xmp, item->ns, item->path) != 0) continue;
        GBuffer prefix;
        GOXMPMetadata::GetNamespacePrefix(item->ns, prefix);
        // Adds the colon only where the prefix lacks it, so both "dc" and "dc:" lead to
        // "dc:title". With an empty prefix the bare path is reported.
        if (!prefix.IsEmpty() && prefix[prefix.Length() - 1] != ':') prefix.Append(GBuffer(":"));
        GBuffer property = prefix;
        property.Append(item->path);
        if (!found(property, types.GetTypeName(item->ns, item->path))) return;
    }
}

GOVCheckMetadataType::GOVCheckMetadataType(int32_t standardKind) : fStandardKind(standardKind) {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x20000u);
}

void GOVCheckMetadataType::Register() { GOVRegistry::RegisterPrototype(new GOVCheckMetadataType()); }

void GOVCheckMetadataType::GetName(GString& out) const { GStringTable::GetString(473660, out); }

void GOVCheckMetadataType::MakeObjectID(GAutoPtr<GrObjectID>& out) {
    GAutoPtr<GrObjectID> inner;
    GOVDefaultCheck::MakeObjectID(inner);
    out = GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, inner.Release(), fHitNumber));
}

void GOVCheckMetadataType::LogDocument(GODocument* document) {
    FindInvalidTypes(document, [this](const GBuffer& property, const GBuffer& type) {
        fHitNumber = GNextSerialNumber();
        // Set before the hit is logged, so that the property name is in the record when the
        // required type joins it.
        SetRecordText(GBuffer("MetadataProperty"), GString(property, GUTF8Encoding::Instance()));
        LogHitWithText(GBuffer("RequiredType"), GString(type, GUTF8Encoding::Instance()));
        SetFailed();
        return true;
    }, fStandardKind);
}

GOVSelectInvalidMetadataType::GOVSelectInvalidMetadataType() {
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x100000u);
}

void GOVSelectInvalidMetadataType::Register() { GOVRegistry::RegisterPrototype(new GOVSelectInvalidMetadataType()); }

void GOVSelectInvalidMetadataType::GetName(GString& out) const { GStringTable::GetString(473665, out); }

bool GOVSelectInvalidMetadataType::SelectDocument(GODocument* document) {
    bool invalid = false;
    // No standard kind is passed, so the selection judges with the default of 0 and without the
    // packet's own schemas.
    GOVCheckMetadataType::FindInvalidTypes(document, [&invalid](const GBuffer&, const GBuffer&) {
        invalid = true;
        return false;
    });
    return invalid;
}

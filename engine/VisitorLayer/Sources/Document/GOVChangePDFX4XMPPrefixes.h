#pragma once
// Fix that rewrites the document's XMP metadata so that the schemas PDF/X-4
// relies on use their standard prefixes (identity 4412): Dublin Core "dc",
// the Adobe PDF schema "pdf", XMP basic "xmp", XMP media management "xmpMM"
// and PDF/X identification "pdfxid". A document with XMP metadata is
// recorded whether or not a prefix differed.
#include <cstdint>

#include "GOVChange.h"
#include "GOXMPMetadata.h"

class GOVChangePDFX4XMPPrefixes : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 4412;
    GOVChangePDFX4XMPPrefixes();
    // Builds the prefix table, then registers the prototype.
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVChangePDFX4XMPPrefixes(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    int32_t ChangeDocument(GODocument* document) override;

    // The namespaces and the prefixes they must use.
    static const GOXMPMetadata::NamespaceList& GetPrefixTable();
};

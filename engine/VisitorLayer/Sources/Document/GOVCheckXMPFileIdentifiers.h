#pragma once
// Check that reports a document without XMP metadata, or each of the file
// identifiers xmpMM:VersionID, xmpMM:DocumentID and xmpMM:RenditionClass
// that its metadata lacks (identity 4386); each hit is an object of its
// own.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GrRecordConfiguration;

class GOVCheckXMPFileIdentifiers : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4386;
    static constexpr int32_t kIdentifierCount = 3;

    GOVCheckXMPFileIdentifiers();
    GOVCheckXMPFileIdentifiers(const GOVCheckXMPFileIdentifiers& other);

    static void Register();
    // The identifier's property name, in the order tested.
    static const char* IdentifierName(int32_t index);
    // Reads the document's metadata: false when it has none; else whether
    // each identifier exists (a toolkit error counts as missing).
    static bool ReadIdentifiers(GODocument& document, bool present[kIdentifierCount]);

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void MakeObjectID(GAutoPtr<GrObjectID>& out) override;

    void LogDocument(GODocument* document) override;

    GrRecordConfiguration* GetMissingIdentifierConfiguration() const { return fMissingIdentifier; }
    GrRecordConfiguration* GetMissingMetadataConfiguration() const { return fMissingMetadata; }

private:
    GrRecordConfiguration* fMissingIdentifier = nullptr;
    GrRecordConfiguration* fMissingMetadata = nullptr;
    int32_t fHitNumber = 0;
};

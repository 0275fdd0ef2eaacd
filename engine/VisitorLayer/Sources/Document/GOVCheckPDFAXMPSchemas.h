#pragma once
// Check that reports, once at the end of a document, how many XMP schema
// descriptions of the metadata streams reachable from the catalog are wrong
// or missing for PDF/A (identity 4613). The parameter "Version" is the
// standard code: 6 PDF/A-1, 7 PDF/A-2.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GODocument;

class GOVCheckPDFAXMPSchemas : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4613;

    explicit GOVCheckPDFAXMPSchemas(int32_t versionCode = 6);
    GOVCheckPDFAXMPSchemas(const GOVCheckPDFAXMPSchemas& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    void LogDocument(GODocument* document) override;
    void LogDocumentEnd() override;

    int32_t GetVersionCode() const { return fVersionCode; }

private:
    int32_t fVersionCode;
    // The document whose end is awaited.
    GODocument* fDocument = nullptr;
};

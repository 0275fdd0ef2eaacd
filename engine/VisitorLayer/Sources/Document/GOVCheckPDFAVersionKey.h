#pragma once
// Check that reports a document whose XMP PDF/A identification (part and
// conformance) is not the one of the PDF/A level (identity 4750). The
// parameter "Version" is the level: 0 PDF/A-1a, 1 PDF/A-1b, 2 PDF/A-2a,
// 3 PDF/A-2b, 4 PDF/A-2u; any other level is never met.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GODocument;

class GOVCheckPDFAVersionKey : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4750;

    explicit GOVCheckPDFAVersionKey(int32_t level = 1);
    GOVCheckPDFAVersionKey(const GOVCheckPDFAVersionKey& other);

    static void Register();
    // Whether the identification of the document's XMP metadata is exactly
    // the level's.
    static bool ConformanceIs(GODocument& document, int32_t level);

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

    int32_t GetPDFALevel() const { return fLevel; }

private:
    int32_t fLevel;
};

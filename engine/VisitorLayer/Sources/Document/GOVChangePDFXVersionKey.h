#pragma once
// Fix that writes the PDF/X version (and, for PDF/X-1a:2001, conformance)
// keys, or, when linked to the checks of a PDF/X category, removes them at
// the end of a document that one of them failed (identity 3168). A code
// outside the table would write an empty version, and stored settings
// without the code would stamp PDF/X-1a on every document: such a fix is
// refused (IsReady) and changes nothing, neither writing nor removing.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVChange.h"

class GrRecordConfiguration;

class GOVChangePDFXVersionKey : public GOVDefaultChange, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3168;

    explicit GOVChangePDFXVersionKey(int32_t version = 0);
    GOVChangePDFXVersionKey(const GOVChangePDFXVersionKey& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 2; }
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    int32_t ChangeDocument(GODocument* document) override;
    int32_t ChangeEndDocument(GODocument* document) override;

    int32_t GetVersionCode() const { return fVersion; }
    GrRecordConfiguration* GetChangedConfiguration() const { return fChanged; }
    GrRecordConfiguration* GetRemovedConfiguration() const { return fRemoved; }

private:
    bool Usable() const { return !fCodeMissing && GOPDFXSupport::GetPDFXVersionText(fVersion) != nullptr; }

    int32_t fVersion;
    bool fCodeMissing = false;
    GrRecordConfiguration* fChanged = nullptr;
    GrRecordConfiguration* fRemoved = nullptr;
};

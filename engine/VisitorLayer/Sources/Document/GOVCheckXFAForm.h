#pragma once
// Check that reports a document carrying an XFA form (the catalog's
// AcroForm dictionary has XFA as a stream or an array) and, with
// LogNeedsRendering, one whose catalog has a NeedsRendering entry
// (identity 4394). It reports at level 3 from construction on.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GrRecordConfiguration;

class GOVCheckXFAForm : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4394;

    explicit GOVCheckXFAForm(bool logNeedsRendering);
    GOVCheckXFAForm(const GOVCheckXFAForm& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 2; }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;

    void LogDocument(GODocument* document) override;

    bool GetLogNeedsRendering() const { return fLogNeedsRendering; }
    GrRecordConfiguration* GetXFAConfiguration() const { return fXFA; }
    GrRecordConfiguration* GetNeedsRenderingConfiguration() const { return fNeedsRendering; }

private:
    bool fLogNeedsRendering;
    GrRecordConfiguration* fXFA = nullptr;
    GrRecordConfiguration* fNeedsRendering = nullptr;
};

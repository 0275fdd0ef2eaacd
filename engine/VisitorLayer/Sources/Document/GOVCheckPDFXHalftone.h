#pragma once
// Check that reports the content elements whose graphics state sets a
// halftone PDF/X does not accept (identity 4313), or with mode 2 one that
// PDF/A-2 does not accept; every hit marks the PDF/X category failed. Its
// selection finds them and keeps the mode.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckPDFXHalftone : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4313;

    explicit GOVCheckPDFXHalftone(int32_t mode = 1);
    GOVCheckPDFXHalftone(const GOVCheckPDFXHalftone& other);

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

    // The document itself is no hit.
    void LogDocument(GODocument*) override {}
    void LogElement(GOElement* object) override;
};

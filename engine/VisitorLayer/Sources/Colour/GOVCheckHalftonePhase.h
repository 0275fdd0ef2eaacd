#pragma once
// Reports halftone phases (identity 3162): the elements its
// GOVSelectHalftonePhase picks and, for every element, the document whose
// page tree reaches an ExtGState with "HTP". Each hit marks the shared
// compliance flag failed. The check has no settings of its own: its
// parameter ("Purpose") and stored value (key 1) are its selection's.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVSelectHalftonePhase;

class GOVCheckHalftonePhase : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3162;

    GOVCheckHalftonePhase();
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;

    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void SetParameter(const GBuffer& name, const GValue& value) override;
    GValue* FindParameter(const GBuffer& name) override;
    void ReplaceParameter(const GBuffer& name, const GValue& value) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogElement(GOElement* object) override;
    void LogDocumentEnd() override;
    void LogDocument(GODocument*) override {}

    GOVSelectHalftonePhase* GetPhaseSelection() const;

private:
    void Hit();
};

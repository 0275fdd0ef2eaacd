#pragma once
// Reports the transparent objects that its GOVSelectTransparency selects
// (identity 3004): every such element, annotation and page is a hit, and
// every hit marks the shared compliance flag failed. The check has no
// settings of its own: its parameters, stored values and validation are its
// selection's.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVSelectTransparency;

class GOVCheckTransparency : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3004;

    GOVCheckTransparency(int32_t checkFill = 0, int32_t checkStroke = 0, int32_t checkSpot = 0);
    GOVCheckTransparency(const GOVCheckTransparency& other) = default;
    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    bool IsReady(GString& message) override;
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
    void LogAnnotation(GOAnnotation* object) override;
    void LogPage(GOPage* object) override;
    // The document is no transparent object.
    void LogDocument(GODocument*) override {}

    GOVSelectTransparency* GetTransparencySelection() const;

private:
    void Hit();
};

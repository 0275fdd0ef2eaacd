#pragma once
// Check of trap network annotations for PDF/X (identity 3170). A TrapNet
// annotation passes in a document whose Trapped value is True, without
// font fauxing, and with an appearance whose PCM names the expected process
// colour model: DeviceCMYK, or with "CheckPDFX3" the model of the PDF/X
// output intent (a missing or unrecognised intent is reported instead).
// Every report marks the PDF/X category failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOAnnotation;
class GrRecordConfiguration;

class GOVCheckPDFXTrapnet : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3170;
    // The configurations: failing, failing under the PDF/X-3 rules, output
    // intent unrecognised, output intent missing.
    enum Slot : int32_t { kFails = 0, kFailsX3 = 1, kUnrecognized = 2, kMissing = 3, kSlotCount = 4 };

    // A standard code: "CheckPDFX3" is on for PDF/X-3:2002, PDF/X-3:2003,
    // PDF/X-4 and PDF/X-4p (1, 3, 4, 5).
    explicit GOVCheckPDFXTrapnet(int32_t versionCode);
    GOVCheckPDFXTrapnet(const GOVCheckPDFXTrapnet& other);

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
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    // The document itself is no hit.
    void LogDocument(GODocument*) override {}
    void LogAnnotation(GOAnnotation* object) override;

    // The code the builders passed (for the run-table dump).
    int32_t GetVersionCode() const { return fVersionCode; }
    bool GetCheckPDFX3() const { return fCheckPDFX3; }
    // Which configuration an annotation is reported under, -1 when it
    // passes or is no trap network.
    int32_t Judge(GOAnnotation& annotation) const;
    GrRecordConfiguration* GetConfiguration(int32_t slot) const { return fConfigurations[slot]; }
    using GOVDefaultCheck::GetConfiguration;

private:
    int32_t fVersionCode;
    bool fCheckPDFX3;
    GrRecordConfiguration* fConfigurations[kSlotCount] = {};
};

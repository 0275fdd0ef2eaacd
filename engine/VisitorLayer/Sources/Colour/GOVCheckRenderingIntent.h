#pragma once
// Reports the elements of the purpose (see GOVSelectByRenderingIntent) that
// break its rule on the rendering intent: 6969 the name must be used, 6970 it
// must not, 6971 some intent must be, 6972 none may be, 6973 only standard
// intents (or none) may be, 6974 a non-standard one must be. Its selection
// is a GOVSelectByRenderingIntent of the opposite operator, made again
// whenever the settings change. Every hit marks the shared compliance flag
// failed.
#include <cstdint>
#include <string>

#include "GBuffer.h"
#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GString;
class GOVSelectByRenderingIntent;

class GOVCheckRenderingIntent : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 1154;

    GOVCheckRenderingIntent(int32_t purpose, const GString& renderingIntent, int32_t comparison);
    GOVCheckRenderingIntent(const GOVCheckRenderingIntent& other);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return 3; }

    // Key 1 the operator, 2 the intent's code (696 to 699, -1 for any other
    // name and for none), 3 the purpose; version 2 for the operators up to
    // 6972.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;

    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogElement(GOElement* object) override;
    void LogDocument(GODocument*) override {}

    // The report word of an intent: the four standard ones, "none" for the
    // empty name, "unknown" for any other.
    static int32_t WordOfIntent(const GBuffer& intent);
    // The operator the check's selection takes for its own, 0 for none.
    static int32_t OppositeOperator(int32_t comparison);

    int32_t GetPurpose() const { return fPurpose; }
    int32_t GetOperator() const { return fOperator; }
    const GBuffer& GetRenderingIntent() const { return fRenderingIntent; }
    const GOVSelectByRenderingIntent* GetIntentSelection() const;
    // (purpose, "intent", operator).
    std::string DescribeArguments() const;

private:
    void BuildSelection();

    int32_t fPurpose;
    int32_t fOperator;
    GBuffer fRenderingIntent;
};

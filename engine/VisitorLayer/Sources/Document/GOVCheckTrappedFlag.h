#pragma once
// Check that reports the document whose Trapped value (1 Unknown, 2 True,
// 3 False) is the code given (identity 3125). ReadFrom: 0 the current
// value, 1 the XMP metadata, 2 the Info dictionary, 3 both (two codes that
// differ are reported as inconsistent), 4 either.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GrRecordConfiguration;

class GOVCheckTrappedFlag : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3125;

    GOVCheckTrappedFlag(int32_t trappedFlag, int32_t readFrom);
    GOVCheckTrappedFlag(const GOVCheckTrappedFlag& other);

    static void Register();
    // The code read from one location: 0 the current value, 1 XMP, 2 Info.
    static int32_t ReadCode(GODocument& document, int32_t location);

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogDocument(GODocument* document) override;

    int32_t GetTrappedCode() const { return fTrappedFlag; }
    int32_t GetReadFrom() const { return fReadFrom; }
    GrRecordConfiguration* GetMainConfiguration() const { return fMain; }
    GrRecordConfiguration* GetInconsistencyConfiguration() const { return fInconsistent; }

private:
    void Hit(GrRecordConfiguration* configuration);

    int32_t fTrappedFlag;
    int32_t fReadFrom;
    GrRecordConfiguration* fMain = nullptr;
    GrRecordConfiguration* fInconsistent = nullptr;
};

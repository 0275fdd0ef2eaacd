#pragma once
// Fix that applies (Purpose 111) or removes (112) the ASCII encoding of the
// file's streams, through the stream optimiser (identity 3137). A stored
// fix without its purpose would run the optimiser with ASCII output on
// every document: it is refused (IsReady) and changes nothing.
#include <cstdint>

#include "GOVChange.h"

class GOVChangeDocumentEncoding : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3137;
    static constexpr int32_t kApplyASCII = 111;
    static constexpr int32_t kRemoveASCII = 112;

    explicit GOVChangeDocumentEncoding(int32_t purpose = kRemoveASCII);
    GOVChangeDocumentEncoding(const GOVChangeDocumentEncoding& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeEndDocument(GODocument* document) override;

    int32_t GetPurpose() const { return fPurpose; }

private:
    int32_t fPurpose;
    bool fPurposeMissing = false;
};

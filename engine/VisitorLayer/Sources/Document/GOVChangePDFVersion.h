#pragma once
// Fix that sets the version number of the document's file header
// (identity 3207). A stored fix without its keys loads version 0.0, which
// no header may carry: such a fix is refused (IsReady) and changes nothing.
#include <cstdint>

#include "GOVChange.h"

class GOVChangePDFVersion : public GOVDefaultChange {
public:
    static constexpr int32_t kIdentity = 3207;

    explicit GOVChangePDFVersion(int32_t major = 1, int32_t minor = 3);
    GOVChangePDFVersion(const GOVChangePDFVersion& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    int32_t GetVersion() const override { return 3; }
    void GetName(GString& out) const override;
    bool IsReady(GString& message) override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    int32_t ChangeDocument(GODocument* document) override;

    int32_t GetMajor() const { return fMajor; }
    int32_t GetMinor() const { return fMinor; }

private:
    bool HasWritableVersion() const { return fMajor >= 1 && fMinor >= 0; }

    int32_t fMajor;
    int32_t fMinor;
};

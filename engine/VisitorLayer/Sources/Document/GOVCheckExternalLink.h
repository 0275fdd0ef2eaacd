#pragma once
// Check of link annotations that lead out of the document (identity 3182):
// "Types" are the kinds reported, 1 GoToR, 2 Launch, 4 URI. Every hit marks
// the linked PDF/X category failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckExternalLink : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3182;

    explicit GOVCheckExternalLink(int32_t kinds = 7);
    GOVCheckExternalLink(const GOVCheckExternalLink& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;
    void LogDocument(GODocument*) override {}
    void LogAnnotation(GOAnnotation* object) override;

    int32_t GetKinds() const { return fKinds; }

private:
    int32_t fKinds;
};

#pragma once
// Check that reports the document, each page and each annotation that
// holds JavaScript (identity 3203); its selection finds the scripts. Every
// hit marks the linked PDF/X category failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckJavascript : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3203;

    GOVCheckJavascript();
    GOVCheckJavascript(const GOVCheckJavascript& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    // The selection holds the parameters; it has none.
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogPage(GOPage* object) override;
    void LogAnnotation(GOAnnotation* object) override;
};

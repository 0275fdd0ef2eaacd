#pragma once
// Check that reports embedded PostScript fragments, inline PostScript and
// PostScript XObjects, wherever content is drawn (identity 1189). Every hit
// marks the linked PDF/X category failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckPS : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 1189;

    GOVCheckPS();
    GOVCheckPS(const GOVCheckPS& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict& stored) override;
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogInlinePS(GOInlinePS* object) override;
    void LogPSXObject(GOPSXObject* object) override;

private:
    void MakeSelection();
};

#pragma once
// Reports the selected elements whose blend mode, or a name of whose BM
// array, is none of the sixteen blend modes of PDF and Compatible
// (identity 4391), with the first such name; every hit marks the shared
// compliance flag failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckBlendModes : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4391;

    GOVCheckBlendModes();
    GOVCheckBlendModes(const GOVCheckBlendModes& other) = default;
    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogElement(GOElement* object) override;
    void LogDocument(GODocument*) override {}
};

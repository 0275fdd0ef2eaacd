#pragma once
// "Check for pre-separated pages": reports every page whose dictionary has
// a "SeparationInfo" entry (GOVSelectSeparatedPage); a hit fails the PDF/X
// check it is linked to. It has no settings of its own.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckSeparatedPage : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 3205;

    GOVCheckSeparatedPage();
    GOVCheckSeparatedPage(const GOVCheckSeparatedPage& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckSeparatedPage(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict& stored) override { GetSelection()->SaveParameters(stored); }
    void LoadParameters(const GOValueDict& stored) override { GetSelection()->LoadParameters(stored); }
    void SetUpMessages() override;
    bool WriteRecordReport(XAReportRecordCursor& record) override;

    void LogPage(GOPage* page) override;
};

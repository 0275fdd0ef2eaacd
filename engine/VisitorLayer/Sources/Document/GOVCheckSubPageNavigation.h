#pragma once
// Check that reports each page with presentation sub-page navigation, a
// "PresSteps" entry (identity 4393). Every hit marks the linked PDF/X
// category failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckSubPageNavigation : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4393;

    GOVCheckSubPageNavigation();
    GOVCheckSubPageNavigation(const GOVCheckSubPageNavigation& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;

    void LogDocument(GODocument*) override {}
    void LogPage(GOPage* object) override;
};

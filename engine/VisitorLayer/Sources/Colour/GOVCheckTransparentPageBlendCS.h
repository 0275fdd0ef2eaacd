#pragma once
// Check that, in a document without a PDF/A output intent, every page that
// uses transparency has a group with a blending colour space "CS"
// (identity 4793): without an intent nothing else says in which space the
// page's transparency is composited. One hit per page that lacks it.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckTransparentPageBlendCS : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4793;

    GOVCheckTransparentPageBlendCS();
    GOVCheckTransparentPageBlendCS(const GOVCheckTransparentPageBlendCS& other) = default;
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVCheckTransparentPageBlendCS(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogDocument(GODocument* object) override;
    void LogPage(GOPage* object) override;

    // Whether the page breaks the rule in a document without an intent.
    static bool LacksBlendSpace(GOPage& page);

private:
    // The document being walked has no PDF/A output intent.
    bool fWithoutIntent = false;
};

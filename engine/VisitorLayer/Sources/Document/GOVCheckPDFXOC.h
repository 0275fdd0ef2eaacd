#pragma once
// Check that layers follow the rules of PDF/X-4 (identity 4399): in a run
// it stands for a layer check of the configuration rules (120) with its own
// logging settings, linked to its own PDF/X failure flag. It reports
// nothing itself.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckPDFXOC : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4399;
    static constexpr int32_t kRules = 120;

    GOVCheckPDFXOC();
    GOVCheckPDFXOC(const GOVCheckPDFXOC& other);

    static void Register();

    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void AppendExpansion(GTable<GOVisitorBase*>& out) const override;
    void LogDocument(GODocument*) override {}
};

#pragma once
// Check for local file specifications that lack the "F" or the "UF" key
// (identity 4753): one hit listing the missing keys in the order found. A
// hit marks the linked PDF/X category failed.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckFileSpecKeys : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4753;

    GOVCheckFileSpecKeys();
    GOVCheckFileSpecKeys(const GOVCheckFileSpecKeys& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckFileSpecKeys(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override;
    void LogDocument(GODocument*) override {}
    void EndDocument(GODocument* document) override;
};

#pragma once
// Check that reports, once per document, the XMP metadata streams reachable
// from the catalog whose packet is not well-formed XMP (identity 4402).
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckMetadataWellFormed : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4402;

    GOVCheckMetadataWellFormed();
    GOVCheckMetadataWellFormed(const GOVCheckMetadataWellFormed& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckMetadataWellFormed(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessage(4310350); }
    void LogDocument(GODocument* document) override;
};

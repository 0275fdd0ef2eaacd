#pragma once
// Check that reports, once per document, the XMP metadata streams reachable
// from the catalog that carry a compression filter (identity 4384).
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckMetadataFilter : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4384;

    GOVCheckMetadataFilter();
    GOVCheckMetadataFilter(const GOVCheckMetadataFilter& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckMetadataFilter(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessage(4310170); }
    void LogDocument(GODocument* document) override;
};

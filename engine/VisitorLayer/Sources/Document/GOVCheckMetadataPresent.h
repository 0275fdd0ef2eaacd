#pragma once
// Check that reports a document whose catalog has no "Metadata" entry (identity
// 4734); whatever the entry holds counts as present.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckMetadataPresent : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4734;

    GOVCheckMetadataPresent();
    GOVCheckMetadataPresent(const GOVCheckMetadataPresent& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckMetadataPresent(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessage(4310710); }
    void LogDocument(GODocument* document) override;
};

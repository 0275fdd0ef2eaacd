#pragma once
// Check that reports a document whose XMP metadata has no xmp:MetadataDate
// that reads as a date (identity 4398); no metadata at all counts as no date.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GOVCheckMetadataDate : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4398;

    GOVCheckMetadataDate();
    GOVCheckMetadataDate(const GOVCheckMetadataDate& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckMetadataDate(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessage(4310280); }
    void LogDocument(GODocument* document) override;
};

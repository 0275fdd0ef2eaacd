#pragma once
// Check that reports a file with anything but one line end behind the
// "%%EOF" marker in its last ten bytes (identity 4727).
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"

class GAPDFFile;
class GODocument;

class GOVCheckTrailingGarbage : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4727;

    GOVCheckTrailingGarbage();
    GOVCheckTrailingGarbage(const GOVCheckTrailingGarbage& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckTrailingGarbage(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessage(4310630); }
    void LogDocument(GODocument* document) override;

    // Files of ten bytes or less never have garbage.
    static bool HasTrailingGarbage(GAPDFFile& file);
};

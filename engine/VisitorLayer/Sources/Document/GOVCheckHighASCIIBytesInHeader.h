#pragma once
// Check that reports a file whose header signature is not followed by the
// comment of at least four bytes of value 128 or more (identity 4610), and
// the selection that tests it (identity 4609). The check reports what its
// selection leaves selected.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVDefaultSelect.h"

class GAPDFFile;
class GODocument;

class GOVSelectHighASCIIBytesInHeader : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4609;

    GOVSelectHighASCIIBytesInHeader();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVSelectHighASCIIBytesInHeader(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectDocument(GODocument* document) override;
    bool GetFound() const { return fFound; }

    // Fewer than four bytes of 128 or more in the 128 bytes from the header
    // signature, before the first "obj" among them.
    static bool LacksHighBytes(GAPDFFile& file);

private:
    bool fFound = false;
};

class GOVCheckHighASCIIBytesInHeader : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4610;

    GOVCheckHighASCIIBytesInHeader();
    GOVCheckHighASCIIBytesInHeader(const GOVCheckHighASCIIBytesInHeader& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckHighASCIIBytesInHeader(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessage(4309730); }
    void LogDocument(GODocument* document) override;
};

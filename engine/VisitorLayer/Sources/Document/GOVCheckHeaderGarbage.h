#pragma once
// Check that reports a file with bytes in front of its header signature
// "%PDF-" (identity 4514), and the selection that tests it (identity 4515).
// The check reports what its selection leaves selected.
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVDefaultSelect.h"

class GAPDFFile;
class GODocument;

class GOVSelectHeaderGarbage : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4515;

    GOVSelectHeaderGarbage();
    static void Register();
    GOVisitorBase* Clone() const override { return new GOVSelectHeaderGarbage(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    bool SelectDocument(GODocument* document) override;
    bool GetFound() const { return fFound; }

    static bool HasHeaderGarbage(GAPDFFile& file);

private:
    bool fFound = false;
};

class GOVCheckHeaderGarbage : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4514;

    GOVCheckHeaderGarbage();
    GOVCheckHeaderGarbage(const GOVCheckHeaderGarbage& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckHeaderGarbage(*this); }
    void GetName(GString& out) const override;
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessage(4309725); }
    void LogDocument(GODocument* document) override;
};

#pragma once
// Check that reports every selected text whose TrueType font is encoded in
// a way PDF/X-4 and PDF/X-4p do not allow (identity 4379), and the
// selection of such text (identity 4378) for a PDF/X version code
// ("PDFXVersion"; codes 0 to 3 select nothing, 7 follows PDF/A-2's rules).
#include <cstdint>

#include "GOPDFXSupport.h"
#include "GOVCheck.h"
#include "GOVDefaultSelect.h"

class GOFontResource;
class GOTextBase;

class GOVSelectPDFX4TrueTypeFont : public GOVDefaultSelect {
public:
    static constexpr int32_t kIdentity = 4378;

    explicit GOVSelectPDFX4TrueTypeFont(int32_t code = 4);
    static void Register();
    GOVisitorBase* Clone() const override;
    void GetName(GString& out) const override;
    int32_t GetVersion() const override { return fCode == 4 ? 1 : 2; }
    void SaveParameters(GOValueDict& stored) override;
    void LoadParameters(const GOValueDict& stored) override;
    void PublishParameters() override;
    void UpdateParameters() override;
    void ApplyParameters() override;
    bool SelectTextBase(GOTextBase* object) override;

    int32_t GetCode() const { return fCode; }
    // Whether the font's encoding is one the standard of the code refuses.
    static bool IsRefused(GOFontResource* font, int32_t code);

private:
    int32_t fCode;
};

class GOVCheckPDFX4TrueTypeFont : public GOVDefaultCheck, public GOPDFXSupport::GOPartialPDFXCheck {
public:
    static constexpr int32_t kIdentity = 4379;

    GOVCheckPDFX4TrueTypeFont();
    GOVCheckPDFX4TrueTypeFont(const GOVCheckPDFX4TrueTypeFont& other) = default;

    static void Register();

    GOVisitorBase* Clone() const override { return new GOVCheckPDFX4TrueTypeFont(*this); }
    void GetName(GString& out) const override;
    void GetDescription(GString& out) const override { GetName(out); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}
    void SetUpMessages() override { SetMessage(4310379); }
    void LogDocument(GODocument*) override {}
    void LogTextBase(GOTextBase* object) override;
};

#pragma once
// The engine's font-picker tools: the system tool lists the installed fonts
// that can show text (every file, or one per font), keeps the selected one
// and tells its client and observers of changes. The default factory makes
// only the system tool; the user interface installs one that also lists
// the fonts of a document and a page.
#include "GotFontPicker.h"

class GOVSystemFontPickerTool : public GotFontPickerTool {
public:
    GOVSystemFontPickerTool() = default;
    ~GOVSystemFontPickerTool() override;

    void SetClient(GotFontPickerClient* client) override { fClient = client; }
    // Built on first demand and again after the unique flag changed.
    const GTable<GotFont*>& GetFonts() override;
    // Keeps a copy with the tool's option flag and tells the client.
    void SelectFont(const GotFont& font) override;
    void SetOptionFlag(bool flag) override;
    bool GetOptionFlag() const override { return fOptionFlag; }
    void SetUniqueOnly(bool unique) override;
    bool GetUniqueOnly() const override { return fUniqueOnly; }
    // The selection, or null.
    const GotFont* GetSelectedFont() const { return fSelected; }

private:
    void ClearFonts();

    GotFontPickerClient* fClient = nullptr;
    bool fOptionFlag = false;
    GotFont* fSelected = nullptr;
    bool fUniqueOnly = false;
    GTable<GotFont*> fFonts;
    bool fFontsValid = false;
};

class GOVFontPickerToolFactory : public GotFontPickerToolFactory {
public:
    GotFontPickerToolHolder MakeSystemTool() override;
    GotFontPickerToolHolder MakeDocumentTool() override { return GotFontPickerToolHolder(); }
    GotFontPickerToolHolder MakePageTool() override { return GotFontPickerToolHolder(); }
};

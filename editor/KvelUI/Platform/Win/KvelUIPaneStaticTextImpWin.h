#pragma once
// Static texts as native "STATIC" controls, or a read-only "EDIT" control
// when the text is selectable. The imp keeps the whole text, so that a path
// may show shortened while the pane reads all of it, and caches what it
// measured until the text or its look changes.
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneStaticText.h"

namespace KvelUI {

class KvelUIPaneStaticTextImpWin : public KvelUIPaneStaticTextImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneStaticTextImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneStaticTextImp(pane), KvelUIPaneImpWin(pane) {}
    // The control gets its first font back before the made one goes.
    ~KvelUIPaneStaticTextImpWin() override;

    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetTruncation(int32_t mode) override;
    void SetAlignment(int32_t alignment) override;
    void SetWordWrap(bool on) override;
    void SetSelectable(bool on) override;
    void SetFontStyle(int32_t style) override;
    int32_t GetHeightForWidth(int32_t width) override;

    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override { text = fFullText; }
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // How many times the text was measured for a width.
    int32_t GetMeasureCount() const { return fMeasures; }

private:
    void ClearCaches();

    int32_t fAlignment = 0;
    int32_t fTruncation = 0;
    bool fWordWrap = false;
    HFONT fFirstFont = nullptr;
    bool fFirstFontSaved = false;
    KvelSys::Core::uni16string fFullText;
    int32_t fNaturalWidth = 0, fNaturalHeight = 0;
    int32_t fHeightWidth = 0, fHeightHeight = 0;
    int32_t fMeasures = 0;
};

// The text on the clipboard as Unicode text (and thus for other programs).
bool WriteClipboardTextWin(const KvelSys::Core::uni16string& text);

}  // namespace KvelUI

#pragma once
// The multi-line text area as a native rich-edit control ("RichEdit20W").
#include "KvelUIPaneEditText.h"
#include "KvelUIPaneImpWin.h"

namespace KvelUI {

class KvelUIPaneEditTextImpWin : public KvelUIPaneEditTextImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneEditTextImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneEditTextImp(pane), KvelUIPaneImpWin(pane) {}

    bool Create(KvelUIPane* parent, const KvelUIRect& frame, bool wordWrap) override;
    void SetReadOnly(bool on) override;
    void SetSelection(int32_t start, int32_t end) override;
    void ReplaceSelection(const KvelSys::Core::uni16string& text) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void GetSelection(int32_t& start, int32_t& end) override;
    bool CanPaste() override;
    // A Unix path is read through its Windows name; a damaged file leaves
    // what was read before the damage.
    void LoadRichTextFile(const KvelSys::FileSpec& file) override;
    int32_t ChooseSelectionFont() override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativeGetsHandledKeys() override { return true; }
};

// The largest rich-text file read into a text area.
constexpr int64_t kMaximumRichTextBytes = 64 * 1024 * 1024;

}  // namespace KvelUI

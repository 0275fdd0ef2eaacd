#pragma once
// The one-line field as a native "EDIT" control, with its own Control+A,
// C, V and X.
#include "KvelUIPaneDataEntry.h"
#include "KvelUIPaneImpWin.h"

namespace KvelUI {

class KvelUIPaneDataEntryImpWin : public KvelUIPaneDataEntryImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneDataEntryImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneDataEntryImp(pane), KvelUIPaneImpWin(pane) {}
    ~KvelUIPaneDataEntryImpWin() override;

    bool Create(KvelUIPane* parent, const KvelUIRect& frame, bool password) override;
    void SetSelection(int32_t start, int32_t end) override;
    void GetSelection(int32_t& start, int32_t& end) override;
    void SetBold(int32_t weight) override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    // Text of this or another program on the clipboard.
    bool CanPaste() override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativeGetsHandledKeys() override { return true; }

    void SetShortcutsEnabled(bool on) { fShortcuts = on; }

private:
    bool fControl = false;
    bool fShift = false;
    bool fAlt = false;
    bool fShortcuts = true;
    HFONT fMadeFont = nullptr;
};

}  // namespace KvelUI

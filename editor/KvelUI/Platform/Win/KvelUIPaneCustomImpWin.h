#pragma once
// The native side of self-drawn panes: a plain STATIC control the pane
// paints in, reporting the natural frame the pane chose.
#include "KvelUIPaneCustom.h"
#include "KvelUIPaneImpWin.h"

namespace KvelUI {

class KvelUIPaneCustomImpWin : public KvelUIPaneCustomImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneCustomImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneCustomImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetNaturalFrame(const KvelUIRect& frame) override { fNatural = frame; }
    void GetNaturalFrame(KvelUIRect& frame) override { frame = fNatural; }
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    KvelUIRect fNatural = MakeRect(0, 0, 1, 1);
};

}  // namespace KvelUI

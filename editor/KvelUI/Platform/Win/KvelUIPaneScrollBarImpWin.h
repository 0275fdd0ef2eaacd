#pragma once
// The native scroll bar: a SCROLLBAR control whose range, page and
// position carry the bar's values, and whose scroll notifications move the
// position by the pane's line and page steps.
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneScrollBar.h"

namespace KvelUI {

class KvelUIPaneScrollBarImpWin : public KvelUIPaneScrollBarImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneScrollBarImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneScrollBarImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame, bool vertical) override;
    void SetValues(const KvelUIScrollValues& values) override;
    KvelUIScrollValues GetValues() override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool fVertical = false;
    KvelUIScrollValues fValues;
};

}  // namespace KvelUI

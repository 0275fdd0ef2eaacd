/*
 * Declares three pane implementations that each join a control's own interface to the common Win32
 * pane window, and a factory that picks one by operation name. An imp begins without a window and
 * gets it in Create. Sliders and spin buttons override WindowProc to report user actions, while
 * the progress bar has no such override.
 */
#pragma once
// The common controls behind sliders (track bars), spin buttons (up-down
// arrows) and progress bars.
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneValueControls.h"

namespace KvelUI {

class KvelUIPaneSliderImpWin : public KvelUIPaneSliderImp, public KvelUIPaneImpWin {
public:
    // KvelUIPaneImp is a virtual base shared by both parents, so this most derived class must
    // construct it; the initialisers the parents have for it are skipped.
    explicit KvelUIPaneSliderImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneSliderImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame, bool horizontal) override;
    void SetValues(const KvelUISliderValues& values) override;
    KvelUISliderValues GetValues() override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

class KvelUIPaneSpinButtonImpWin : public KvelUIPaneSpinButtonImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneSpinButtonImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneSpinButtonImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

class KvelUIPaneProgressBarImpWin : public KvelUIPaneProgressBarImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneProgressBarImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneProgressBarImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetValue(float value) override;
    // Only stored: a bar already drawn keeps its position until the next SetValue uses the new
    // maximum.
    void SetMaximum(float maximum) override { fMaximum = maximum; }
    void StartIndeterminate() override;
    float GetMaximum() override { return fMaximum; }
    void GetNaturalFrame(KvelUIRect& frame) override { frame = MakeRect(0, 0, 16, 16); }

private:
    float fMaximum = 100.0f;
};

// The imp of a slider, spin button or progress bar operation; null for
// the others.
KvelUIPaneImp* MakeWin32ValueControlImp(const char* operation, KvelUIPane* pane);

}  // namespace KvelUI

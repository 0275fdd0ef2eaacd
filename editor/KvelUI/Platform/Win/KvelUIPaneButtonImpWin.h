#pragma once
// Push buttons, check boxes and radio buttons as native "BUTTON" controls.
// Texts reach the control with their ampersands doubled, so that they show
// instead of marking a mnemonic, and read back as they were set.
#include "KvelUIPaneButton.h"
#include "KvelUIPaneCheckBox.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneRadioButton.h"

namespace KvelUI {

// "&" → "&&" and back.
KvelSys::Core::uni16string DoubleAmpersands(const KvelSys::Core::uni16string& text);
KvelSys::Core::uni16string SingleAmpersands(const KvelSys::Core::uni16string& text);

class KvelUIPaneButtonImpWin : public KvelUIPaneButtonImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneButtonImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneButtonImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetDefault(bool on) override;
    void SetCancel(bool on) override {}
    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The check box's native kind does not toggle itself: the imp shows the
// next state (off → on, on and mixed → off) before the pane hears of the
// click.
class KvelUIPaneCheckBoxImpWin : public KvelUIPaneCheckBoxImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneCheckBoxImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneCheckBoxImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetState(int32_t state) override;
    int32_t GetState() override;
    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int32_t fPreferredWidth = 0;
    int32_t fPreferredHeight = 0;
};

// Never selects itself; a mixed radio button shows as off.
class KvelUIPaneRadioButtonImpWin : public KvelUIPaneRadioButtonImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneRadioButtonImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneRadioButtonImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetState(int32_t state) override;
    int32_t GetState() override;
    void SetText(const KvelSys::Core::uni16string& text) override;
    void GetText(KvelSys::Core::uni16string& text) override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int32_t fPreferredWidth = 0;
    int32_t fPreferredHeight = 0;
};

}  // namespace KvelUI

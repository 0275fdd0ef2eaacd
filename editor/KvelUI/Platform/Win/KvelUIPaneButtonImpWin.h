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

// The BUTTON control made hidden under the parent pane's native window;
// null without one.
HWND CreateButtonControl(KvelUIPane* parent, const KvelUIRect& frame, DWORD style);
// The shown state of a check box or radio button control.
int32_t ReadCheckState(HWND handle);

// What the check box and the radio button share: the text with doubled
// ampersands, the natural size cached until the text changes, the state
// read back.
template <class Interface>
class KvelUICheckControlImpWin : public Interface, public KvelUIPaneImpWin {
public:
    explicit KvelUICheckControlImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), Interface(pane), KvelUIPaneImpWin(pane) {}
    int32_t GetState() override { return ReadCheckState(GetHandle()); }
    void SetText(const KvelSys::Core::uni16string& text) override {
        fPreferredWidth = fPreferredHeight = 0;
        KvelUIPaneImpWin::SetText(DoubleAmpersands(text));
    }
    void GetText(KvelSys::Core::uni16string& text) override {
        KvelUIPaneImpWin::GetText(text);
        text = SingleAmpersands(text);
    }
    // A box of the font's height before the text.
    void GetNaturalFrame(KvelUIRect& frame) override;

protected:
    bool MakeControl(KvelUIPane* parent, const KvelUIRect& frame, DWORD style) {
        const HWND handle = CreateButtonControl(parent, frame, style);
        if (!handle) return false;
        SetHandle(handle);
        Subclass();
        return true;
    }

private:
    int32_t fPreferredWidth = 0;
    int32_t fPreferredHeight = 0;
};

// The check box's native kind does not toggle itself: the imp shows the
// next state (off → on, on and mixed → off) before the pane hears of the
// click.
class KvelUIPaneCheckBoxImpWin : public KvelUICheckControlImpWin<KvelUIPaneCheckBoxImp> {
public:
    explicit KvelUIPaneCheckBoxImpWin(KvelUIPane* pane) : KvelUIPaneImp(pane), KvelUICheckControlImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetState(int32_t state) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Never selects itself; a mixed radio button shows as off.
class KvelUIPaneRadioButtonImpWin : public KvelUICheckControlImpWin<KvelUIPaneRadioButtonImp> {
public:
    explicit KvelUIPaneRadioButtonImpWin(KvelUIPane* pane) : KvelUIPaneImp(pane), KvelUICheckControlImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetState(int32_t state) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace KvelUI

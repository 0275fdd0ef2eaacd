#pragma once
// A pane imp that records what the pane tells its platform side, and a
// stand-in for the window a pane tree belongs to.
#include <vector>

#include "KvelUIPane.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneWindowPane.h"

namespace kveluitest {

class RecordingPaneImp : public KvelUI::KvelUIPaneContainingImp, public KvelUI::KvelUIPaneWindowPaneImp {
public:
    explicit RecordingPaneImp(KvelUI::KvelUIPane* pane)
        : KvelUI::KvelUIPaneImp(pane), KvelUIPaneContainingImp(pane), KvelUIPaneWindowPaneImp(pane) {}

    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect& frame) override {
        fCreated.push_back(frame);
        return true;
    }
    bool Create(KvelUI::KvelUIWindow*, const KvelUI::KvelUIRect& frame) override {
        fCreated.push_back(frame);
        return true;
    }
    void SetBorderStyle(int32_t style) override {
        fBorderStyles.push_back(style);
        fInsets = style == 1 ? KvelUI::MakeRect(0, 0, 4, 4) : KvelUI::KvelUIRect();
    }
    void* GetNativeHandle() override { return fNative ? this : nullptr; }
    void SetText(const KvelSys::Core::uni16string& text) override { fText = text; }
    void GetText(KvelSys::Core::uni16string& text) override { text = fText; }
    void SetFrame(const KvelUI::KvelUIRect& frame) override { fFrames.push_back(frame); }
    void GetInsets(KvelUI::KvelUIRect& insets) override { insets = fInsets; }
    void RemoveChild(KvelUI::KvelUIPane*) override { ++fRemovedChildren; }
    void Invalidate(const KvelUI::KvelUIRect*) override { ++fInvalidations; }
    void SetEnabled(bool on) override { fEnabled = on; }
    bool IsEnabled() override { return fEnabled; }
    void SetFocus() override { ++fFocusRequests; }
    bool HasFocus() override { return false; }
    void SetVisible(bool on) override { fVisible = on; }
    bool IsVisible() override { return fVisible; }
    void GetNaturalFrame(KvelUI::KvelUIRect& frame) override { frame = fNatural; }

    bool fNative = true;
    std::vector<KvelUI::KvelUIRect> fCreated;
    std::vector<int32_t> fBorderStyles;
    std::vector<KvelUI::KvelUIRect> fFrames;
    KvelUI::KvelUIRect fInsets;
    KvelUI::KvelUIRect fNatural;
    KvelSys::Core::uni16string fText;
    int fRemovedChildren = 0;
    int fInvalidations = 0;
    int fFocusRequests = 0;
    bool fEnabled = true;
    bool fVisible = false;
};

inline RecordingPaneImp& RecordOf(KvelUI::KvelUIPane& pane) {
    return *dynamic_cast<RecordingPaneImp*>(pane.GetImp());
}

// Only ever compared, never used: the panes keep their window as an
// address until the window class joins them.
inline KvelUI::KvelUIWindow* StandInWindow() {
    static char storage;
    return reinterpret_cast<KvelUI::KvelUIWindow*>(&storage);
}

}  // namespace kveluitest

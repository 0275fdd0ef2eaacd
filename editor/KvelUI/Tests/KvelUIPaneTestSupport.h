/*
 * Stands in for the platform side of panes and windows: the imps keep what they are told in public
 * fields and answer from those fields, with no native calls. A test makes a root with
 * MakeTestRoot, works on the panes beneath it, and then reads the imps through RecordOf.
 * MakeTestWindow passes no imp of its own, so the window and its content pane must get the
 * recording ones from the library, which is why tests install the test factory first. The window
 * imp places its content from its frame and the toolbar the window holds at that moment.
 */
#pragma once
// A pane imp that records what the pane tells its platform side, and a
// stand-in for the window a pane tree belongs to.
#include <memory>
#include <utility>
#include <vector>

#include "KvelUIPane.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"

namespace kveluitest {

class RecordingPaneImp : public KvelUI::KvelUIPaneContainingImp, public KvelUI::KvelUIPaneWindowPaneImp {
public:
    // The pane imp base is virtual and shared by both bases, so this most derived class has to
    // initialise it itself.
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
        // Style 1 takes 4 pixels off the bottom and the right; another style goes back to the
        // default insets.
        fInsets = style == 1 ? KvelUI::MakeRect(0, 0, 4, 4) : KvelUI::KvelUIRect();
    }
    // Clearing fNative plays a pane whose native side does not exist.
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
    // Stays false even after SetFocus, so a test has to send the focus events itself.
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
    // The virtual base rules out a static_cast. The pane must carry a RecordingPaneImp, since for
    // another kind the cast yields null and there is no object to return.
    return *dynamic_cast<RecordingPaneImp*>(pane.GetImp());
}

// A native window as the tests see it: the content lies 20 pixels below
// the frame's top, on a screen of 1024 by 768.
class RecordingWindowImp : public KvelUI::KvelUIWindowImp {
public:
    using KvelUIWindowImp::KvelUIWindowImp;

    bool Create(uint32_t flags, const KvelUI::KvelUIRect& frame) override {
        fFlags = flags;
        fFrame = frame;
        return true;
    }
    void* GetNativeHandle() override { return this; }
    // A title bar of 20 and, while the window holds a toolbar, its band.
    KvelUI::KvelUIRect GetContentRect() override {
        // A frame top of 80 puts the content at 100, or at 130 with a toolbar band of 30.
        return KvelUI::MakeRect(fFrame.top + 20 + GetToolbarHeight(), fFrame.left, fFrame.bottom, fFrame.right);
    }
    KvelUI::KvelUIRect GetFrameRect() override { return fFrame; }
    void SetContentRect(const KvelUI::KvelUIRect& rect) override {
        // Undoes GetContentRect: a content top of 100 gives a frame top of 80, or 50 with a band
        // of 30.
        fFrame = KvelUI::MakeRect(rect.top - 20 - GetToolbarHeight(), rect.left, rect.bottom, rect.right);
    }
    // The toolbar asked for and the one the window held at the call.
    void SetToolbar(KvelUI::KvelUIToolbar* toolbar) override {
        // Keeping both pointers shows whether the window had already taken the new toolbar when it
        // called the imp.
        fToolbarCalls.emplace_back(toolbar, GetWindow()->GetToolbar().get());
    }
    bool HasToolbar() override { return GetWindow()->GetToolbar() != nullptr; }
    int32_t GetToolbarHeight() override { return HasToolbar() ? fBand : 0; }
    void SetFrameRect(const KvelUI::KvelUIRect& rect) override { fFrame = rect; }
    void Show(KvelUI::KvelUIWindow* parent) override {
        fVisible = true;
        fParents.push_back(parent);
    }
    void Hide() override { fVisible = false; }
    bool IsVisible() override { return fVisible; }
    void BringToFront() override { ++fFronts; }
    void SetTitle(const KvelSys::Core::uni16string& title) override { fTitle = title; }
    KvelSys::Core::uni16string GetTitle() override { return fTitle; }
    void SetModified(bool modified) override { fModified = modified; }
    bool IsActive() override { return fActive; }
    KvelUI::KvelUIRect GetScreenRect(const KvelUI::KvelUIRect&) override { return KvelUI::MakeRect(0, 0, 768, 1024); }

    uint32_t fFlags = 0;
    KvelUI::KvelUIRect fFrame;
    bool fVisible = false;
    bool fActive = false;
    bool fModified = false;
    int fFronts = 0;
    std::vector<KvelUI::KvelUIWindow*> fParents;
    KvelSys::Core::uni16string fTitle;
    std::vector<std::pair<KvelUI::KvelUIToolbar*, KvelUI::KvelUIToolbar*>> fToolbarCalls;
    int32_t fBand = 0;
};

inline RecordingWindowImp& RecordOf(KvelUI::KvelUIWindow& window) {
    return *dynamic_cast<RecordingWindowImp*>(window.GetImp());
}

// A window whose content area is the rectangle.
inline std::unique_ptr<KvelUI::KvelUIWindow> MakeTestWindow(const KvelUI::KvelUIRect& content, uint32_t flags = 0,
                                                            uint32_t classTag = 0x74657374 /* test */) {
    auto window = std::make_unique<KvelUI::KvelUIWindow>(flags, classTag, nullptr);
    // MoveTo takes the vertical position first, SetContentSize the width first.
    window->MoveTo({content.top, content.left});
    window->SetContentSize(KvelUI::RectWidth(content), KvelUI::RectHeight(content));
    return window;
}

// The root pane of a test window, owning the window.
struct TestRoot {
    std::unique_ptr<KvelUI::KvelUIWindow> window;
    KvelUI::KvelUIPaneWindowPane* get() const { return window->GetContentPane(); }
    KvelUI::KvelUIPaneWindowPane* operator->() const { return get(); }
    KvelUI::KvelUIPaneWindowPane& operator*() const { return *get(); }
};

inline TestRoot MakeTestRoot(const KvelUI::KvelUIRect& content) { return TestRoot{MakeTestWindow(content)}; }

}  // namespace kveluitest

/*
 * Stands in for native dialog controls by joining each control's platform interface with
 * MemoryControlImp, which stores the shared text, frame, enabled and visible state. Panes call the
 * setters and getters as they would on a real control, and these mostly write and read public
 * fields. A test reaches the part behind a pane through ImpOf, then checks what the pane wrote or
 * presets a field to see how the pane reacts. Counters and vectors keep what a plain field would
 * lose: repeated calls, and their order.
 */
#pragma once
// Platform parts of the dialog controls that keep in memory what a native
// control would show, so the panes' logic runs without a window system.
#include <vector>

#include "KvelUIPaneButton.h"
#include "KvelUIPaneCheckBox.h"
#include "KvelUIPaneDataEntry.h"
#include "KvelUIPaneEditText.h"
#include "KvelUIPaneRadioButton.h"
#include "KvelUIPaneStaticText.h"
#include "KvelUIPaneTestSupport.h"

namespace kveluitest {

// The parts every control shares: text, frame, visibility, focus.
class MemoryControlImp : public virtual KvelUI::KvelUIPaneImp {
public:
    // KvelUIPaneImp is a virtual base, so this initializer takes effect only when MemoryControlImp
    // is itself the complete object. In a derived control the most derived constructor passes the
    // pane instead.
    explicit MemoryControlImp(KvelUI::KvelUIPane* pane) : KvelUIPaneImp(pane) {}
    // The object's own address serves as the handle: non-null and different for each live control,
    // but nothing a platform call could use.
    void* GetNativeHandle() override { return this; }
    void SetText(const KvelSys::Core::uni16string& text) override {
        fText = text;
        // Counts writes of unchanged text too, so a test can tell a skipped update from a repeated
        // one.
        ++fTextWrites;
    }
    void GetText(KvelSys::Core::uni16string& text) override { text = fText; }
    void SetFrame(const KvelUI::KvelUIRect& frame) override { fFrame = frame; }
    void RemoveChild(KvelUI::KvelUIPane*) override {}
    // The rectangle is ignored, so a null one and a partial one each count once.
    void Invalidate(const KvelUI::KvelUIRect*) override { ++fInvalidations; }
    void SetEnabled(bool on) override { fEnabled = on; }
    bool IsEnabled() override { return fEnabled; }
    void SetFocus() override {}
    // Focus is not modelled: SetFocus leaves no trace and this stays false even after it.
    bool HasFocus() override { return false; }
    void SetVisible(bool on) override { fVisible = on; }
    bool IsVisible() override { return fVisible; }
    void GetNaturalFrame(KvelUI::KvelUIRect& frame) override { frame = fNatural; }

    KvelSys::Core::uni16string fText;
    KvelUI::KvelUIRect fFrame;
    // The order is top, left, bottom, right, so the natural size is 60 wide and 20 high. Tests can
    // overwrite it before a pane asks.
    KvelUI::KvelUIRect fNatural = KvelUI::MakeRect(0, 0, 20, 60);
    int fTextWrites = 0;
    int fInvalidations = 0;
    bool fEnabled = true;
    // Starts hidden, unlike fEnabled, so a true value here shows that SetVisible was called.
    bool fVisible = false;
};

class MemoryButtonImp : public KvelUI::KvelUIPaneButtonImp, public MemoryControlImp {
public:
    // The control interface and MemoryControlImp share a single virtual KvelUIPaneImp, which has
    // to be initialized here with the pane. Through that shared base, MemoryControlImp's overrides
    // also answer calls made through the control interface. The other control classes below are
    // built the same way.
    explicit MemoryButtonImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneButtonImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    void SetDefault(bool on) override { fDefault = on; }
    void SetCancel(bool on) override { fCancel = on; }
    bool fDefault = false;
    bool fCancel = false;
};

// A check box or radio button keeps any state it is given, as a native
// control would keep its check value.
class MemoryCheckImp : public KvelUI::KvelUIPaneRadioButtonImp, public MemoryControlImp {
public:
    explicit MemoryCheckImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneRadioButtonImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    void SetState(int32_t state) override {
        fState = state;
        ++fStateWrites;
    }
    int32_t GetState() override { return fState; }
    int32_t fState = 0;
    int fStateWrites = 0;
};

class MemoryStaticTextImp : public KvelUI::KvelUIPaneStaticTextImp, public MemoryControlImp {
public:
    explicit MemoryStaticTextImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneStaticTextImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    void SetTruncation(int32_t mode) override { fTruncation = mode; }
    void SetAlignment(int32_t alignment) override { fAlignment = alignment; }
    void SetWordWrap(bool on) override { fWordWrap = on; }
    void SetSelectable(bool on) override { fSelectable = on; }
    // Appends instead of overwriting, so a test sees every style set, in order and with repeats.
    void SetFontStyle(int32_t style) override { fFontStyles.push_back(style); }
    // One line of 13 per 7 pixels of text per width.
    int32_t GetHeightForWidth(int32_t width) override {
        // Recorded before the width is checked, so zero and negative widths show up as well.
        fHeightAsks.push_back(width);
        // The division drops the remainder and one line is added: 20 characters at width 100 give
        // 140 / 100 + 1 = 2 lines, so 26. Text that exactly fills the width, such as 10 characters
        // at 70, also gives 2 lines, and empty text gives 1. The width test keeps zero out of the
        // division and stops a negative width from turning into a huge unsigned number.
        return width > 0 ? static_cast<int32_t>(7 * fText.size() / static_cast<size_t>(width) + 1) * 13 : 13;
    }
    int32_t fTruncation = 0;
    // Starts at -1 so that an alignment of 0 set by the pane differs from none set.
    int32_t fAlignment = -1;
    bool fWordWrap = true;
    bool fSelectable = false;
    std::vector<int32_t> fFontStyles;
    std::vector<int32_t> fHeightAsks;
};

class MemoryDataEntryImp : public KvelUI::KvelUIPaneDataEntryImp, public MemoryControlImp {
public:
    explicit MemoryDataEntryImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneDataEntryImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&, bool password) override {
        // Only the flag is kept; GetText returns the text unmasked in either case.
        fPassword = password;
        return true;
    }
    void SetSelection(int32_t start, int32_t end) override {
        fStart = start;
        fEnd = end;
        ++fSelections;
    }
    void GetSelection(int32_t& start, int32_t& end) override {
        start = fStart;
        end = fEnd;
    }
    void SetBold(int32_t) override {}
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    bool CanPaste() override { return false; }
    // What a user types: the control's text changes and it says so.
    void Type(const KvelSys::Core::uni16string& text) {
        fText = text;
        GetPane()->ValueChanged();
    }
    bool fPassword = false;
    int32_t fStart = 0, fEnd = 0;
    int fSelections = 0;
};

class MemoryEditTextImp : public KvelUI::KvelUIPaneEditTextImp, public MemoryControlImp {
public:
    explicit MemoryEditTextImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneEditTextImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&, bool) override { return true; }
    // Keeps the whole sequence of values, so a test can check a temporary switch and its return,
    // not just the final state.
    void SetReadOnly(bool on) override { fReadOnly.push_back(on); }
    void SetSelection(int32_t start, int32_t end) override {
        fStart = start;
        fEnd = end;
    }
    void ReplaceSelection(const KvelSys::Core::uni16string&) override {}
    void Cut() override { fCalls.push_back("cut"); }
    void Copy() override { fCalls.push_back("copy"); }
    void Paste() override { fCalls.push_back("paste"); }
    void GetSelection(int32_t& start, int32_t& end) override {
        start = fStart;
        end = fEnd;
    }
    bool CanPaste() override { return fCanPaste; }
    void LoadRichTextFile(const KvelSys::FileSpec&) override {}
    int32_t ChooseSelectionFont() override {
        fCalls.push_back("font");
        return 0;
    }
    std::vector<bool> fReadOnly;
    // Holds pointers to string literals, which live as long as the program. Compare their
    // contents, since equal literals need not share an address.
    std::vector<const char*> fCalls;
    int32_t fStart = 0, fEnd = 0;
    bool fCanPaste = true;
};

// The control imps by factory operation; null for the other kinds.
KvelUI::KvelUIPaneImp* MakeMemoryControlImp(const char* operation, KvelUI::KvelUIPane* pane);

// The pane must already hold a part of type Imp. The cast has to be dynamic because static_cast
// cannot go down from a virtual base.
template <class Imp>
Imp& ImpOf(KvelUI::KvelUIPane& pane) {
    return *dynamic_cast<Imp*>(pane.GetImp());
}

}  // namespace kveluitest

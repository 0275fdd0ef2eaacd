/*
 * Each class here joins one button's platform interface with MemoryControlImp and stores what the
 * button sets in public fields that a test can read back. Most setters only store. The ones that
 * act like a control also tell the pane: a disclosure press and a segment click broadcast a hit,
 * and a changed search text reports a new value. In each of these the state changes before the
 * pane is told, so code that reacts reads the new state.
 */
#pragma once
// Platform parts of the picture buttons that keep in memory what a native
// control would hold, so the buttons' logic runs without a window system.
#include "KvelUIControlsTestSupport.h"
#include "KvelUIPaneBusyIndicator.h"
#include "KvelUIPaneDisclosureButton.h"
#include "KvelUIPaneImageButton.h"
#include "KvelUIPaneSegmentedButton.h"

namespace kveluitest {

class MemoryImageButtonImp : public KvelUI::KvelUIPaneImageButtonImp, public MemoryControlImp {
public:
    // KvelUIPaneImp is a virtual base, so the most derived class must construct it itself; the
    // parents' own initialisers for it are not used. The other constructors below name it for the
    // same reason.
    explicit MemoryImageButtonImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneImageButtonImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
};

class MemoryIconButtonImp : public KvelUI::KvelUIPaneIconButtonImp, public MemoryControlImp {
public:
    explicit MemoryIconButtonImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneIconButtonImp(pane), MemoryControlImp(pane) {}
    // Only the pointer is kept and nothing here deletes the picture, so it must stay alive for as
    // long as a test looks through fPicture.
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&, KvelUI::KvelUIDrawingImage* picture) override {
        fPicture = picture;
        return true;
    }
    void SetImage(KvelUI::KvelUIDrawingImage* picture) override { fPicture = picture; }
    void SetButtonType(int32_t type) override { fType = type; }
    void SetChecked(bool on) override { fChecked = on; }
    bool IsChecked() override { return fChecked; }
    KvelUI::KvelUIDrawingImage* fPicture = nullptr;
    int32_t fType = KvelUI::kIconButtonPush;
    bool fChecked = false;
};

// Flips on a press as the native control does.
class MemoryDisclosureImp : public KvelUI::KvelUIPaneDisclosureButtonImp, public MemoryControlImp {
public:
    explicit MemoryDisclosureImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneDisclosureButtonImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    void SetDisclosed(bool on) override {
        // Setting the state it already has asks for no redraw.
        if (on == fDisclosed) return;
        fDisclosed = on;
        Invalidate(nullptr);
    }
    bool IsDisclosed() override { return fDisclosed; }
    // Goes through SetDisclosed, so a press also invalidates the control. The flip comes before
    // the broadcast: pressed while closed, the button already answers IsDisclosed with true when
    // the hit arrives.
    void Press(int32_t modifiers) {
        SetDisclosed(!fDisclosed);
        GetPane()->BroadcastHitAction({0, modifiers});
    }
    bool fDisclosed = false;
};

class MemoryBusyImp : public KvelUI::KvelUIPaneBusyIndicatorImp, public MemoryControlImp {
public:
    explicit MemoryBusyImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneBusyIndicatorImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    // Draws nothing and counts the calls, so a test can tell from fSteps how often the indicator
    // was moved on.
    bool Advance() override {
        ++fSteps;
        return true;
    }
    int fSteps = 0;
};

// Segments kept as a native row would keep them: choice segments of one
// run exclude each other, a selection reports like a click.
class MemorySegmentsImp : public KvelUI::KvelUIPaneSegmentedButtonImp, public MemoryControlImp {
public:
    explicit MemorySegmentsImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneSegmentedButtonImp(pane), MemoryControlImp(pane) {}
    // The defaults are what a segment holds until the pane sets it: an enabled, unselected push
    // segment without text or tip.
    struct Segment {
        int32_t type = KvelUI::kSegmentPush;
        bool enabled = true, selected = false;
        KvelSys::Core::uni16string text, tip;
    };
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    // Adds default segments at the end and keeps what the existing ones hold; a count at or below
    // the current size changes nothing.
    void SetSegmentCount(int32_t count) override {
        while (int32_t(fSegments.size()) < count) fSegments.emplace_back();
    }
    // Negative and too large indexes both give null, which lets the setters ignore them. The
    // pointer goes into fSegments, so do not hold it across SetSegmentCount, which may move the
    // elements.
    Segment* At(int32_t index) {
        return index >= 0 && index < int32_t(fSegments.size()) ? &fSegments[size_t(index)] : nullptr;
    }
    void SetSegmentText(int32_t index, const KvelSys::Core::uni16string& text) override {
        if (Segment* s = At(index)) s->text = text;
    }
    // Pictures are dropped, so a test cannot read them back from a segment.
    void SetSegmentImage(int32_t, const std::string&, const std::string&) override {}
    void SetSegmentImage(int32_t, KvelUI::KvelUIDrawingImage*) override {}
    void SetSegmentType(int32_t index, int32_t type) override {
        if (Segment* s = At(index)) s->type = type;
    }
    void SetSegmentToolTip(int32_t index, const KvelSys::Core::uni16string& text) override {
        if (Segment* s = At(index)) s->tip = text;
    }
    void SetSegmentEnabled(int32_t index, bool on) override {
        if (Segment* s = At(index)) s->enabled = on;
    }
    // Selecting runs the whole Click path, so a choice segment also clears the others of its run
    // and the pane broadcasts a hit. A call with false, or with an index outside the row, does
    // nothing.
    void SetSegmentSelected(int32_t index, bool on) override {
        if (!At(index) || !on) return;
        Click(index);
    }
    // An index outside the row reads as not enabled, and below as not selected.
    bool IsSegmentEnabled(int32_t index) override { return At(index) && At(index)->enabled; }
    bool IsSegmentSelected(int32_t index) override { return At(index) && At(index)->selected; }
    // The user's click on a segment.
    void Click(int32_t index);
    std::vector<Segment> fSegments;
};

class MemorySearchImp : public KvelUI::KvelUIPaneSearchFieldImp, public MemoryControlImp {
public:
    explicit MemorySearchImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneSearchFieldImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
    void SetText(const KvelSys::Core::uni16string& text) override {
        // The comparison has to come before the text is handed on, while fText still has the old
        // value. The pane is told last and only of a real change, so setting the same text twice
        // reports once.
        const bool changed = text != fText;
        MemoryControlImp::SetText(text);
        if (changed) GetPane()->ValueChanged();
    }
    void SetPlaceholder(const KvelSys::Core::uni16string& text) override { fPlaceholder = text; }
    void SetDescription(const KvelSys::Core::uni16string&) override {}
    void SetHasMenu(bool on) override { fHasMenu = on; }
    KvelSys::Core::uni16string fPlaceholder;
    bool fHasMenu = false;
};

// The picture button imps by factory operation; null for the other kinds.
KvelUI::KvelUIPaneImp* MakeMemoryPictureButtonImp(const char* operation, KvelUI::KvelUIPane* pane);

}  // namespace kveluitest

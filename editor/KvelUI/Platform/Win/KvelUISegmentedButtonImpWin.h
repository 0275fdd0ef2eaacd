#pragma once
// The segmented button as a white static window holding one native
// push-like button per segment, side by side across its width. Native
// radio and check styles keep the choice and toggle segments' states.
// Win32 first: its headers must precede the standard ones.
#include "KvelUIPaneImpWin.h"

#include <vector>

#include "KvelUIPaneSegmentedButton.h"

namespace KvelUI {

class KvelUIPaneSegmentedButtonImpWin : public KvelUIPaneSegmentedButtonImp, public KvelUIPaneImpWin {
public:
    struct Segment {
        KvelSys::Core::uni16string text;
        int32_t controlID = 0;
        int32_t type = kSegmentPush;
        HWND button = nullptr;
        HICON icon = nullptr;
        KvelSys::Core::uni16string tip;
        HWND tipWindow = nullptr;
    };

    explicit KvelUIPaneSegmentedButtonImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneSegmentedButtonImp(pane), KvelUIPaneImpWin(pane) {}
    ~KvelUIPaneSegmentedButtonImpWin() override;

    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    void SetSegmentCount(int32_t count) override;
    void SetSegmentText(int32_t index, const KvelSys::Core::uni16string& text) override;
    void SetSegmentImage(int32_t index, const std::string& baseName, const std::string& group) override;
    void SetSegmentImage(int32_t index, KvelUIDrawingImage* picture) override;
    void SetSegmentType(int32_t index, int32_t type) override;
    void SetSegmentToolTip(int32_t index, const KvelSys::Core::uni16string& text) override;
    void SetSegmentEnabled(int32_t index, bool on) override;
    void SetSegmentSelected(int32_t index, bool on) override;
    bool IsSegmentEnabled(int32_t index) override;
    bool IsSegmentSelected(int32_t index) override;
    void SetFrame(const KvelUIRect& frame) override;
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    const std::vector<Segment>& GetSegments() const { return fSegments; }

private:
    Segment* At(int32_t index);
    void Layout();

    std::vector<Segment> fSegments;
};

}  // namespace KvelUI

#pragma once
// Platform parts of the picture buttons that keep in memory what a native
// control would hold, so the buttons' logic runs without a window system.
#include "KvelUIControlsTestSupport.h"
#include "KvelUIPaneBusyIndicator.h"
#include "KvelUIPaneDisclosureButton.h"
#include "KvelUIPaneImageButton.h"

namespace kveluitest {

class MemoryImageButtonImp : public KvelUI::KvelUIPaneImageButtonImp, public MemoryControlImp {
public:
    explicit MemoryImageButtonImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneImageButtonImp(pane), MemoryControlImp(pane) {}
    bool Create(KvelUI::KvelUIPane*, const KvelUI::KvelUIRect&) override { return true; }
};

class MemoryIconButtonImp : public KvelUI::KvelUIPaneIconButtonImp, public MemoryControlImp {
public:
    explicit MemoryIconButtonImp(KvelUI::KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneIconButtonImp(pane), MemoryControlImp(pane) {}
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
        if (on == fDisclosed) return;
        fDisclosed = on;
        Invalidate(nullptr);
    }
    bool IsDisclosed() override { return fDisclosed; }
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
    bool Advance() override {
        ++fSteps;
        return true;
    }
    int fSteps = 0;
};

// The picture button imps by factory operation; null for the other kinds.
KvelUI::KvelUIPaneImp* MakeMemoryPictureButtonImp(const char* operation, KvelUI::KvelUIPane* pane);

}  // namespace kveluitest

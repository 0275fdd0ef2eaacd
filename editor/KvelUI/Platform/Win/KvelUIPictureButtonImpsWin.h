#pragma once
// The Win32 parts of the picture buttons: bare custom-painted windows for
// the image and disclosure buttons (the portable pane draws and decides),
// a native icon button, and a windowless busy indicator.
#include <functional>
#include <memory>

#include "KvelUIDrawingImage.h"
#include "KvelUIOneShotTimer.h"
#include "KvelUIPaneBusyIndicator.h"
#include "KvelUIPaneDisclosureButton.h"
#include "KvelUIPaneImageButton.h"
#include "KvelUIPaneImpWin.h"
#include "KvelUIPaneLightweight.h"
#include "KvelUIRepeater.h"

namespace KvelUI {

// Null for an operation that is not a picture button's.
KvelUIPaneImp* MakeWin32PictureButtonImp(const char* operation, KvelUIPane* pane);

// A new icon of the picture, its colour and mask both made from it (the
// caller destroys it); null for a picture that is missing or not valid.
HICON MakeIconFromPicture(const KvelUIDrawingImage* picture);
// The size of an icon's colour bitmap (or its mask); 0 × 0 without one.
void GetIconSize(HICON icon, int32_t& width, int32_t& height);

// A hidden "STATIC" window under the parent's native window that captures
// the pointer from a press to its release.
bool CreateCustomPaintedWindow(KvelUIPaneImpWin& imp, KvelUIPane* parent, const KvelUIRect& frame);

class KvelUIPaneImageButtonImpWin : public KvelUIPaneImageButtonImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneImageButtonImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneImageButtonImp(pane), KvelUIPaneImpWin(pane) {}
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override {
        return CreateCustomPaintedWindow(*this, parent, frame);
    }
};

// The icon's press-and-hold delay calls its action once it has passed.
class KvelUIIconHoldTimer : public KvelUIOneShotTimer {
public:
    explicit KvelUIIconHoldTimer(std::function<void()> action)
        : KvelUIOneShotTimer(0.5), fAction(std::move(action)) {}
    void Fire() override {
        if (fAction) fAction();
    }

private:
    std::function<void()> fAction;
};

class KvelUIPaneIconButtonImpWin : public KvelUIPaneIconButtonImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneIconButtonImpWin(KvelUIPane* pane)
        : KvelUIPaneImp(pane), KvelUIPaneIconButtonImp(pane), KvelUIPaneImpWin(pane) {}
    ~KvelUIPaneIconButtonImpWin() override;
    bool Create(KvelUIPane* parent, const KvelUIRect& frame, KvelUIDrawingImage* picture) override;
    void SetImage(KvelUIDrawingImage* picture) override;
    void SetButtonType(int32_t type) override;
    void SetChecked(bool on) override;
    bool IsChecked() override;
    // (0, 0, height + 4, width + 4) of the icon; 1 × 1 without one.
    void GetNaturalFrame(KvelUIRect& frame) override;
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    HICON GetIcon() const { return fIcon; }
    int32_t GetButtonType() const { return fType; }
    bool IsHoldPending() const { return fHoldTimer && fHoldTimer->IsRunning(); }

private:
    void ShowMenu();

    int32_t fType = kIconButtonPush;
    HICON fIcon = nullptr;
    std::unique_ptr<KvelUIIconHoldTimer> fHoldTimer;
};

class KvelUIPaneDisclosureButtonImpWin : public KvelUIPaneDisclosureButtonImp, public KvelUIPaneImpWin {
public:
    explicit KvelUIPaneDisclosureButtonImpWin(KvelUIPane* pane);
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override {
        return CreateCustomPaintedWindow(*this, parent, frame);
    }
    void SetDisclosed(bool on) override;
    bool IsDisclosed() override { return fDisclosed; }
    void Draw(const KvelUIRect& update) override;
    // The larger of the two pictures, 8 × 8 without them.
    void GetNaturalFrame(KvelUIRect& frame) override;
    // Flips on the press, before the native release.
    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    KvelUIDrawingImage* fClosed = nullptr;
    KvelUIDrawingImage* fDisclosedImage = nullptr;
    bool fDisclosed = false;
};

// Cycles through the stock pictures "Busy-1" ... "Busy-8" every 87.5 ms
// while it is visible, drawn into the parent's window.
class KvelUIPaneBusyIndicatorImpWin : public KvelUIPaneBusyIndicatorImp, public KvelUIPaneLightweightImp {
public:
    explicit KvelUIPaneBusyIndicatorImpWin(KvelUIPane* pane);
    ~KvelUIPaneBusyIndicatorImpWin() override;
    bool Create(KvelUIPane* parent, const KvelUIRect& frame) override;
    // Repaints from the second step on; frames run 1 ... 8 and round.
    bool Advance() override;
    void Draw(const KvelUIRect& update) override;
    void SetVisible(bool on) override;
    void GetNaturalFrame(KvelUIRect& frame) override { frame = MakeRect(0, 0, 16, 16); }

    int32_t GetFrameNumber() const { return fFrame; }
    bool IsAnimating() const;

private:
    class Repeater;
    int32_t fFrame = 0;
    std::unique_ptr<Repeater> fRepeater;
};

}  // namespace KvelUI

#pragma once
// The Win32 windows: document windows (type 1) are MDI children of the
// frame's client; the others are top-level windows owned by the frame,
// tool windows for types 3 to 5 and palettes, modal frames for dialogs.
#include <windows.h>

#include <vector>

#include "KvelUIWindow.h"

namespace KvelUI {

class KvelUIWindowImpWin : public KvelUIWindowImp {
public:
    explicit KvelUIWindowImpWin(KvelUIWindow* window) : KvelUIWindowImp(window) {}
    ~KvelUIWindowImpWin() override;

    bool Create(uint32_t flags, const KvelUIRect& frame) override;
    // The window's one tooltip control, which its panes' controls join.
    void CreateTooltips() override;
    HWND GetToolTipWindow() const { return fToolTip; }
    // Gives the toolbar back before the window goes.
    void Destroy() override;
    void* GetNativeHandle() override { return fHandle; }
    KvelUIRect GetContentRect() override;
    KvelUIRect GetFrameRect() override;
    void SetContentRect(const KvelUIRect& rect) override;
    void SetFrameRect(const KvelUIRect& rect) override;
    // A dialog that disables the others (class 0x300) disables every other
    // enabled window of the program while shown.
    void Show(KvelUIWindow* parent) override;
    void Hide() override;
    bool IsVisible() override;
    bool IsMinimized() override;
    void BringToFront() override;
    void SetTitle(const KvelSys::Core::uni16string& title) override;
    KvelSys::Core::uni16string GetTitle() override { return fTitle; }
    void SetModified(bool modified) override;
    bool IsActive() override;
    // The old toolbar's control leaves the window, the new one's is made
    // and shown; the content lies below the control's band.
    void SetToolbar(KvelUIToolbar* toolbar) override;
    bool HasToolbar() override;
    int32_t GetToolbarHeight() override;
    KvelUIRect GetScreenRect(const KvelUIRect& rect) override;
    KvelUIRect GetWholeScreenRect(const KvelUIRect& rect) override;

    static KvelUIWindowImpWin* FromWindow(KvelUIWindow* window);
    bool IsMDIChild() const { return fMDIChild; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ShowTitle();
    // The toolbar's control in this window; null without one.
    HWND ToolbarControl();
    void EnableDisabled();
    // The start and end of a move or resize, with the present frame.
    void BroadcastRect(uint32_t code);

    HWND fHandle = nullptr;
    HWND fToolTip = nullptr;
    HWND fMDIClient = nullptr;
    bool fMDIChild = false;
    uint32_t fFlags = 0;
    KvelSys::Core::uni16string fTitle;
    bool fModified = false;
    // Set while the window is given a content of no width or height (a
    // shaded palette), which the system's smallest tracking size forbids.
    bool fFrameOnly = false;
    std::vector<HWND> fDisabled;
    KvelUIMoveTracker fMoveTracker;
};

}  // namespace KvelUI

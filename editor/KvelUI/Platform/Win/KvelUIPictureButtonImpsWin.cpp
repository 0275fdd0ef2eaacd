#include "KvelUIPictureButtonImpsWin.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "KvelUIDrawing.h"
#include "KvelUIDrawingImpWin.h"
#include "KvelUIMenu.h"
#include "KvelUIResourceManager.h"
#include "KvelUISearchFieldImpWin.h"
#include "KvelUISegmentedButtonImpWin.h"
#include "KvelUITheme.h"
#include "KvelUIThemeImpWin.h"

namespace KvelUI {

namespace {

// A click notification of the control itself.
bool IsOwnIconClick(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    return handle && message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
           reinterpret_cast<HWND>(lParam) == handle;
}

void DrawPlaceholderCross(KvelUIDrawing& drawing, const KvelUIRect& frame) {
    const double width = RectWidth(frame), height = RectHeight(frame);
    drawing.SetLineWidth(1.0);
    drawing.BeginPath(0);
    drawing.MoveTo(0.5, 0.5);
    drawing.LineTo(width - 0.5, height - 0.5);
    drawing.EndPath();
    drawing.PaintPath(kPathStroke);
    drawing.BeginPath(0);
    drawing.MoveTo(width - 0.5, 0.5);
    drawing.LineTo(0.5, height - 0.5);
    drawing.EndPath();
    drawing.PaintPath(kPathStroke);
}

}  // namespace

KvelUIPaneImp* MakeWin32PictureButtonImp(const char* operation, KvelUIPane* pane) {
    if (std::strcmp(operation, "CreateImageButtonImp") == 0) return new KvelUIPaneImageButtonImpWin(pane);
    if (std::strcmp(operation, "CreateIconButtonImp") == 0) return new KvelUIPaneIconButtonImpWin(pane);
    if (std::strcmp(operation, "CreateDisclosureButtonImp") == 0) return new KvelUIPaneDisclosureButtonImpWin(pane);
    if (std::strcmp(operation, "CreateBusyIndicatorImp") == 0) return new KvelUIPaneBusyIndicatorImpWin(pane);
    if (std::strcmp(operation, "CreateSegmentedButtonImp") == 0) return new KvelUIPaneSegmentedButtonImpWin(pane);
    if (std::strcmp(operation, "CreateSearchFieldImp") == 0) return new KvelUIPaneSearchFieldImpWin(pane);
    return nullptr;
}

HICON MakeIconFromPicture(const KvelUIDrawingImage* picture) {
    if (!picture || !picture->IsValid()) return nullptr;
    const HDC screen = GetDC(nullptr);
    const HBITMAP color = CreateBitmapFromImage(*picture, screen);
    const HBITMAP mask = CreateBitmapFromImage(*picture, screen);
    ReleaseDC(nullptr, screen);
    HICON icon = nullptr;
    if (color && mask) {
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmColor = color;
        info.hbmMask = mask;
        icon = CreateIconIndirect(&info);
    }
    if (color) DeleteObject(color);
    if (mask) DeleteObject(mask);
    return icon;
}

void GetIconSize(HICON icon, int32_t& width, int32_t& height) {
    width = height = 0;
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return;
    BITMAP bitmap{};
    const HBITMAP measured = info.hbmColor ? info.hbmColor : info.hbmMask;
    if (measured && GetObjectW(measured, sizeof(bitmap), &bitmap)) {
        width = bitmap.bmWidth;
        height = bitmap.bmHeight;
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
}

bool CreateCustomPaintedWindow(KvelUIPaneImpWin& imp, KvelUIPane* parent, const KvelUIRect& frame) {
    const HWND parentHandle = parent ? KvelUIPaneImpWin::NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    const HWND handle =
        CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_CLIPSIBLINGS | SS_NOTIFY, frame.left, frame.top,
                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    imp.SetHandle(handle);
    imp.Subclass();
    imp.SetUsesCapture(true);
    return true;
}

// Icon button.

KvelUIPaneIconButtonImpWin::~KvelUIPaneIconButtonImpWin() {
    fHoldTimer.reset();
    if (fIcon) DestroyIcon(fIcon);
}

bool KvelUIPaneIconButtonImpWin::Create(KvelUIPane* parent, const KvelUIRect& frame, KvelUIDrawingImage* picture) {
    const HWND parentHandle = parent ? KvelUIPaneImpWin::NativeParentOf(parent) : nullptr;
    if (!parentHandle) return false;
    const HWND handle =
        CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | BS_NOTIFY | BS_ICON, frame.left, frame.top,
                        RectWidth(frame), RectHeight(frame), parentHandle, nullptr, nullptr, nullptr);
    if (!handle) return false;
    // The native button paints itself.
    SetDoubleBuffered(false);
    SetHandle(handle);
    Subclass();
    SetImage(picture);
    return true;
}

void KvelUIPaneIconButtonImpWin::SetImage(KvelUIDrawingImage* picture) {
    const HWND handle = GetHandle();
    const HICON icon = MakeIconFromPicture(picture);
    if (handle) {
        SetWindowLongPtrW(handle, GWL_STYLE, GetWindowLongPtrW(handle, GWL_STYLE) | BS_ICON);
        SendMessageW(handle, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
        InvalidateRect(handle, nullptr, TRUE);
    }
    if (fIcon) DestroyIcon(fIcon);
    fIcon = icon;
}

void KvelUIPaneIconButtonImpWin::SetButtonType(int32_t type) {
    if (type == fType) return;
    fType = type;
    const HWND handle = GetHandle();
    if (!handle) return;
    LONG_PTR style = GetWindowLongPtrW(handle, GWL_STYLE) & ~LONG_PTR(BS_PUSHLIKE | 0x3);
    style |= WS_CHILD | WS_VISIBLE | BS_NOTIFY | BS_ICON;
    if (type == kIconButtonToggle) style |= BS_PUSHLIKE | BS_AUTOCHECKBOX;
    SetWindowLongPtrW(handle, GWL_STYLE, style);
}

void KvelUIPaneIconButtonImpWin::SetChecked(bool on) {
    if (GetHandle()) SendMessageW(GetHandle(), BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool KvelUIPaneIconButtonImpWin::IsChecked() {
    return GetHandle() && SendMessageW(GetHandle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void KvelUIPaneIconButtonImpWin::GetNaturalFrame(KvelUIRect& frame) {
    if (!fIcon) {
        frame = MakeRect(0, 0, 1, 1);
        return;
    }
    int32_t width = 0, height = 0;
    GetIconSize(fIcon, width, height);
    frame = MakeRect(0, 0, height + 4, width + 4);
}

void KvelUIPaneIconButtonImpWin::ShowMenu() {
    auto* pane = dynamic_cast<KvelUIPaneIconButton*>(GetPane());
    if (!pane) return;
    std::unique_ptr<KvelUIPopupMenu> menu(pane->CreateMenu());
    if (menu->GetItemCount() == 0) return;
    const KvelUIRect& screen = pane->GetScreenFrame();
    if (KvelUIMenuItem* chosen = menu->PopUp(KvelUIPoint{screen.bottom, screen.left})) pane->MenuItemChosen(chosen);
}

LRESULT KvelUIPaneIconButtonImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND handle = GetHandle();
    if (message == WM_CTLCOLORBTN && reinterpret_cast<HWND>(lParam) == handle && handle) {
        const HDC context = reinterpret_cast<HDC>(wParam);
        SetBkMode(context, TRANSPARENT);
        KvelUITheme* theme = GetPane()->GetTheme();
        if (auto* themeImp = theme ? dynamic_cast<KvelUIThemeImpWin*>(theme->GetImp()) : nullptr)
            return reinterpret_cast<LRESULT>(themeImp->GetBackgroundBrush(GetPane()));
    }
    if (window == handle && message == WM_LBUTTONDOWN) {
        if (fType == kIconButtonMenu) {
            ShowMenu();
            return 0;
        }
        if (fType == kIconButtonHoldMenu) {
            if (!fHoldTimer) fHoldTimer = std::make_unique<KvelUIIconHoldTimer>([this] { ShowMenu(); });
            if (!fHoldTimer->IsRunning()) fHoldTimer->Start();
        }
    }
    if (IsOwnIconClick(handle, message, wParam, lParam)) {
        if (fType == kIconButtonMenu) {
            ShowMenu();
            return 0;
        }
        if (fType == kIconButtonHoldMenu) {
            // The delay has passed: the menu was the answer to this press.
            if (!IsHoldPending()) return 0;
            fHoldTimer->Stop();
        }
        if (fType == kIconButtonPush || fType == kIconButtonHoldMenu || fType == kIconButtonToggle) {
            GetPane()->BroadcastHitAction({0, 0});
            return 0;
        }
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

// Disclosure button.

KvelUIPaneDisclosureButtonImpWin::KvelUIPaneDisclosureButtonImpWin(KvelUIPane* pane)
    : KvelUIPaneImp(pane), KvelUIPaneDisclosureButtonImp(pane), KvelUIPaneImpWin(pane) {
    fClosed = KvelUIResourceManager::Instance().GetImage("Closed", "KvelUI");
    fDisclosedImage = KvelUIResourceManager::Instance().GetImage("Disclosed", "KvelUI");
}

void KvelUIPaneDisclosureButtonImpWin::SetDisclosed(bool on) {
    if (on == fDisclosed) return;
    fDisclosed = on;
    GetPane()->Invalidate();
}

void KvelUIPaneDisclosureButtonImpWin::Draw(const KvelUIRect&) {
    KvelUIDrawing drawing(GetPane(), 2);
    if (!drawing.BeginDrawing()) return;
    KvelUIDrawingImage* image = fDisclosed ? fDisclosedImage : fClosed;
    if (image && image->IsValid()) drawing.DrawImage(*image);
    else DrawPlaceholderCross(drawing, GetPane()->GetFrame());
    drawing.EndDrawing();
}

void KvelUIPaneDisclosureButtonImpWin::GetNaturalFrame(KvelUIRect& frame) {
    if (!fClosed || !fDisclosedImage) {
        frame = MakeRect(0, 0, 8, 8);
        return;
    }
    frame = MakeRect(0, 0, int32_t(std::max(fClosed->GetHeight(), fDisclosedImage->GetHeight())),
                     int32_t(std::max(fClosed->GetWidth(), fDisclosedImage->GetWidth())));
}

LRESULT KvelUIPaneDisclosureButtonImpWin::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == GetHandle() && message == WM_LBUTTONDOWN) {
        SetDisclosed(!fDisclosed);
        GetPane()->BroadcastHitAction({0, GetMouseKeyModifiers(wParam)});
    }
    return KvelUIPaneImpWin::WindowProc(window, message, wParam, lParam);
}

// Busy indicator.

class KvelUIPaneBusyIndicatorImpWin::Repeater : public KvelUIRepeater {
public:
    explicit Repeater(KvelUIPaneBusyIndicatorImpWin* owner) : KvelUIRepeater(0.0875), fOwner(owner) {}
    void Fire() override { fOwner->Advance(); }

private:
    KvelUIPaneBusyIndicatorImpWin* fOwner;
};

KvelUIPaneBusyIndicatorImpWin::KvelUIPaneBusyIndicatorImpWin(KvelUIPane* pane)
    : KvelUIPaneImp(pane), KvelUIPaneBusyIndicatorImp(pane), KvelUIPaneLightweightImp(pane),
      fRepeater(std::make_unique<Repeater>(this)) {}

KvelUIPaneBusyIndicatorImpWin::~KvelUIPaneBusyIndicatorImpWin() { fRepeater.reset(); }

bool KvelUIPaneBusyIndicatorImpWin::IsAnimating() const { return fRepeater && fRepeater->IsRunning(); }

bool KvelUIPaneBusyIndicatorImpWin::Create(KvelUIPane*, const KvelUIRect&) {
    fRepeater->Start();
    return true;
}

bool KvelUIPaneBusyIndicatorImpWin::Advance() {
    if (fFrame != 0) Invalidate(nullptr);
    ++fFrame;
    if (fFrame > 8) fFrame = 1;
    return true;
}

void KvelUIPaneBusyIndicatorImpWin::Draw(const KvelUIRect&) {
    char name[16];
    std::snprintf(name, sizeof(name), "Busy-%d", int(fFrame));
    KvelUIDrawingImage* image = KvelUIResourceManager::Instance().GetImage(name, "KvelUI");
    if (!image || !image->IsValid()) return;
    KvelUIDrawing drawing(GetPane(), 2);
    if (!drawing.BeginDrawing()) return;
    drawing.DrawImage(*image, MakeRect(0, 0, 16, 16));
    drawing.EndDrawing();
}

void KvelUIPaneBusyIndicatorImpWin::SetVisible(bool on) {
    KvelUIPaneLightweightImp::SetVisible(on);
    if (GetPane()->IsVisible()) fRepeater->Start();
    else fRepeater->Stop();
}

}  // namespace KvelUI

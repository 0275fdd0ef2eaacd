/*
 * Turns pictures into cursors and system icons into pictures. A cursor object holds one handle
 * plus a flag telling whether it made that handle, and each change goes through Drop, so an owned
 * handle is destroyed and a shared one merely forgotten. Icons are drawn into a bitmap in memory
 * and their pixels copied out.
 */
#include "KvelUICursorImpWin.h"

#include <algorithm>
#include <vector>

#include "KvelUIDrawingImpWin.h"
#include "KvelUIResourceManager.h"
#include "KvelUIWin32Support.h"

namespace KvelUI {

namespace {

KvelUIDrawingImage* IconImage(HICON icon) {
    if (!icon) return nullptr;
    const int size = GetSystemMetrics(SM_CXICON) > 0 ? GetSystemMetrics(SM_CXICON) : 32;
    void* bits = nullptr;
    HBITMAP bitmap = MakeDib(size, size, &bits);
    if (!bitmap || !bits) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    // GDI may queue drawing calls, so they are flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    SelectObject(dc, old);
    DeleteDC(dc);
    const auto* in = static_cast<const uint8_t*>(bits);
    std::vector<uint8_t> argb(size_t(size) * size * 4);
    // The bitmap stores blue, green, red, alpha, and the image wants alpha first: bytes 10, 20,
    // 30, 255 become 255, 30, 20, 10.
    for (size_t i = 0; i < size_t(size) * size; ++i) {
        argb[i * 4] = in[i * 4 + 3];
        argb[i * 4 + 1] = in[i * 4 + 2];
        argb[i * 4 + 2] = in[i * 4 + 1];
        argb[i * 4 + 3] = in[i * 4];
    }
    // The bits belong to the bitmap, so it is deleted only after the copy.
    DeleteObject(bitmap);
    auto* image = new KvelUIDrawingImage;
    image->SetPixels(argb.data(), argb.size(), KvelUIDrawingImage::kARGB, uint32_t(size), uint32_t(size));
    return image;
}

}  // namespace

HCURSOR GetSystemCursor(int32_t kind) {
    LPCSTR name = IDC_ARROW;
    switch (kind) {
        case 5: name = IDC_IBEAM; break;
        case 6: name = IDC_CROSS; break;
        case 10: name = IDC_HAND; break;
        case 11: name = IDC_WAIT; break;
        case 12: name = IDC_SIZEWE; break;
        case 13: name = IDC_SIZENS; break;
        case 17: name = IDC_NO; break;
        default: break;
    }
    return LoadCursorA(nullptr, name);
}

KvelUICursorImpWin::~KvelUICursorImpWin() { Drop(); }

void KvelUICursorImpWin::Drop() {
    // System cursors are shared and never destroyed.
    if (fOwned && fCursor) DestroyIcon(fCursor);
    fCursor = nullptr;
    fOwned = false;
}

void KvelUICursorImpWin::CreateFromImage(KvelUIDrawingImage* image, int32_t hotSpotY, int32_t hotSpotX) {
    KvelUICursorImp::CreateFromImage(image, hotSpotY, hotSpotX);
    Drop();
    if (!image) return;
    HBITMAP mask = CreateBitmapFromImage(*image, nullptr);
    HBITMAP color = CreateBitmapFromImage(*image, nullptr);
    if (mask && color) {
        // FALSE asks for a cursor, not an icon. ICONINFO takes x before y, the reverse of this
        // method's parameters, and negative hot spots become 0.
        ICONINFO info = {FALSE, DWORD(std::max(hotSpotX, 0)), DWORD(std::max(hotSpotY, 0)), mask, color};
        fCursor = CreateIconIndirect(&info);
        fOwned = fCursor != nullptr;
    }
    // CreateIconIndirect copies both bitmaps, so they are deleted whether or not it succeeded.
    if (mask) DeleteObject(mask);
    if (color) DeleteObject(color);
}

void KvelUICursorImpWin::MakeStandard(int32_t kind) {
    KvelUICursorImp::MakeStandard(kind);
    Drop();
    if (kind == 8 || kind == 9) {
        KvelUIDrawingImage* hand =
            KvelUIResourceManager::Instance().GetImage(kind == 8 ? "Crsr_ClosedHand" : "Crsr_OpenHand", "KvelUI");
        if (hand) {
            CreateFromImage(hand, 16, 16);
            // CreateFromImage has just told the base class that this is a picture cursor, so the
            // standard kind is set again.
            KvelUICursorImp::MakeStandard(kind);
            if (fCursor) return;
        }
    }
    // Kinds 8 and 9 end here when their picture is absent or no cursor could be made from it, and
    // then get the arrow.
    fCursor = GetSystemCursor(kind);
}

void KvelUICursorImpWin::Show() {
    // SetCursor with null would hide the pointer, so without a handle the current cursor stays.
    if (fCursor) ::SetCursor(fCursor);
}

KvelUIDrawingImage* GetStandardIconImage(int32_t kind) {
    LPCSTR name = nullptr;
    switch (kind) {
        case 0: name = IDI_ERROR; break;
        case 1: name = IDI_WARNING; break;
        case 2: name = IDI_INFORMATION; break;
        default: return nullptr;
    }
    return IconImage(LoadIconA(nullptr, name));
}

KvelUIDrawingImage* GetApplicationIconImage() {
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    if (!icon) icon = LoadIconA(nullptr, IDI_APPLICATION);
    return IconImage(icon);
}

}  // namespace KvelUI

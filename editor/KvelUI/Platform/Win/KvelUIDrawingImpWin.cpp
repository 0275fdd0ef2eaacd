/*
 * Draws paths, text and pictures through GDI into a pane's buffer, an off-screen bitmap or a
 * picture, and converts pixels between picture formats and 32-bit GDI bitmaps. ChangeContext
 * attaches a device context, after which drawing calls act on it and on a shadow bitmap of the
 * same size. GDI pens and brushes have no opacity, so translucent shapes are painted solid on the
 * shadow, blended over the context, and the shadow is then copied afresh. GDI objects made on the
 * way are collected in fMade and must be deselected before they are deleted. Drawing belongs
 * between BeginDrawing and EndDrawing, which also flushes GDI before pixels are read.
 */
#include "KvelUIDrawingImpWin.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "KvelUIPane.h"
#include "KvelUIPaneImpWin.h"
#include "Uni16Conversions.h"

namespace KvelUI {

namespace {

using KvelSys::Core::uni16string;

// Doubles become GDI integers by truncation toward zero.
LONG Trunc(double v) {
    // The test is written so that NaN fails it and becomes 0. Values out of range stop at the
    // limits: 3e9 gives 2147483647. The lower limit is -2147483647, which can still be negated.
    // Within range, -2.9 becomes -2.
    if (!(v > -2147483648.0 && v < 2147483647.0)) return v > 0 ? 2147483647 : (v < 0 ? -2147483647 : 0);
    return LONG(v);
}

RECT ToRect(const KvelUIDrawingRect& r) { return RECT{Trunc(r.left), Trunc(r.top), Trunc(r.right), Trunc(r.bottom)}; }

// XFORM lists its members as eM11, eM12, eM21, eM22, so b and c change places: x' = a*x + b*y + tx
// and y' = c*x + d*y + ty. FromXForm makes the same exchange on the way back.
XFORM ToXForm(const KvelUITransform& t) {
    return XFORM{FLOAT(t.a), FLOAT(t.c), FLOAT(t.b), FLOAT(t.d), FLOAT(t.tx), FLOAT(t.ty)};
}

KvelUITransform FromXForm(const XFORM& f) { return KvelUITransform{f.eM11, f.eM21, f.eM12, f.eM22, f.eDx, f.eDy}; }

const XFORM kIdentity = {1, 0, 0, 1, 0, 0};

COLORREF ToColor(const KvelUIRGBColor& color) {
    // Truncates and then clamps: 0.5 becomes 127 and 1.2 becomes 255.
    auto byte = [](float v) { return BYTE(std::clamp(int(v * 255), 0, 255)); };
    return RGB(byte(color.red), byte(color.green), byte(color.blue));
}

// False when no bitmap is selected or its size is empty. Without a bitmap the two outputs keep
// their values, which Blend relies on.
bool SizeOfSelectedBitmap(HDC context, int32_t& width, int32_t& height) {
    BITMAP info = {};
    HGDIOBJ bitmap = context ? GetCurrentObject(context, OBJ_BITMAP) : nullptr;
    if (!bitmap || GetObjectW(bitmap, sizeof(info), &info) == 0) return false;
    width = info.bmWidth;
    height = std::abs(info.bmHeight);
    return width > 0 && height > 0;
}

// Bytes of a 32-bit picture of the size, none past the picture budget.
bool Size32(int64_t width, int64_t height, uint64_t& bytes) {
    // A size of 1920 by 1080 gives 8294400 bytes. The sides are limited to 31 bits, so after a
    // true answer callers may narrow them to int32_t.
    if (width <= 0 || height <= 0 || width > 0x7fffffff || height > 0x7fffffff) return false;
    bytes = uint64_t(width) * uint64_t(height) * 4;
    return bytes / 4 / uint64_t(width) == uint64_t(height) && bytes <= KvelUIDrawingImage::kMaxByteCount;
}

}  // namespace

// The caller owns the bitmap and must delete it; the memory behind bits lives as long as the
// bitmap. Null means a bad size, a size over the budget or a GDI failure.
HBITMAP MakeDib(int32_t width, int32_t height, void** bits) {
    *bits = nullptr;
    uint64_t bytes = 0;
    if (!Size32(width, height, bytes)) return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first, so pixel (x, y) starts at byte (y * width + x) *
    // 4. The loops here that fill and read such bitmaps depend on that.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
    if (bitmap && !*bits) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

// ---- Pictures ----

KvelUIDrawingImageImp::~KvelUIDrawingImageImp() { Release(); }

void KvelUIDrawingImageImp::Release() {
    // The memory at fBits belongs to the bitmap, so both pointers are cleared together. A second
    // call finds nothing to delete.
    if (fBitmap) DeleteObject(fBitmap);
    fBitmap = nullptr;
    fBits = nullptr;
    fWidth = fHeight = 0;
    fFormat = KvelUIDrawingImage::kNone;
}

bool KvelUIDrawingImageImp::SetPixels(const uint8_t* pixels, uint64_t byteCount, uint32_t width, uint32_t height,
                                      int32_t format) {
    // The old picture goes first, so a refused call leaves an empty picture, and pixels must not
    // point into the old bits.
    Release();
    const uint32_t bpp = KvelUIDrawingImage::BytesPerPixel(format);
    if (!pixels || bpp == 0 || width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return false;
    // The byte count has to match exactly: a 2 by 2 picture needs 12 bytes as kRGB and 16 as
    // kARGB.
    if (byteCount != uint64_t(width) * height * bpp || byteCount > KvelUIDrawingImage::kMaxByteCount) return false;
    void* bits = nullptr;
    // A picture too large for a DIB section gives no bitmap, never a short
    // copy.
    HBITMAP bitmap = MakeDib(int32_t(width), int32_t(height), &bits);
    if (!bitmap) return false;
    auto* out = static_cast<uint8_t*>(bits);
    const uint64_t count = uint64_t(width) * height;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * bpp;
        uint8_t* q = out + i * 4;
        if (format == KvelUIDrawingImage::kRGB) {
            // GDI keeps blue, green, red and alpha in that byte order; a format without alpha
            // becomes opaque.
            q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = 255;
        } else if (format == KvelUIDrawingImage::kARGB) {
            // GdiAlphaBlend expects colours already multiplied by their alpha: red 200 at alpha
            // 128 is stored as 200 * 128 / 255 = 100.
            const unsigned a = p[0];
            q[0] = uint8_t(p[3] * a / 255), q[1] = uint8_t(p[2] * a / 255), q[2] = uint8_t(p[1] * a / 255);
            q[3] = uint8_t(a);
        } else {
            // GDI drawing leaves alpha 0 behind: such pixels with a colour
            // are opaque.
            q[0] = p[3], q[1] = p[2], q[2] = p[1];
            // In this format the colours are copied without multiplying. The bytes 0, 10, 0, 0 get
            // alpha 255, while four zero bytes stay fully transparent.
            q[3] = p[0] == 0 && (p[1] | p[2] | p[3]) != 0 ? 255 : p[0];
        }
    }
    fBitmap = bitmap;
    fBits = bits;
    fWidth = width;
    fHeight = height;
    fFormat = format;
    return true;
}

// The result is a separate copy that the caller must delete. Null when the picture has no valid
// platform part or the bitmap cannot be made.
HBITMAP CreateBitmapFromImage(const KvelUIDrawingImage& image, HDC) {
    auto* imp = dynamic_cast<KvelUIDrawingImageImp*>(image.GetImp());
    if (!imp || !imp->IsValid()) return nullptr;
    void* bits = nullptr;
    HBITMAP bitmap = MakeDib(int32_t(imp->GetWidth()), int32_t(imp->GetHeight()), &bits);
    if (!bitmap) return nullptr;
    // GDI may still hold batched drawing for the source bitmap; it has to finish before the bits
    // are read directly.
    GdiFlush();
    std::memcpy(bits, imp->GetBits(), size_t(imp->GetWidth()) * imp->GetHeight() * 4);
    return bitmap;
}

// Reads a bitmap, and optionally an icon-style mask, into a new picture owned by the caller.
// GetDIBits converts both to 32 bits whatever their depth, and neither may be selected into a
// context meanwhile. Both row orders end in the same upright picture, since bottom-up rows are
// turned round below.
KvelUIDrawingImage* ImageFromBitmap(HBITMAP color, HBITMAP mask, HDC context, bool topDown) {
    BITMAP info = {};
    if (!color || GetObjectW(color, sizeof(info), &info) == 0) return nullptr;
    const int32_t width = info.bmWidth, height = std::abs(info.bmHeight);
    uint64_t bytes = 0;
    if (!Size32(width, height, bytes)) return nullptr;
    HDC screen = context ? nullptr : GetDC(nullptr);
    HDC dc = context ? context : screen;
    auto read = [&](HBITMAP bitmap, std::vector<uint8_t>& out) {
        BITMAPINFO header = {};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = width;
        header.bmiHeader.biHeight = topDown ? -height : height;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        out.assign(size_t(bytes), 0);
        // Fewer rows than asked for count as failure, so a partly read bitmap never becomes a
        // picture.
        return GetDIBits(dc, bitmap, 0, UINT(height), out.data(), &header, DIB_RGB_COLORS) == height;
    };
    std::vector<uint8_t> pixels, maskPixels;
    const bool ok = read(color, pixels) && (!mask || read(mask, maskPixels));
    if (screen) ReleaseDC(nullptr, screen);
    if (!ok) return nullptr;
    std::vector<uint8_t> argb(static_cast<size_t>(bytes));
    for (int32_t row = 0; row < height; ++row) {
        // Bottom-up rows come in from the last picture row.
        const int32_t target = topDown ? row : height - 1 - row;
        for (int32_t x = 0; x < width; ++x) {
            // With height 3 read bottom-up, row 0 goes to picture row 2. Colour and mask were read
            // in the same order, so from serves both.
            const size_t from = (size_t(row) * width + x) * 4, to = (size_t(target) * width + x) * 4;
            const uint8_t b = pixels[from], g = pixels[from + 1], r = pixels[from + 2], a = pixels[from + 3];
            uint8_t alpha = a;
            if (!mask) {
                // Bitmaps without alpha carry 0 in that byte: a pixel with a colour then counts as
                // opaque, and a black one as transparent.
                if (a == 0) alpha = (b | g | r) != 0 ? 255 : 0;
            } else if (maskPixels[from] == 0) {
                // A black mask pixel shows the picture. The bitmap's own alpha is kept if there is
                // one; 0 is taken as missing and becomes 255.
                alpha = a == 0 ? 255 : a;
            } else {
                alpha = 0;
            }
            argb[to] = alpha, argb[to + 1] = r, argb[to + 2] = g, argb[to + 3] = b;
        }
    }
    auto* image = new KvelUIDrawingImage;
    if (!image->SetPixels(argb.data(), argb.size(), KvelUIDrawingImage::kARGB, uint32_t(width), uint32_t(height))) {
        delete image;
        return nullptr;
    }
    return image;
}

// ---- The GDI drawing ----

template <class Base>
KvelUIDrawingGdi<Base>::~KvelUIDrawingGdi() {
    // The made objects are put back while the memory context still exists; CloseMemory then
    // deletes that context and its bitmap.
    fStates.clear();
    ReleaseMadeObjects();
    CloseMemory();
}

template <class Base>
bool KvelUIDrawingGdi<Base>::OpenMemory(int64_t w, int64_t h) {
    uint64_t bytes = 0;
    // The sides come in as 64-bit values, so a difference of two 32-bit edges is checked before it
    // is narrowed. An open memory is not replaced.
    if (fMemory || !Size32(w, h, bytes)) return false;
    fBitmap = MakeDib(int32_t(w), int32_t(h), &fBits);
    if (!fBitmap) return false;
    fWidth = int32_t(w);
    fHeight = int32_t(h);
    fMemory = CreateCompatibleDC(nullptr);
    // The context's original bitmap is kept for CloseMemory, because a bitmap should be deselected
    // before it is deleted.
    fOldBitmap = SelectObject(fMemory, fBitmap);
    ChangeContext(fMemory);
    return true;
}

template <class Base>
void KvelUIDrawingGdi<Base>::CloseMemory() {
    // Detaching comes first, so that our brush, font and pen leave the context before it is
    // deleted.
    if (fDC == fMemory) ChangeContext(nullptr);
    if (fMemory) {
        SelectObject(fMemory, fOldBitmap);
        DeleteDC(fMemory);
    }
    if (fBitmap) DeleteObject(fBitmap);
    fMemory = nullptr;
    fBitmap = nullptr;
    fBits = nullptr;
}

template <class Base>
void KvelUIDrawingGdi<Base>::ChangeContext(HDC context) {
    if (context == fDC) return;
    // The outgoing context gets back the objects it had before our first selection. fFirst holds
    // the brush, the font and the pen, in the same numbering as the kind passed to Select.
    if (fDC) {
        if (fFirst[0]) SelectObject(fDC, fFirst[0]);
        if (fFirst[1]) SelectObject(fDC, fFirst[1]);
        if (fFirst[2]) SelectObject(fDC, fFirst[2]);
    }
    fFirst[0] = fFirst[1] = fFirst[2] = nullptr;
    fDC = context;
    if (fDC) {
        // World transforms work only in the advanced graphics mode, so it has to be set before
        // SetTransform.
        SetGraphicsMode(fDC, GM_ADVANCED);
        SetBkMode(fDC, TRANSPARENT);
        // The qualified call bypasses the pane's override. fStored already contains the pane's
        // offset, which the override would add a second time.
        KvelUIDrawingGdi<Base>::SetTransform(fStored);
    }
}

template <class Base>
void KvelUIDrawingGdi<Base>::ReleaseMadeObjects() {
    // GDI does not properly delete objects that are still selected, so both contexts get their
    // first objects back before fMade is emptied. The shadow's bitmap is in fMade too, and so the
    // shadow goes with it.
    if (fDC) {
        for (int i = 0; i < 3; ++i)
            if (fFirst[i]) SelectObject(fDC, fFirst[i]);
    }
    fFirst[0] = fFirst[1] = fFirst[2] = nullptr;
    if (fShadow) {
        for (HGDIOBJ first : fShadowFirst)
            if (first) SelectObject(fShadow, first);
        DeleteDC(fShadow);
        fShadow = nullptr;
    }
    for (HGDIOBJ& first : fShadowFirst) first = nullptr;
    for (HGDIOBJ object : fMade) DeleteObject(object);
    fMade.clear();
    // The next font change reads the context's font anew instead of continuing from the old one.
    fFontRead = false;
    fFontSize = 0;
}

template <class Base>
bool KvelUIDrawingGdi<Base>::EndDrawing() {
    if (!fDC) return false;
    // Finishes batched GDI calls, since the picture drawing reads the bitmap's memory right after
    // this.
    GdiFlush();
    // A list that sets a colour per cell makes thousands of brushes in one
    // paint: once no saved state can select them again they go.
    if (fStates.empty()) ReleaseMadeObjects();
    return true;
}

template <class Base>
POINT KvelUIDrawingGdi<Base>::Map(const KvelUIDrawingPoint& p) const {
    // Points go to GDI as they are until the transform changes inside a path; from then on
    // fPending corrects them first. With a pending shift of 10, x = 1.5 becomes 11.5 and is cut to
    // 11.
    if (!fPendingSet) return POINT{Trunc(p.x), Trunc(p.y)};
    const KvelUIDrawingPoint q = fPending.Apply(p);
    return POINT{Trunc(q.x), Trunc(q.y)};
}

template <class Base>
void KvelUIDrawingGdi<Base>::WorldTransform(const XFORM& form) {
    OnBoth([&](HDC dc) { SetWorldTransform(dc, &form); });
}

template <class Base>
void KvelUIDrawingGdi<Base>::SaveState() {
    Saved saved;
    // SaveDC answers a nonzero number, so 0 marks a context that was absent or could not be saved,
    // and RestoreState skips it. The clip rectangle is saved beside it because fClip is our own
    // record.
    saved.context = fDC ? SaveDC(fDC) : 0;
    saved.shadow = fShadow ? SaveDC(fShadow) : 0;
    saved.clipSet = fClipSet;
    saved.clip = fClip;
    fStates.push_back(saved);
    KvelUIDrawingBaseImp::SaveState();
}

template <class Base>
void KvelUIDrawingGdi<Base>::RestoreState() {
    // A restore without a matching save does nothing, in the base class as well.
    if (fStates.empty()) return;
    const Saved saved = fStates.back();
    fStates.pop_back();
    KvelUIDrawingBaseImp::RestoreState();
    if (fDC && saved.context) RestoreDC(fDC, saved.context);
    if (fShadow && saved.shadow) RestoreDC(fShadow, saved.shadow);
    fClipSet = saved.clipSet;
    fClip = saved.clip;
    // Follows RestoreDC because ApplyClip maps the rectangle through the context's current
    // transform.
    OnBoth([this](HDC dc) { ApplyClip(dc); });
    fPendingSet = false;
    // RestoreDC brought back the world transform, so fStored is read from the context. Without a
    // context the base class's restored transform is used.
    XFORM form = kIdentity;
    if (fDC && GetWorldTransform(fDC, &form)) fStored = FromXForm(form);
    else fStored = this->fTransform;
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetTransform(const KvelUITransform& t) {
    this->fTransform = t;
    // Without a context the transform is only remembered; ChangeContext applies it when one is
    // attached.
    if (!fDC) {
        fStored = t;
        return;
    }
    if (!fInPath) {
        fStored = t;
        WorldTransform(ToXForm(t));
        return;
    }
    // GDI transforms path points as they are added: later points go
    // through the requested matrix after the world transform's inverse.
    fStored = t;
    XFORM world = kIdentity;
    GetWorldTransform(fDC, &world);
    // With a world shift of 10 and a requested shift of 30, the pending shift is 20: x = 5 is
    // passed as 25, GDI adds 10, and the point lands at 35 as asked.
    fPending = FromXForm(world).Inverse().After(t);
    fPendingSet = true;
}

template <class Base>
KvelUITransform KvelUIDrawingGdi<Base>::GetTransform() {
    // While a change waits inside a path the context still has the older matrix, so the requested
    // one is answered.
    if (!fDC || (fInPath && fPendingSet)) return fStored;
    XFORM form = kIdentity;
    GetWorldTransform(fDC, &form);
    return FromXForm(form);
}

template <class Base>
void KvelUIDrawingGdi<Base>::BeginPath(int32_t) {
    if (!fDC) return;
    // The shadow has to exist before the path starts, because both contexts record it; one made
    // later would lack the earlier points.
    EnsureShadow();
    OnBoth([](HDC dc) { ::BeginPath(dc); });
    fInPath = true;
    fPendingSet = false;
}

template <class Base>
void KvelUIDrawingGdi<Base>::MoveTo(const KvelUIDrawingPoint& p) {
    const POINT q = Map(p);
    OnBoth([&](HDC dc) { MoveToEx(dc, q.x, q.y, nullptr); });
}

template <class Base>
void KvelUIDrawingGdi<Base>::LineTo(const KvelUIDrawingPoint& p) {
    const POINT q = Map(p);
    OnBoth([&](HDC dc) { ::LineTo(dc, q.x, q.y); });
}

template <class Base>
void KvelUIDrawingGdi<Base>::CurveTo(const KvelUIDrawingPoint& c1, const KvelUIDrawingPoint& c2,
                                     const KvelUIDrawingPoint& end) {
    const POINT points[3] = {Map(c1), Map(c2), Map(end)};
    OnBoth([&](HDC dc) { PolyBezierTo(dc, points, 3); });
}

template <class Base>
void KvelUIDrawingGdi<Base>::ArcTo(const KvelUIDrawingPoint& corner, const KvelUIDrawingPoint& end, double) {
    // A curve through the corner: corner, end, end as the Bézier's points.
    const POINT points[3] = {Map(corner), Map(end), Map(end)};
    OnBoth([&](HDC dc) { PolyBezierTo(dc, points, 3); });
}

template <class Base>
void KvelUIDrawingGdi<Base>::AddArc(const KvelUIDrawingPoint& center, double radius, double start, double end) {
    // The negated comparison also turns away NaN. AngleArc wants degrees and a sweep, so 0 to pi /
    // 2 becomes start 0 and sweep 90. It also draws a line from the current position to the start
    // of the arc.
    if (!(radius >= 0) || radius > 2147483647.0) return;
    const double degrees = 180.0 / 3.14159265358979323846;
    const POINT c = Map(center);
    OnBoth([&](HDC dc) {
        AngleArc(dc, c.x, c.y, DWORD(Trunc(radius)), FLOAT(start * degrees), FLOAT((end - start) * degrees));
    });
}

template <class Base>
void KvelUIDrawingGdi<Base>::ClosePath() {
    OnBoth([](HDC dc) { CloseFigure(dc); });
}

template <class Base>
void KvelUIDrawingGdi<Base>::EndPath() {
    OnBoth([](HDC dc) { ::EndPath(dc); });
    // fPendingSet stays as it is: PaintPath moves the waiting transform into the context once the
    // path has been used.
    fInPath = false;
}

template <class Base>
void KvelUIDrawingGdi<Base>::EnsureShadow() {
    // Made once and kept until ReleaseMadeObjects. If it cannot be made, fShadow stays null and
    // the callers test for that.
    if (fShadow || !fDC) return;
    int32_t width = 0, height = 0;
    if (!SizeOfSelectedBitmap(fDC, width, height)) return;
    // Made compatible with fDC and not with the new memory context, which starts out monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(fDC, width, height);
    if (!bitmap) return;
    fShadow = CreateCompatibleDC(fDC);
    if (!fShadow) {
        DeleteObject(bitmap);
        return;
    }
    SetGraphicsMode(fShadow, GM_ADVANCED);
    SetBkMode(fShadow, TRANSPARENT);
    fShadowWidth = width;
    fShadowHeight = height;
    fMade.push_back(bitmap);
    // The order here is bitmap, brush, font, pen, which differs from the brush, font, pen of
    // fFirst.
    fShadowFirst[0] = SelectObject(fShadow, bitmap);
    // The pen, brush and font of the context, and its text colour.
    fShadowFirst[1] = SelectObject(fShadow, GetCurrentObject(fDC, OBJ_BRUSH));
    fShadowFirst[2] = SelectObject(fShadow, GetCurrentObject(fDC, OBJ_FONT));
    fShadowFirst[3] = SelectObject(fShadow, GetCurrentObject(fDC, OBJ_PEN));
    SetTextColor(fShadow, GetTextColor(fDC));
    // The transform is copied before the clip because ApplyClip maps through it; the pixels come
    // last.
    XFORM world = kIdentity;
    GetWorldTransform(fDC, &world);
    SetWorldTransform(fShadow, &world);
    ApplyClip(fShadow);
    RefreshShadow();
}

template <class Base>
void KvelUIDrawingGdi<Base>::RefreshShadow() {
    if (!fShadow || !fDC) return;
    XFORM world = kIdentity;
    GetWorldTransform(fDC, &world);
    // Both contexts go to the identity so that pixels are copied one to one. The shadow's clip is
    // lifted between SaveDC and RestoreDC, so the copy also covers what lies outside it.
    WorldTransform(kIdentity);
    SaveDC(fShadow);
    SelectClipRgn(fShadow, nullptr);
    BitBlt(fShadow, 0, 0, fShadowWidth, fShadowHeight, fDC, 0, 0, SRCCOPY);
    RestoreDC(fShadow, -1);
    WorldTransform(world);
}

template <class Base>
void KvelUIDrawingGdi<Base>::Blend() {
    // Lays the whole shadow over the context at the current opacity. Where nothing was painted the
    // two agree, so in effect just the new shape shows. RefreshShadow must follow, or the next
    // shape would be blended together with this one at full strength.
    if (!fShadow || !fDC || fOpacity == 1.0) return;
    // The path was painted on the shadow; the context's own record of it is dropped unpainted.
    AbortPath(fDC);
    XFORM world = kIdentity;
    GetWorldTransform(fDC, &world);
    WorldTransform(kIdentity);
    int32_t width = fShadowWidth, height = fShadowHeight;
    // If the context has no bitmap to measure, the shadow's size stays in use.
    SizeOfSelectedBitmap(fDC, width, height);
    // The alpha is one constant for the surface: 0.5 gives 127. The shadow's alpha bytes are not
    // used.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, BYTE(std::clamp(int(fOpacity * 255), 0, 255)), 0};
    GdiAlphaBlend(fDC, 0, 0, width, height, fShadow, 0, 0, std::min(width, fShadowWidth),
                  std::min(height, fShadowHeight), blend);
    WorldTransform(world);
}

template <class Base>
void KvelUIDrawingGdi<Base>::Select(HGDIOBJ object, int kind) {
    if (!object) return;
    // Replaced objects are not deleted at once, since a saved state may select them again;
    // ReleaseMadeObjects deletes them later.
    fMade.push_back(object);
    if (fDC) {
        HGDIOBJ old = SelectObject(fDC, object);
        // Just the first object replaced is the context's own; later ones are ours.
        if (!fFirst[kind]) fFirst[kind] = old;
    }
    if (fShadow) SelectObject(fShadow, object);
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetFillColor(const KvelUIRGBColor& color, double opacity) {
    // Opaque paths and text reach the context without the shadow, so it is brought up to date when
    // the opacity leaves 1.
    if (fOpacity == 1.0 && opacity != 1.0) {
        EnsureShadow();
        RefreshShadow();
    }
    // Fill and stroke share this one opacity, so the colour set last decides it. The fill colour
    // is also the text colour.
    fOpacity = opacity;
    const COLORREF c = ToColor(color);
    OnBoth([&](HDC dc) { SetTextColor(dc, c); });
    if (!fDC) return;
    LOGBRUSH brush = {BS_SOLID, c, 0};
    Select(CreateBrushIndirect(&brush), 0);
}

template <class Base>
void KvelUIDrawingGdi<Base>::MakePen() {
    if (!fDC) return;
    LOGBRUSH brush = {BS_SOLID, fStroke, 0};
    // A pen cannot be altered, so a change of colour, width or dash makes a new one. Widths below
    // 1 are raised: 0.4 is cut to 0 and becomes 1.
    const DWORD width = DWORD(std::max<LONG>(1, Trunc(fLineWidth)));
    Select(ExtCreatePen(PS_GEOMETRIC | (fDashed ? PS_DASH : PS_SOLID) | PS_ENDCAP_FLAT | PS_JOIN_MITER, width, &brush,
                        0, nullptr),
           2);
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetStrokeColor(const KvelUIRGBColor& color, double opacity) {
    if (fOpacity == 1.0 && opacity != 1.0) {
        EnsureShadow();
        RefreshShadow();
    }
    fOpacity = opacity;
    fStroke = ToColor(color);
    MakePen();
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetLineWidth(double width) {
    fLineWidth = width;
    MakePen();
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetLineDashed(bool dashed) {
    fDashed = dashed;
    MakePen();
}

template <class Base>
void KvelUIDrawingGdi<Base>::PaintPath(int32_t mode) {
    if (!fDC) return;
    // A stroke without a pen of ours has the line width 1 in black.
    if (!fFirst[2]) MakePen();
    // Translucent painting goes to the shadow and is blended below; without a shadow it goes
    // straight to the context.
    HDC target = fOpacity != 1.0 && fShadow ? fShadow : fDC;
    const bool stroke = (mode & kPathStroke) != 0;
    const bool winding = (mode & kPathFillNonZero) != 0, evenOdd = (mode & kPathFillEvenOdd) != 0;
    // When both fill rules are asked for, the nonzero one wins. A mode with neither fill nor
    // stroke discards the path.
    if (winding || evenOdd) SetPolyFillMode(target, evenOdd && !winding ? ALTERNATE : WINDING);
    if ((winding || evenOdd) && stroke) StrokeAndFillPath(target);
    else if (winding || evenOdd) FillPath(target);
    else if (stroke) StrokePath(target);
    else AbortPath(target);
    // The path is used up, so the waiting transform can become the world transform. fInPath is
    // lowered meanwhile, since SetTransform would otherwise compute another pending matrix. The
    // qualified call keeps the pane's offset from being added again.
    if (fPendingSet) {
        fPendingSet = false;
        const bool inPath = fInPath;
        fInPath = false;
        KvelUIDrawingGdi<Base>::SetTransform(fStored);
        fInPath = inPath;
    }
    if (fOpacity != 1.0) {
        // The refresh after blending gives the shadow the finished result as the ground for the
        // next shape.
        Blend();
        RefreshShadow();
    } else if (fShadow) {
        // The shadow recorded the same path but did not paint it, so its copy is dropped.
        AbortPath(fShadow);
    }
}

template <class Base>
void KvelUIDrawingGdi<Base>::AddRect(const KvelUIDrawingRect& rect) {
    MoveTo({rect.left, rect.top});
    LineTo({rect.right, rect.top});
    LineTo({rect.right, rect.bottom});
    LineTo({rect.left, rect.bottom});
    ClosePath();
}

template <class Base>
void KvelUIDrawingGdi<Base>::FillRect(const KvelUIDrawingRect& rect) {
    if (!fDC) return;
    const RECT r = ToRect(rect);
    // An opaque rectangle is painted on both surfaces, which keeps them equal without a copy. A
    // translucent one is painted on the shadow and blended, and is left out if no shadow can be
    // made.
    if (fOpacity == 1.0) {
        ::FillRect(fDC, &r, static_cast<HBRUSH>(GetCurrentObject(fDC, OBJ_BRUSH)));
        if (fShadow) ::FillRect(fShadow, &r, static_cast<HBRUSH>(GetCurrentObject(fShadow, OBJ_BRUSH)));
        return;
    }
    EnsureShadow();
    if (!fShadow) return;
    ::FillRect(fShadow, &r, static_cast<HBRUSH>(GetCurrentObject(fShadow, OBJ_BRUSH)));
    Blend();
    RefreshShadow();
}

template <class Base>
void KvelUIDrawingGdi<Base>::ApplyClip(HDC context) {
    if (!context) return;
    if (!fClipSet) {
        SelectClipRgn(context, nullptr);
        return;
    }
    POINT corners[2] = {{Trunc(fClip.left), Trunc(fClip.top)}, {Trunc(fClip.right), Trunc(fClip.bottom)}};
    // Clip regions are in device units, so the corners go through the current transform. A
    // flipping transform exchanges top and bottom, which min and max put in order again.
    LPtoDP(context, corners, 2);
    HRGN region = CreateRectRgn(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                                std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y));
    SelectClipRgn(context, region);
    // SelectClipRgn works with a copy, so the region can be deleted here.
    DeleteObject(region);
}

template <class Base>
void KvelUIDrawingGdi<Base>::ClipToRect(const KvelUIDrawingRect& rect) {
    // A further clip is intersected with the present one: 0 to 100 with 50 to 200 leaves 50 to
    // 100. The clip widens again through RestoreState.
    if (fClipSet) {
        fClip.top = std::max(fClip.top, rect.top);
        fClip.left = std::max(fClip.left, rect.left);
        fClip.bottom = std::min(fClip.bottom, rect.bottom);
        fClip.right = std::min(fClip.right, rect.right);
    } else {
        fClip = rect;
        fClipSet = true;
    }
    OnBoth([this](HDC dc) { ApplyClip(dc); });
}

template <class Base>
KvelUIDrawingRect KvelUIDrawingGdi<Base>::GetClipRect() {
    // Without a clip the answer is a default rectangle, not the size of the surface.
    return fClipSet ? fClip : KvelUIDrawingRect();
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetFontSize(double size) {
    if (!fDC) return;
    // The first font change starts from the context's font, so that attributes not set here carry
    // over.
    if (!fFontRead) GetObjectW(GetCurrentObject(fDC, OBJ_FONT), sizeof(fFont), &fFont), fFontRead = true;
    fFont.lfHeight = Trunc(size);
    // Width 0 lets GDI choose the letter width that suits the new height.
    fFont.lfWidth = 0;
    fFontSize = size;
    Select(CreateFontIndirectW(&fFont), 1);
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetFontName(const std::string& name) {
    if (!fDC) return;
    if (!fFontRead) GetObjectW(GetCurrentObject(fDC, OBJ_FONT), sizeof(fFont), &fFont), fFontRead = true;
    const uni16string face = ::AnsiStringToUni16(name);
    // The face field holds LF_FACESIZE characters, so at most 31 are copied; clearing the field
    // first leaves the terminating zero.
    const size_t n = std::min<size_t>(face.size(), LF_FACESIZE - 1);
    std::memset(fFont.lfFaceName, 0, sizeof(fFont.lfFaceName));
    std::memcpy(fFont.lfFaceName, face.data(), n * sizeof(char16_t));
    Select(CreateFontIndirectW(&fFont), 1);
}

template <class Base>
void KvelUIDrawingGdi<Base>::ShowText(const uni16string& text) {
    if (!fDC) return;
    // The state is saved because the alignment, and perhaps the world transform, change below;
    // RestoreState takes both back.
    SaveState();
    HDC target = fOpacity != 1.0 && fShadow ? fShadow : fDC;
    SetBkMode(target, TRANSPARENT);
    SetTextAlign(target, TA_BASELINE | TA_LEFT);
    int x = Trunc(this->fTextPosition.x), y = Trunc(this->fTextPosition.y);
    // Where heights grow upwards the flip places the text, but its letters
    // stand the right way up: they are drawn mirrored back at their place.
    XFORM world = kIdentity;
    // A negative determinant means the transform mirrors. Say the world turns y into 100 - y and
    // the text stands at (20, 30), device row 70. A letter top at -8 becomes 38 through the mirror
    // and then row 62, above the baseline. The mirror already holds the position, so x and y
    // become 0.
    if (GetWorldTransform(target, &world) && world.eM11 * world.eM22 - world.eM12 * world.eM21 < 0) {
        const XFORM mirror = {1, 0, 0, -1, FLOAT(x), FLOAT(y)};
        XFORM placed = kIdentity;
        if (CombineTransform(&placed, &mirror, &world) && SetWorldTransform(target, &placed)) x = y = 0;
    }
    const BOOL drawn = TextOutW(target, x, y, text.c_str(), int(text.size()));
    if (drawn && target == fShadow && fOpacity != 1.0) {
        Blend();
        RefreshShadow();
    }
    RestoreState();
}

template <class Base>
KvelUIDrawingPoint KvelUIDrawingGdi<Base>::MeasureText(const uni16string& text) {
    SIZE size = {0, 0};
    if (!fDC || text.empty()) return {0, 0};
    if (!fFontRead) {
        // No font of the drawing's own: the one its rectangle texts use.
        HGDIOBJ old = SelectObject(fDC, GetStockObject(DEFAULT_GUI_FONT));
        GetTextExtentPoint32W(fDC, text.c_str(), int(text.size()), &size);
        SelectObject(fDC, old);
        return {double(size.cx), double(size.cy)};
    }
    // The drawing's font at its exact size: measured at a large whole
    // height and scaled back, since a font of one or two pixels has no
    // usable extents and callers measure at size 1 to scale from there.
    constexpr double kMeasureHeight = 256;
    // If only the name was set, the height comes from the font that was read. Its sign is kept,
    // because GDI takes positive heights as cell heights and negative ones as character heights.
    const double asked = fFontSize != 0 ? fFontSize : double(fFont.lfHeight);
    if (asked == 0) {
        // The font's own default height: measured as it is.
        GetTextExtentPoint32W(fDC, text.c_str(), int(text.size()), &size);
        return {double(size.cx), double(size.cy)};
    }
    LOGFONTW large = fFont;
    large.lfHeight = asked < 0 ? -LONG(kMeasureHeight) : LONG(kMeasureHeight);
    large.lfWidth = 0;
    HFONT font = CreateFontIndirectW(&large);
    if (!font) return {0, 0};
    HGDIOBJ old = SelectObject(fDC, font);
    GetTextExtentPoint32W(fDC, text.c_str(), int(text.size()), &size);
    SelectObject(fDC, old);
    DeleteObject(font);
    // At size 12 a text 512 wide at height 256 gives 512 * 12 / 256 = 24.
    const double factor = std::abs(asked) / kMeasureHeight;
    return {double(size.cx) * factor, double(size.cy) * factor};
}


template <class Base>
uni16string KvelUIDrawingGdi<Base>::TextToDraw(const uni16string& text, const KvelUIDrawingRect& rect,
                                               int32_t truncation) {
    const double width = rect.right - rect.left;
    // Mode 1 shortens in the middle and mode 2 at the end; other modes return the text unchanged.
    if (truncation == 1) {
        // In the font the rectangle texts are drawn in, whatever the drawing's own.
        auto measure = [this](const uni16string& t) {
            SIZE size = {0, 0};
            if (!fDC || t.empty()) return 0.0;
            HGDIOBJ old = SelectObject(fDC, GetStockObject(DEFAULT_GUI_FONT));
            GetTextExtentPoint32W(fDC, t.c_str(), int(t.size()), &size);
            SelectObject(fDC, old);
            return double(size.cx);
        };
        auto compact = [this](const uni16string& path, double room) {
            // The system's path compaction keeps the start and the file name.
            std::vector<char16_t> buffer(path.begin(), path.end());
            // DT_MODIFYSTRING may write up to four characters past the text, so there is spare
            // room, and its zeros end the string. DT_CALCRECT keeps DrawTextW from painting.
            buffer.resize(path.size() + 8, 0);
            RECT r = {0, 0, Trunc(room), 1000};
            HGDIOBJ old = SelectObject(fDC, GetStockObject(DEFAULT_GUI_FONT));
            DrawTextW(fDC, buffer.data(), int(path.size()), &r,
                      DT_PATH_ELLIPSIS | DT_MODIFYSTRING | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
            SelectObject(fDC, old);
            return uni16string(buffer.data());
        };
        return TruncateMiddle(text, width, measure, compact);
    }
    if (truncation == 2 && fDC) {
        std::vector<char16_t> buffer(text.begin(), text.end());
        // The same spare room is needed for the end ellipsis. The font is the one DrawTextInRect
        // selects, so the shortened text fits what is drawn.
        buffer.resize(text.size() + 8, 0);
        RECT r = ToRect(rect);
        HGDIOBJ old = SelectObject(fDC, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(fDC, buffer.data(), int(text.size()), &r,
                  DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        SelectObject(fDC, old);
        return uni16string(buffer.data());
    }
    return text;
}

template <class Base>
void KvelUIDrawingGdi<Base>::DrawTextInRect(const uni16string& text, const KvelUIDrawingRect& rect,
                                            int32_t alignment, int32_t truncation) {
    if (!fDC) return;
    const uni16string shown = TextToDraw(text, rect, truncation);
    // Lines break between words and ampersands are drawn as they are. Truncation 2 needs a single
    // line, so the word breaking is taken out again. Alignments other than 1 and 2 stay at the
    // left.
    UINT format = DT_NOPREFIX | DT_WORDBREAK;
    if (alignment == 1) format |= DT_CENTER;
    else if (alignment == 2) format |= DT_RIGHT;
    if (truncation == 2) format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_END_ELLIPSIS;
    SaveState();
    // RECT and font are set up for each context separately, because DrawTextW may change the
    // rectangle and the old font has to go back where it came from.
    OnBoth([&](HDC dc) {
        RECT r = ToRect(rect);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_TOP | TA_LEFT);
        DrawTextW(dc, shown.c_str(), int(shown.size()), &r, format);
        SelectObject(dc, old);
    });
    RestoreState();
}

template <class Base>
void KvelUIDrawingGdi<Base>::DrawImage(const KvelUIDrawingImage& image, const KvelUIDrawingRect* rect) {
    auto* imp = dynamic_cast<KvelUIDrawingImageImp*>(image.GetImp());
    if (!fDC || !imp || !imp->IsValid()) return;
    const int width = int(imp->GetWidth()), height = int(imp->GetHeight());
    // Without a rectangle the picture is drawn at the origin in its own size.
    RECT r = {0, 0, width, height};
    if (rect) r = ToRect(*rect);
    SaveState();
    HDC source = CreateCompatibleDC(fDC);
    HGDIOBJ old = SelectObject(source, imp->GetBitmap());
    LONG h = r.bottom - r.top;
    // Pictures without alpha are copied, with scaling if the size differs. Others, and upside-down
    // ones, are blended; an RGB picture stays opaque there because its alpha bytes are 255.
    if (imp->GetFormat() == KvelUIDrawingImage::kRGB && h >= 0) {
        if (r.right - r.left == width && h == height)
            BitBlt(fDC, r.left, r.top, width, height, source, 0, 0, SRCCOPY);
        else
            StretchBlt(fDC, r.left, r.top, r.right - r.left, h, source, 0, 0, width, height, SRCCOPY);
    } else {
        LONG top = r.top;
        if (h < 0) {
            // Bottom above top: the picture upside down between them.
            h = -h;
            top = r.bottom;
            // GdiAlphaBlend accepts no negative height, so the mirroring is left to the transform.
            // With top 100 and bottom 40 the picture is placed at 40 with height 60, and y becomes
            // 140 - y, which exchanges the two edges.
            const XFORM flip = {1, 0, 0, -1, 0, FLOAT(double(r.top) + double(r.bottom))};
            ModifyWorldTransform(fDC, &flip, MWT_LEFTMULTIPLY);
        }
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(fDC, r.left, top, r.right - r.left, h, source, 0, 0, width, height, blend);
    }
    // A bitmap can be selected into one context at a time, so the picture's bitmap is let go
    // before the temporary context is deleted.
    SelectObject(source, old);
    DeleteDC(source);
    RestoreState();
    // The picture was drawn on the context alone; this copies it to the shadow.
    RefreshShadow();
}

// The member bodies are in this source file, so the template has to be instantiated here for its
// three bases.
template class KvelUIDrawingGdi<KvelUIDrawingImp>;
template class KvelUIDrawingGdi<KvelUIDrawingOffscreenImp>;
template class KvelUIDrawingGdi<KvelUIDrawingOnImageImp>;

// ---- Into a pane ----

KvelUIDrawingImpWin::KvelUIDrawingImpWin(KvelUIDrawingBase* drawing, KvelUIPane* pane)
    : KvelUIDrawingGdi(drawing), fPane(pane) {
    // Climbs to the nearest pane with a native window and adds up the frames passed. A pane at
    // left 5, top 10 in a windowless parent at left 20, top 30 gets offsets of 25 and 40.
    for (KvelUIPane* above = pane; above; above = above->GetParent()) {
        if (above->GetImp() && above->GetImp()->GetNativeHandle()) {
            fWindowed = above;
            break;
        }
        fOffsetV += above->GetFrame().top;
        fOffsetH += above->GetFrame().left;
    }
}

// Gives the pane's context its own objects back before the base destructor deletes ours.
KvelUIDrawingImpWin::~KvelUIDrawingImpWin() { ChangeContext(nullptr); }

bool KvelUIDrawingImpWin::BeginDrawing() {
    KvelUIPaneImpWin* imp = fWindowed ? KvelUIPaneImpWin::PaneImpFor(fWindowed) : nullptr;
    if (!imp) return false;
    // A drawing outside a paint opens the buffer itself and closes it
    // again, so that no paint context outlives it.
    fOpenedBuffer = !imp->IsBufferOpen();
    // This call may open the buffer, so IsBufferOpen has to be asked before it.
    HDC context = imp->GetBufferContext();
    if (!context) return false;
    ChangeContext(context);
    SetTransform(fDrawing->GetCurrentTransform());
    // This saved state is the ground level that EndDrawing returns to.
    SaveState();
    return true;
}

bool KvelUIDrawingImpWin::EndDrawing() {
    if (!fDC) return false;
    while (HasSavedStates()) RestoreState();
    // With the saved states unwound, the base call also deletes the made objects. The context is
    // detached before EndBuffer, which ends the buffer it belongs to.
    KvelUIDrawingGdi::EndDrawing();
    ChangeContext(nullptr);
    KvelUIPaneImpWin* imp = fWindowed ? KvelUIPaneImpWin::PaneImpFor(fWindowed) : nullptr;
    if (fOpenedBuffer && imp) imp->EndBuffer();
    fOpenedBuffer = false;
    return true;
}

void KvelUIDrawingImpWin::SetTransform(const KvelUITransform& transform) {
    // The pane's place in the windowed pane comes first.
    const KvelUITransform offset{1, 0, 0, 1, fOffsetH, fOffsetV};
    // A point goes through the requested transform and then the offset: with offset 25, x = 5
    // under the identity lands at 30.
    KvelUIDrawingGdi::SetTransform(offset.After(transform));
    // The base call stored the matrix with the offset; callers' own transform is put back in its
    // place.
    fTransform = transform;
}

KvelUITransform KvelUIDrawingImpWin::GetTransform() {
    // Takes the pane's offset off again, so that callers get the matrix they set.
    const KvelUITransform back{1, 0, 0, 1, -fOffsetH, -fOffsetV};
    return back.After(KvelUIDrawingGdi::GetTransform());
}

// ---- Off screen ----

KvelUIDrawingOffscreenImpWin::KvelUIDrawingOffscreenImpWin(KvelUIDrawingBase* drawing, const KvelUIRect& rect)
    : KvelUIDrawingGdi(drawing, rect) {
    // White at first.
    if (OpenMemory(int64_t(rect.right) - rect.left, int64_t(rect.bottom) - rect.top))
        std::memset(fBits, 0xff, size_t(fWidth) * size_t(fHeight) * 4);
}

KvelUIDrawingImage* KvelUIDrawingOffscreenImpWin::CreateImage() {
    // Without memory, as after a refused size, the base class answers.
    if (!fBits) return KvelUIDrawingOffscreenImp::CreateImage();
    GdiFlush();
    const size_t count = size_t(fWidth) * size_t(fHeight);
    std::vector<uint8_t> argb(count * 4);
    const auto* bits = static_cast<const uint8_t*>(fBits);
    for (size_t i = 0; i < count; ++i) {
        // GDI drawing does not keep a meaningful alpha, so the picture is made opaque throughout.
        argb[i * 4 + 0] = 255;
        argb[i * 4 + 1] = bits[i * 4 + 2];
        argb[i * 4 + 2] = bits[i * 4 + 1];
        argb[i * 4 + 3] = bits[i * 4 + 0];
    }
    auto* image = new KvelUIDrawingImage;
    image->SetPixels(argb.data(), argb.size(), KvelUIDrawingImage::kARGB, uint32_t(fWidth), uint32_t(fHeight));
    return image;
}

// ---- On a picture ----

KvelUIDrawingOnImageImpWin::KvelUIDrawingOnImageImpWin(KvelUIDrawingBase* drawing, KvelUIDrawingImage* image)
    : KvelUIDrawingGdi(drawing, image) {}

bool KvelUIDrawingOnImageImpWin::BeginDrawing() {
    // The memory stays open after EndDrawing, so a later begin goes on with what is already drawn.
    if (fDC) return true;
    const uint32_t bpp = fImage ? KvelUIDrawingImage::BytesPerPixel(fImage->GetFormat()) : 0;
    if (bpp == 0 || !OpenMemory(fImage->GetWidth(), fImage->GetHeight())) return false;
    // The picture's colours as they are, so that an untouched picture
    // keeps them (its alpha stays in the picture).
    auto* out = static_cast<uint8_t*>(fBits);
    for (size_t i = 0; i < size_t(fWidth) * size_t(fHeight); ++i) {
        const uint8_t* p = fImage->Pixels() + i * bpp;
        // Pictures of three bytes per pixel begin with red; those of four have alpha in front,
        // which is skipped.
        const uint8_t* rgb = bpp == 3 ? p : p + 1;
        out[i * 4 + 0] = rgb[2];
        out[i * 4 + 1] = rgb[1];
        out[i * 4 + 2] = rgb[0];
        out[i * 4 + 3] = 0;
    }
    return true;
}

bool KvelUIDrawingOnImageImpWin::EndDrawing() {
    if (!fDC || !fImage) return false;
    // The base call flushes GDI before the memory is read below.
    KvelUIDrawingGdi::EndDrawing();
    const uint32_t bpp = KvelUIDrawingImage::BytesPerPixel(fImage->GetFormat());
    const auto* bits = static_cast<const uint8_t*>(fBits);
    for (uint32_t y = 0; y < fImage->GetHeight(); ++y) {
        uint8_t* row = fImage->Row(y);
        for (uint32_t x = 0; row && x < fImage->GetWidth(); ++x) {
            // Rows are found by the picture's width, which must be the same as when BeginDrawing
            // opened the memory.
            const uint8_t* from = bits + (size_t(y) * fImage->GetWidth() + x) * 4;
            // Just the colours are written, so the picture keeps its alpha. For x = 2 the colours
            // start at byte 6 with three bytes per pixel and at byte 9 with four.
            uint8_t* to = row + size_t(x) * bpp + (bpp == 3 ? 0 : 1);
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    fImage->UpdatePlatformImage();
    return true;
}

}  // namespace KvelUI

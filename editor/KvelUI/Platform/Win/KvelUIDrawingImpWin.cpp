#include "KvelUIDrawingImpWin.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace KvelUI {

namespace {

using KvelSys::Core::uni16string;

int Round(double v) { return int(std::lround(v)); }

RECT ToRect(const KvelUIDrawingRect& r) {
    return RECT{LONG(Round(r.left)), LONG(Round(r.top)), LONG(Round(r.right)), LONG(Round(r.bottom))};
}

}  // namespace

// A top-down 32-bit DIB section and its bits.
HBITMAP MakeDib(int32_t width, int32_t height, void** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// ---- Pictures ----

KvelUIDrawingImageImp::~KvelUIDrawingImageImp() { Release(); }

void KvelUIDrawingImageImp::Release() {
    if (fBitmap) DeleteObject(fBitmap);
    fBitmap = nullptr;
    fWidth = fHeight = 0;
}

bool KvelUIDrawingImageImp::SetPixels(const uint8_t* pixels, uint64_t byteCount, uint32_t width, uint32_t height,
                                      int32_t format) {
    Release();
    const uint32_t bpp = KvelUIDrawingImage::BytesPerPixel(format);
    if (!pixels || bpp == 0 || width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return false;
    if (byteCount != uint64_t(width) * height * bpp || byteCount > KvelUIDrawingImage::kMaxByteCount) return false;
    void* bits = nullptr;
    HBITMAP bitmap = MakeDib(int32_t(width), int32_t(height), &bits);
    if (!bitmap || !bits) return false;
    auto* out = static_cast<uint8_t*>(bits);
    const uint64_t count = uint64_t(width) * height;
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * bpp;
        uint8_t a = 255, r, g, b;
        if (bpp == 3) {
            r = p[0], g = p[1], b = p[2];
        } else {
            a = p[0], r = p[1], g = p[2], b = p[3];
        }
        // Premultiplied blue, green, red, alpha, as AlphaBlend takes them.
        out[i * 4 + 0] = uint8_t(b * a / 255);
        out[i * 4 + 1] = uint8_t(g * a / 255);
        out[i * 4 + 2] = uint8_t(r * a / 255);
        out[i * 4 + 3] = a;
    }
    fBitmap = bitmap;
    fWidth = width;
    fHeight = height;
    return true;
}

// ---- Off-screen drawing ----

template <class Base>
bool KvelUIDrawingGdi<Base>::Open(int64_t w, int64_t h) {
    if (w <= 0 || h <= 0 || w * h > int64_t(KvelUIDrawingImage::kMaxByteCount / 4)) return false;
    fBitmap = MakeDib(int32_t(w), int32_t(h), &fBits);
    if (!fBitmap) return false;
    fWidth = int32_t(w);
    fHeight = int32_t(h);
    std::memset(fBits, 0xff, size_t(w * h * 4));
    fDC = CreateCompatibleDC(nullptr);
    fOldBitmap = SelectObject(fDC, fBitmap);
    SetGraphicsMode(fDC, GM_ADVANCED);
    SetBkMode(fDC, TRANSPARENT);
    return true;
}

template <class Base>
KvelUIDrawingGdi<Base>::~KvelUIDrawingGdi() {
    if (fDC) {
        SelectObject(fDC, fOldBitmap);
        DeleteDC(fDC);
    }
    if (fBitmap) DeleteObject(fBitmap);
}

template <class Base>
std::vector<uint8_t> KvelUIDrawingGdi<Base>::ReadPixels() {
    GdiFlush();
    const size_t count = size_t(fWidth) * size_t(fHeight);
    std::vector<uint8_t> argb(count * 4);
    const auto* bits = static_cast<const uint8_t*>(fBits);
    for (size_t i = 0; bits && i < count; ++i) {
        argb[i * 4 + 0] = 255;
        argb[i * 4 + 1] = bits[i * 4 + 2];
        argb[i * 4 + 2] = bits[i * 4 + 1];
        argb[i * 4 + 3] = bits[i * 4 + 0];
    }
    return argb;
}

template <class Base>
bool KvelUIDrawingGdi<Base>::EndDrawing() {
    if (fDC) GdiFlush();
    return fDC != nullptr;
}

template <class Base>
void KvelUIDrawingGdi<Base>::SaveState() {
    if (fDC) SaveDC(fDC);
}

template <class Base>
void KvelUIDrawingGdi<Base>::RestoreState() {
    if (fDC) RestoreDC(fDC, -1);
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetTransform(const KvelUITransform& t) {
    if (!fDC) return;
    const XFORM form = {FLOAT(t.a), FLOAT(t.c), FLOAT(t.b), FLOAT(t.d), FLOAT(t.tx), FLOAT(t.ty)};
    SetWorldTransform(fDC, &form);
}

template <class Base>
KvelUITransform KvelUIDrawingGdi<Base>::GetTransform() {
    XFORM form = {1, 0, 0, 1, 0, 0};
    if (fDC) GetWorldTransform(fDC, &form);
    return KvelUITransform{form.eM11, form.eM21, form.eM12, form.eM22, form.eDx, form.eDy};
}

template <class Base>
void KvelUIDrawingGdi<Base>::BeginPath(int32_t) {
    if (fDC) ::BeginPath(fDC);
}

template <class Base>
void KvelUIDrawingGdi<Base>::MoveTo(const KvelUIDrawingPoint& p) {
    if (fDC) MoveToEx(fDC, Round(p.x), Round(p.y), nullptr);
}

template <class Base>
void KvelUIDrawingGdi<Base>::LineTo(const KvelUIDrawingPoint& p) {
    if (fDC) ::LineTo(fDC, Round(p.x), Round(p.y));
}

template <class Base>
void KvelUIDrawingGdi<Base>::CurveTo(const KvelUIDrawingPoint& c1, const KvelUIDrawingPoint& c2,
                                           const KvelUIDrawingPoint& end) {
    if (!fDC) return;
    const POINT points[3] = {{Round(c1.x), Round(c1.y)}, {Round(c2.x), Round(c2.y)}, {Round(end.x), Round(end.y)}};
    PolyBezierTo(fDC, points, 3);
}

template <class Base>
void KvelUIDrawingGdi<Base>::AddArc(const KvelUIDrawingPoint& center, double radius, double start, double end) {
    if (!fDC || radius < 0) return;
    const double degrees = 180.0 / 3.14159265358979323846;
    AngleArc(fDC, Round(center.x), Round(center.y), DWORD(Round(radius)), FLOAT(start * degrees),
             FLOAT((end - start) * degrees));
}

template <class Base>
void KvelUIDrawingGdi<Base>::ClosePath() {
    if (fDC) CloseFigure(fDC);
}

template <class Base>
void KvelUIDrawingGdi<Base>::EndPath() {
    if (fDC) ::EndPath(fDC);
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetFillColor(const KvelUIRGBColor& color, double) {
    fFill = color.ToPlatform();
    if (fDC) SetTextColor(fDC, fFill);
}

template <class Base>
void KvelUIDrawingGdi<Base>::SetStrokeColor(const KvelUIRGBColor& color, double) {
    fStroke = color.ToPlatform();
}

template <class Base>
void KvelUIDrawingGdi<Base>::PaintPath(int32_t mode) {
    if (!fDC) return;
    SetPolyFillMode(fDC, (mode & kPathFillEvenOdd) ? ALTERNATE : WINDING);
    HBRUSH brush = CreateSolidBrush(fFill);
    LOGBRUSH logBrush = {BS_SOLID, fStroke, 0};
    HPEN pen = ExtCreatePen(PS_GEOMETRIC | (fDashed ? PS_DASH : PS_SOLID) | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                            DWORD(std::max(1, Round(fLineWidth))), &logBrush, 0, nullptr);
    HGDIOBJ oldBrush = SelectObject(fDC, brush);
    HGDIOBJ oldPen = SelectObject(fDC, pen);
    const bool fill = (mode & (kPathFillNonZero | kPathFillEvenOdd)) != 0;
    const bool stroke = (mode & kPathStroke) != 0;
    if (fill && stroke) StrokeAndFillPath(fDC);
    else if (fill) FillPath(fDC);
    else if (stroke) StrokePath(fDC);
    SelectObject(fDC, oldPen);
    SelectObject(fDC, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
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
    HBRUSH brush = CreateSolidBrush(fFill);
    const RECT r = ToRect(rect);
    ::FillRect(fDC, &r, brush);
    DeleteObject(brush);
}

template <class Base>
void KvelUIDrawingGdi<Base>::ClipToRect(const KvelUIDrawingRect& rect) {
    if (!fDC) return;
    const RECT r = ToRect(rect);
    IntersectClipRect(fDC, r.left, r.top, r.right, r.bottom);
}

template <class Base>
void KvelUIDrawingGdi<Base>::ShowText(const uni16string& text) {
    if (!fDC) return;
    SetTextAlign(fDC, TA_BASELINE | TA_LEFT);
    TextOutW(fDC, Round(this->fTextPosition.x), Round(this->fTextPosition.y), text.c_str(), int(text.size()));
}

template <class Base>
KvelUIDrawingPoint KvelUIDrawingGdi<Base>::MeasureText(const uni16string& text) {
    SIZE size = {0, 0};
    if (fDC) {
        HGDIOBJ old = SelectObject(fDC, GetStockObject(DEFAULT_GUI_FONT));
        GetTextExtentPoint32W(fDC, text.c_str(), int(text.size()), &size);
        SelectObject(fDC, old);
    }
    return {double(size.cx), double(size.cy)};
}

template <class Base>
uni16string KvelUIDrawingGdi<Base>::TextToDraw(const uni16string& text, const KvelUIDrawingRect& rect,
                                                      int32_t truncation) {
    const double width = rect.right - rect.left;
    if (truncation == 1) {
        auto measure = [this](const uni16string& t) { return MeasureText(t).x; };
        auto compact = [this](const uni16string& path, double room) {
            // The system's path compaction keeps the start and the file name.
            std::vector<char16_t> buffer(path.begin(), path.end());
            buffer.resize(path.size() + 8, 0);
            RECT r = {0, 0, LONG(room), 1000};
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
    uni16string shown = TextToDraw(text, rect, truncation);
    UINT format = DT_NOPREFIX | DT_WORDBREAK;
    if (alignment == 1) format |= DT_CENTER;
    else if (alignment == 2) format |= DT_RIGHT;
    if (truncation == 2) format = (format & ~UINT(DT_WORDBREAK)) | DT_SINGLELINE | DT_END_ELLIPSIS;
    RECT r = ToRect(rect);
    HGDIOBJ old = SelectObject(fDC, GetStockObject(DEFAULT_GUI_FONT));
    SetTextAlign(fDC, TA_TOP | TA_LEFT);
    DrawTextW(fDC, shown.c_str(), int(shown.size()), &r, format);
    SelectObject(fDC, old);
}

template <class Base>
void KvelUIDrawingGdi<Base>::DrawImage(const KvelUIDrawingImage& image, const KvelUIDrawingRect* rect) {
    auto* imp = dynamic_cast<KvelUIDrawingImageImp*>(image.GetImp());
    if (!fDC || !imp || !imp->IsValid()) return;
    HDC source = CreateCompatibleDC(fDC);
    HGDIOBJ old = SelectObject(source, imp->GetBitmap());
    RECT r = {0, 0, LONG(imp->GetWidth()), LONG(imp->GetHeight())};
    if (rect) r = ToRect(*rect);
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(fDC, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0, int(imp->GetWidth()),
                  int(imp->GetHeight()), blend);
    SelectObject(source, old);
    DeleteDC(source);
}

template class KvelUIDrawingGdi<KvelUIDrawingOffscreenImp>;
template class KvelUIDrawingGdi<KvelUIDrawingOnImageImp>;

KvelUIDrawingOffscreenImpWin::KvelUIDrawingOffscreenImpWin(KvelUIDrawingBase* drawing, const KvelUIRect& rect)
    : KvelUIDrawingGdi(drawing, rect) {
    Open(int64_t(rect.right) - rect.left, int64_t(rect.bottom) - rect.top);
}

KvelUIDrawingImage* KvelUIDrawingOffscreenImpWin::CreateImage() {
    if (!fBits) return KvelUIDrawingOffscreenImp::CreateImage();
    const std::vector<uint8_t> argb = ReadPixels();
    auto* image = new KvelUIDrawingImage;
    image->SetPixels(argb.data(), argb.size(), KvelUIDrawingImage::kARGB, uint32_t(fWidth), uint32_t(fHeight));
    return image;
}

KvelUIDrawingOnImageImpWin::KvelUIDrawingOnImageImpWin(KvelUIDrawingBase* drawing, KvelUIDrawingImage* image)
    : KvelUIDrawingGdi(drawing, image) {
    const uint32_t bpp = image ? KvelUIDrawingImage::BytesPerPixel(image->GetFormat()) : 0;
    if (bpp == 0 || !Open(image->GetWidth(), image->GetHeight())) return;
    auto* out = static_cast<uint8_t*>(fBits);
    for (size_t i = 0; i < size_t(fWidth) * size_t(fHeight); ++i) {
        const uint8_t* p = image->Pixels() + i * bpp;
        const uint8_t* rgb = bpp == 3 ? p : p + 1;
        out[i * 4 + 0] = rgb[2];
        out[i * 4 + 1] = rgb[1];
        out[i * 4 + 2] = rgb[0];
    }
}

bool KvelUIDrawingOnImageImpWin::EndDrawing() {
    if (!fDC || !fImage) return false;
    const std::vector<uint8_t> argb = ReadPixels();
    const uint32_t bpp = KvelUIDrawingImage::BytesPerPixel(fImage->GetFormat());
    for (uint32_t y = 0; y < fImage->GetHeight(); ++y) {
        uint8_t* row = fImage->Row(y);
        for (uint32_t x = 0; row && x < fImage->GetWidth(); ++x) {
            const uint8_t* from = argb.data() + (size_t(y) * fImage->GetWidth() + x) * 4 + 1;
            uint8_t* to = row + size_t(x) * bpp + (bpp == 3 ? 0 : 1);
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    }
    fImage->UpdatePlatformImage();
    return true;
}

}  // namespace KvelUI

#pragma once
// GDI drawing: pictures as 32-bit DIB sections (premultiplied, for
// AlphaBlend) and off-screen drawings into a memory device context.
#include <windows.h>

#include <vector>

#include "KvelUIDrawing.h"

namespace KvelUI {

// A top-down 32-bit DIB section and its bits.
HBITMAP MakeDib(int32_t width, int32_t height, void** bits);

// The platform bitmap of a picture.
class KvelUIDrawingImageImp : public KvelUIDrawingImageImpBase {
public:
    using KvelUIDrawingImageImpBase::KvelUIDrawingImageImpBase;
    ~KvelUIDrawingImageImp() override;
    // Exactly width × height × bytes per pixel of format 0, 1 or 2.
    bool SetPixels(const uint8_t* pixels, uint64_t byteCount, uint32_t width, uint32_t height,
                   int32_t format) override;
    void Release() override;
    bool IsValid() override { return fBitmap != nullptr; }
    HBITMAP GetBitmap() const { return fBitmap; }
    uint32_t GetWidth() const { return fWidth; }
    uint32_t GetHeight() const { return fHeight; }

private:
    HBITMAP fBitmap = nullptr;
    uint32_t fWidth = 0, fHeight = 0;
};

// GDI drawing into a 32-bit DIB of a memory device context, over one of
// the portable imps (off-screen or on a picture).
template <class Base>
class KvelUIDrawingGdi : public Base {
public:
    template <class Target>
    KvelUIDrawingGdi(KvelUIDrawingBase* drawing, Target target) : Base(drawing, target) {}
    ~KvelUIDrawingGdi() override;

    bool BeginDrawing() override { return fDC != nullptr; }
    bool EndDrawing() override;
    void SaveState() override;
    void RestoreState() override;
    void SetTransform(const KvelUITransform& transform) override;
    KvelUITransform GetTransform() override;
    void BeginPath(int32_t kind) override;
    void MoveTo(const KvelUIDrawingPoint& p) override;
    void LineTo(const KvelUIDrawingPoint& p) override;
    void CurveTo(const KvelUIDrawingPoint& c1, const KvelUIDrawingPoint& c2, const KvelUIDrawingPoint& end) override;
    void AddArc(const KvelUIDrawingPoint& center, double radius, double start, double end) override;
    void ClosePath() override;
    void EndPath() override;
    void SetFillColor(const KvelUIRGBColor& color, double opacity) override;
    void SetStrokeColor(const KvelUIRGBColor& color, double opacity) override;
    void SetLineWidth(double width) override { fLineWidth = width; }
    void SetLineDashed(bool dashed) override { fDashed = dashed; }
    void PaintPath(int32_t mode) override;
    void AddRect(const KvelUIDrawingRect& rect) override;
    void FillRect(const KvelUIDrawingRect& rect) override;
    void ClipToRect(const KvelUIDrawingRect& rect) override;
    void ShowText(const KvelSys::Core::uni16string& text) override;
    void DrawTextInRect(const KvelSys::Core::uni16string& text, const KvelUIDrawingRect& rect, int32_t alignment,
                        int32_t truncation) override;
    KvelUIDrawingPoint MeasureText(const KvelSys::Core::uni16string& text) override;
    void DrawImage(const KvelUIDrawingImage& image, const KvelUIDrawingRect* rect) override;

    // The text DrawTextInRect draws for the rectangle's width (truncation
    // 1 in the middle, 2 at the end).
    KvelSys::Core::uni16string TextToDraw(const KvelSys::Core::uni16string& text, const KvelUIDrawingRect& rect,
                                          int32_t truncation);

protected:
    // Makes the DIB and its device context, white; false when the size is
    // empty or too large.
    bool Open(int64_t width, int64_t height);
    // The DIB's pixels as alpha, red, green, blue (alpha 255: GDI leaves
    // alpha alone).
    std::vector<uint8_t> ReadPixels();

    HDC fDC = nullptr;
    HBITMAP fBitmap = nullptr;
    HGDIOBJ fOldBitmap = nullptr;
    void* fBits = nullptr;
    int32_t fWidth = 0, fHeight = 0;
    COLORREF fFill = 0, fStroke = 0;
    double fLineWidth = 1;
    bool fDashed = false;
};

// An off-screen drawing: a DIB of the rectangle's size, white at first.
class KvelUIDrawingOffscreenImpWin : public KvelUIDrawingGdi<KvelUIDrawingOffscreenImp> {
public:
    KvelUIDrawingOffscreenImpWin(KvelUIDrawingBase* drawing, const KvelUIRect& rect);
    KvelUIDrawingImage* CreateImage() override;
};

// Drawing on a picture: its pixels are drawn on and written back (the
// picture's alpha kept) when the drawing ends.
class KvelUIDrawingOnImageImpWin : public KvelUIDrawingGdi<KvelUIDrawingOnImageImp> {
public:
    KvelUIDrawingOnImageImpWin(KvelUIDrawingBase* drawing, KvelUIDrawingImage* image);
    bool EndDrawing() override;
};

class KvelUIDrawingImpFactoryWin : public KvelUIDrawingImpFactory {
public:
    KvelUIDrawingOffscreenImp* CreateOffscreenImp(KvelUIDrawingBase* drawing, const KvelUIRect& rect) override {
        return new KvelUIDrawingOffscreenImpWin(drawing, rect);
    }
    KvelUIDrawingOnImageImp* CreateOnImageImp(KvelUIDrawingBase* drawing, KvelUIDrawingImage* image) override {
        return new KvelUIDrawingOnImageImpWin(drawing, image);
    }
    KvelUIDrawingImageImpBase* CreateImageImp(KvelUIDrawingImage* image) override {
        return new KvelUIDrawingImageImp(image);
    }
    KvelUIRGBColor GetSelectionBackgroundColor() override {
        return KvelUIRGBColor::FromPlatform(GetSysColor(COLOR_HIGHLIGHT));
    }
    KvelUIRGBColor GetSelectionTextColor() override {
        return KvelUIRGBColor::FromPlatform(GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
};

}  // namespace KvelUI

#pragma once
// GDI drawing: pictures as 32-bit DIB sections (premultiplied, for
// AlphaBlend), and drawings into a pane's paint buffer, off screen and on
// a picture. GDI paints opaquely: translucent painting goes into a shadow
// context that mirrors the destination and is blended back.
#include <windows.h>

#include <vector>

#include "KvelUIDrawing.h"

namespace KvelUI {

// A top-down 32-bit DIB section and its bits; none for an empty or too
// large size.
HBITMAP MakeDib(int32_t width, int32_t height, void** bits);

// The platform bitmap of a picture: format 0 opaque, format 1
// premultiplied, format 2 as GDI left it (an alpha of 0 over a colour
// counts as opaque).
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
    const void* GetBits() const { return fBits; }
    uint32_t GetWidth() const { return fWidth; }
    uint32_t GetHeight() const { return fHeight; }
    int32_t GetFormat() const { return fFormat; }

private:
    HBITMAP fBitmap = nullptr;
    void* fBits = nullptr;
    uint32_t fWidth = 0, fHeight = 0;
    int32_t fFormat = KvelUIDrawingImage::kNone;
};

// A new 32-bit bitmap of the picture's converted pixels (the caller
// deletes it); none for a picture that is not valid.
HBITMAP CreateBitmapFromImage(const KvelUIDrawingImage& image, HDC context);
// A new format-1 picture of a bitmap's pixels (the caller owns it); with a
// mask, mask pixels not 0 are transparent; without, an alpha of 0 over a
// colour counts as opaque.
KvelUIDrawingImage* ImageFromBitmap(HBITMAP color, HBITMAP mask, HDC context, bool topDown);

// GDI drawing over a device context that the kind supplies, for one of the
// portable imps (pane, off-screen or on a picture).
template <class Base>
class KvelUIDrawingGdi : public Base {
public:
    template <class... Target>
    explicit KvelUIDrawingGdi(KvelUIDrawingBase* drawing, Target... target) : Base(drawing, target...) {}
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
    void ArcTo(const KvelUIDrawingPoint& corner, const KvelUIDrawingPoint& end, double radius) override;
    void AddArc(const KvelUIDrawingPoint& center, double radius, double start, double end) override;
    void ClosePath() override;
    void EndPath() override;
    void SetFillColor(const KvelUIRGBColor& color, double opacity) override;
    void SetStrokeColor(const KvelUIRGBColor& color, double opacity) override;
    void SetLineWidth(double width) override;
    void SetLineDashed(bool dashed) override;
    void PaintPath(int32_t mode) override;
    void AddRect(const KvelUIDrawingRect& rect) override;
    void FillRect(const KvelUIDrawingRect& rect) override;
    void ClipToRect(const KvelUIDrawingRect& rect) override;
    KvelUIDrawingRect GetClipRect() override;
    void SetFontSize(double size) override;
    void SetFontName(const std::string& name) override;
    void ShowText(const KvelSys::Core::uni16string& text) override;
    void DrawTextInRect(const KvelSys::Core::uni16string& text, const KvelUIDrawingRect& rect, int32_t alignment,
                        int32_t truncation) override;
    KvelUIDrawingPoint MeasureText(const KvelSys::Core::uni16string& text) override;
    void DrawImage(const KvelUIDrawingImage& image, const KvelUIDrawingRect* rect) override;

    // The text DrawTextInRect draws for the rectangle's width (truncation
    // 1 in the middle, 2 at the end).
    KvelSys::Core::uni16string TextToDraw(const KvelSys::Core::uni16string& text, const KvelUIDrawingRect& rect,
                                          int32_t truncation);
    HDC GetContext() const { return fDC; }
    // Pens, brushes, fonts and the shadow bitmap made and not yet freed.
    size_t CountMadeObjects() const { return fMade.size(); }

protected:
    // The displaced objects go back into the old context; the stored
    // transform applies to the new one.
    void ChangeContext(HDC context);
    // Once nothing saved can select them again: the first objects back,
    // the shadow and every made object freed.
    void ReleaseMadeObjects();
    bool HasSavedStates() const { return !fStates.empty(); }
    // A memory context over a DIB of the size as the current context, for
    // the kinds that draw into pixels of their own.
    bool OpenMemory(int64_t width, int64_t height);
    void CloseMemory();

    HDC fDC = nullptr;
    HDC fMemory = nullptr;
    HBITMAP fBitmap = nullptr;
    HGDIOBJ fOldBitmap = nullptr;
    void* fBits = nullptr;
    int32_t fWidth = 0, fHeight = 0;

private:
    struct Saved {
        int context = 0, shadow = 0;
        bool clipSet = false;
        KvelUIDrawingRect clip;
    };
    POINT Map(const KvelUIDrawingPoint& p) const;
    void EnsureShadow();
    void RefreshShadow();
    void Blend();
    void Select(HGDIOBJ object, int kind);
    void MakePen();
    void ApplyClip(HDC context);
    void WorldTransform(const XFORM& form);
    template <class F>
    void OnBoth(F&& f) {
        if (fDC) f(fDC);
        if (fShadow) f(fShadow);
    }

    std::vector<HGDIOBJ> fMade;
    double fOpacity = 1.0;
    HDC fShadow = nullptr;
    int32_t fShadowWidth = 0, fShadowHeight = 0;
    HGDIOBJ fShadowFirst[4] = {};  // bitmap, brush, font, pen
    HGDIOBJ fFirst[3] = {};        // brush, font, pen of the context
    bool fInPath = false;
    KvelUITransform fStored, fPending;
    bool fPendingSet = false;
    std::vector<Saved> fStates;
    bool fClipSet = false;
    KvelUIDrawingRect fClip;
    COLORREF fStroke = 0;
    double fLineWidth = 1;
    bool fDashed = false;
    LOGFONTW fFont = {};
    bool fFontRead = false;
    // The size asked for, unrounded: GDI fonts have whole pixel heights.
    double fFontSize = 0;
};

// Drawing into a pane: into the paint buffer of the pane's window, or of
// its nearest ancestor that has one, moved by the pane's place in it.
class KvelUIDrawingImpWin : public KvelUIDrawingGdi<KvelUIDrawingImp> {
public:
    KvelUIDrawingImpWin(KvelUIDrawingBase* drawing, KvelUIPane* pane);
    ~KvelUIDrawingImpWin() override;
    // False for a pane outside any window.
    bool BeginDrawing() override;
    bool EndDrawing() override;
    void SetTransform(const KvelUITransform& transform) override;
    KvelUITransform GetTransform() override;

private:
    KvelUIPane* fPane;
    KvelUIPane* fWindowed = nullptr;
    double fOffsetH = 0, fOffsetV = 0;
    bool fOpenedBuffer = false;
};

// An off-screen drawing: a DIB of the rectangle's size, white at first.
class KvelUIDrawingOffscreenImpWin : public KvelUIDrawingGdi<KvelUIDrawingOffscreenImp> {
public:
    KvelUIDrawingOffscreenImpWin(KvelUIDrawingBase* drawing, const KvelUIRect& rect);
    KvelUIDrawingImage* CreateImage() override;
};

// Drawing on a picture: its colours are drawn on and written back (its
// alpha kept) when the drawing ends.
class KvelUIDrawingOnImageImpWin : public KvelUIDrawingGdi<KvelUIDrawingOnImageImp> {
public:
    KvelUIDrawingOnImageImpWin(KvelUIDrawingBase* drawing, KvelUIDrawingImage* image);
    bool BeginDrawing() override;
    bool EndDrawing() override;
};

class KvelUIDrawingImpFactoryWin : public KvelUIDrawingImpFactory {
public:
    KvelUIDrawingImp* CreateDrawingImp(KvelUIDrawingBase* drawing, KvelUIPane* pane) override {
        return new KvelUIDrawingImpWin(drawing, pane);
    }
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

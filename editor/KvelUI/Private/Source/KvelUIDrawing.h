#pragma once
// The portable drawing context: a transform, a path, colours, line, font,
// text and pictures, each operation handed to the platform's drawing imp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIDrawingImage.h"
#include "KvelUIGeometry.h"
#include "Uni16String.h"

namespace KvelUI {

class KvelUIPane;

struct KvelUIDrawingPoint {
    double x = 0, y = 0;
};

// x' = a·x + b·y + tx, y' = c·x + d·y + ty.
struct KvelUITransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    KvelUIDrawingPoint Apply(const KvelUIDrawingPoint& p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // The transform that applies `first`, then this one.
    KvelUITransform After(const KvelUITransform& first) const;
    // The identity for a singular transform.
    KvelUITransform Inverse() const;
    bool operator==(const KvelUITransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

// Rectangles of the drawing in doubles, (top, left, bottom, right).
using KvelUIDrawingRect = KvelSys::TemplateRectangle<double>;

// Path painting flags; they combine with |.
enum KvelUIPathMode : int32_t { kPathStroke = 1, kPathFillNonZero = 2, kPathFillEvenOdd = 4 };
inline KvelUIPathMode operator|(KvelUIPathMode a, KvelUIPathMode b) { return KvelUIPathMode(int32_t(a) | int32_t(b)); }

class KvelUIDrawingBase;

// The platform's drawing context. Calls outside BeginDrawing/EndDrawing
// have no device and change nothing on screen. The base keeps the state a
// platform without a device needs: transforms saved and restored, the text
// position.
class KvelUIDrawingBaseImp {
public:
    explicit KvelUIDrawingBaseImp(KvelUIDrawingBase* drawing) : fDrawing(drawing) {}
    virtual ~KvelUIDrawingBaseImp() = default;
    virtual bool BeginDrawing() { return false; }
    virtual bool EndDrawing() { return false; }
    virtual void SaveState() { fSaved.push_back(fTransform); }
    virtual void RestoreState() {
        if (fSaved.empty()) return;
        fTransform = fSaved.back();
        fSaved.pop_back();
    }
    virtual void SetTransform(const KvelUITransform& transform) { fTransform = transform; }
    virtual KvelUITransform GetTransform() { return fTransform; }
    virtual void BeginPath(int32_t /*kind*/) {}
    virtual void MoveTo(const KvelUIDrawingPoint&) {}
    virtual void LineTo(const KvelUIDrawingPoint&) {}
    virtual void CurveTo(const KvelUIDrawingPoint&, const KvelUIDrawingPoint&, const KvelUIDrawingPoint&) {}
    virtual void ArcTo(const KvelUIDrawingPoint&, const KvelUIDrawingPoint&, double /*radius*/) {}
    virtual void AddArc(const KvelUIDrawingPoint&, double /*radius*/, double /*start*/, double /*end*/) {}
    virtual void ClosePath() {}
    virtual void EndPath() {}
    virtual void SetFillColor(const KvelUIRGBColor&, double /*opacity*/) {}
    virtual void SetStrokeColor(const KvelUIRGBColor&, double /*opacity*/) {}
    virtual void SetLineWidth(double) {}
    virtual void SetLineDashed(bool) {}
    virtual void PaintPath(int32_t /*mode*/) {}
    virtual void AddRect(const KvelUIDrawingRect&) {}
    virtual void FillRect(const KvelUIDrawingRect&) {}
    virtual void ClipToRect(const KvelUIDrawingRect&) {}
    virtual KvelUIDrawingRect GetClipRect() { return KvelUIDrawingRect(); }
    virtual void SetTextPosition(const KvelUIDrawingPoint& p) { fTextPosition = p; }
    virtual KvelUIDrawingPoint GetTextPosition() { return fTextPosition; }
    virtual void SetFontSize(double) {}
    virtual void SetFontName(const std::string&) {}
    virtual void ShowText(const KvelSys::Core::uni16string&) {}
    virtual void DrawTextInRect(const KvelSys::Core::uni16string&, const KvelUIDrawingRect&, int32_t /*alignment*/,
                                int32_t /*truncation*/) {}
    // Width and height of the text.
    virtual KvelUIDrawingPoint MeasureText(const KvelSys::Core::uni16string&) { return {}; }
    virtual void DrawImage(const KvelUIDrawingImage&, const KvelUIDrawingRect* /*rect or null*/) {}

protected:
    KvelUIDrawingBase* fDrawing;
    KvelUITransform fTransform;
    std::vector<KvelUITransform> fSaved;
    KvelUIDrawingPoint fTextPosition;
};

class KvelUIDrawingImp : public KvelUIDrawingBaseImp {
public:
    using KvelUIDrawingBaseImp::KvelUIDrawingBaseImp;
};

class KvelUIDrawingOffscreenImp : public KvelUIDrawingBaseImp {
public:
    KvelUIDrawingOffscreenImp(KvelUIDrawingBase* drawing, const KvelUIRect& rect)
        : KvelUIDrawingBaseImp(drawing), fRect(rect) {}
    // The off-screen pixels as a new picture (format 1) that the caller owns.
    virtual KvelUIDrawingImage* CreateImage();

protected:
    KvelUIRect fRect;
};

class KvelUIDrawingOnImageImp : public KvelUIDrawingBaseImp {
public:
    KvelUIDrawingOnImageImp(KvelUIDrawingBase* drawing, KvelUIDrawingImage* image)
        : KvelUIDrawingBaseImp(drawing), fImage(image) {}

protected:
    KvelUIDrawingImage* fImage;
};

// The platform's maker of drawing imps; the platform installs its own. The
// one of a program without a platform draws nothing and keeps pictures as
// their pixels.
class KvelUIDrawingImpFactory {
public:
    virtual ~KvelUIDrawingImpFactory() = default;
    static KvelUIDrawingImpFactory& Instance();
    // Takes the factory; null puts the portable one back.
    static void Install(KvelUIDrawingImpFactory* factory);

    virtual KvelUIDrawingImp* CreateDrawingImp(KvelUIDrawingBase* drawing, KvelUIPane* pane);
    virtual KvelUIDrawingOffscreenImp* CreateOffscreenImp(KvelUIDrawingBase* drawing, const KvelUIRect& rect);
    virtual KvelUIDrawingOnImageImp* CreateOnImageImp(KvelUIDrawingBase* drawing, KvelUIDrawingImage* image);
    virtual KvelUIDrawingImageImpBase* CreateImageImp(KvelUIDrawingImage* image);
    virtual KvelUIRGBColor GetSelectionBackgroundColor();
    virtual KvelUIRGBColor GetSelectionTextColor();
};

class KvelUIDrawingBase {
public:
    virtual ~KvelUIDrawingBase();
    KvelUIDrawingBase(const KvelUIDrawingBase&) = delete;
    KvelUIDrawingBase& operator=(const KvelUIDrawingBase&) = delete;

    bool BeginDrawing() { return fImp->BeginDrawing(); }
    bool EndDrawing() { return fImp->EndDrawing(); }
    void SaveState() { fImp->SaveState(); }
    // The current transform is the platform's after it restored.
    void RestoreState();
    // m first, then the current transform.
    void ConcatTransform(const KvelUITransform& m);
    // m in the coordinates of the base transform, after everything so far.
    void ConcatBaseTransform(const KvelUITransform& m);
    const KvelUITransform& GetCurrentTransform() const { return fCurrent; }
    const KvelUITransform& GetBaseTransform() const { return fBase; }

    void BeginPath(int32_t kind) { fImp->BeginPath(kind); }
    void MoveTo(double x, double y) { fImp->MoveTo({x, y}); }
    void LineTo(double x, double y) { fImp->LineTo({x, y}); }
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
        fImp->CurveTo({x1, y1}, {x2, y2}, {x3, y3});
    }
    void ArcTo(double x1, double y1, double x2, double y2, double radius) { fImp->ArcTo({x1, y1}, {x2, y2}, radius); }
    void AddArc(const KvelUIDrawingPoint& center, double radius, double start, double end) {
        fImp->AddArc(center, radius, start, end);
    }
    void ClosePath() { fImp->ClosePath(); }
    void EndPath() { fImp->EndPath(); }
    void AddRect(const KvelUIDrawingRect& rect) { fImp->AddRect(rect); }
    void AddRect(const KvelUIRect& rect) { fImp->AddRect(ToDouble(rect)); }
    void PaintPath(int32_t mode) { fImp->PaintPath(mode); }
    void FillPath(bool evenOdd) { PaintPath(evenOdd ? kPathFillEvenOdd : kPathFillNonZero); }
    void SetFillColor(const KvelUIRGBColor& color, double opacity = 1.0) { fImp->SetFillColor(color, opacity); }
    void SetStrokeColor(const KvelUIRGBColor& color, double opacity = 1.0) { fImp->SetStrokeColor(color, opacity); }
    void SetLineWidth(double width) { fImp->SetLineWidth(width); }
    void SetLineDashed(bool dashed) { fImp->SetLineDashed(dashed); }
    void FillRect(const KvelUIDrawingRect& rect) { fImp->FillRect(rect); }
    void FillRect(const KvelUIRect& rect) { fImp->FillRect(ToDouble(rect)); }
    void ClipToRect(const KvelUIRect& rect) { fImp->ClipToRect(ToDouble(rect)); }
    KvelUIDrawingRect GetClipRect() { return fImp->GetClipRect(); }
    void SetTextPosition(const KvelUIDrawingPoint& p) { fImp->SetTextPosition(p); }
    void SetTextPosition(double x, double y) { fImp->SetTextPosition({x, y}); }
    KvelUIDrawingPoint GetTextPosition() { return fImp->GetTextPosition(); }
    void SetFontSize(double size) { fImp->SetFontSize(size); }
    void SetFontName(const std::string& name) { fImp->SetFontName(name); }
    // 8-bit text in the system code page.
    void ShowText(const std::string& text);
    KvelUIDrawingPoint MeasureText(const std::string& text);
    // Alignment 0 left, 1 centre, 2 right; truncation 0 none, 1 in the
    // middle, 2 at the end.
    void DrawTextInRect(const KvelSys::Core::uni16string& text, const KvelUIRect& rect, int32_t alignment,
                        int32_t truncation) {
        fImp->DrawTextInRect(text, ToDouble(rect), alignment, truncation);
    }
    // Nothing for a picture that is not valid.
    void DrawImage(const KvelUIDrawingImage& image);
    void DrawImage(const KvelUIDrawingImage& image, const KvelUIRect& rect);

    KvelUIDrawingBaseImp* GetImp() const { return fImp.get(); }
    static KvelUIDrawingRect ToDouble(const KvelUIRect& rect) {
        return KvelUIDrawingRect{double(rect.top), double(rect.left), double(rect.bottom), double(rect.right)};
    }

protected:
    explicit KvelUIDrawingBase(const KvelUITransform& base);
    // Takes the imp and gives it the transform.
    void SetImp(KvelUIDrawingBaseImp* imp);

private:
    KvelUITransform fCurrent;
    KvelUITransform fBase;
    std::unique_ptr<KvelUIDrawingBaseImp> fImp;
};

// Drawing into a pane. Coordinates: 0 y upwards within the pane; 1 x from
// the pane's right edge, y down from the window's top; 2 the pane's own (y
// downwards); 3 x from the right edge, y upwards from the window's top.
class KvelUIDrawing : public KvelUIDrawingBase {
public:
    KvelUIDrawing(KvelUIPane* pane, int32_t coordinates);
    KvelUIPane* GetPane() const { return fPane; }
    static KvelUITransform PaneTransform(KvelUIPane* pane, int32_t coordinates);

private:
    KvelUIPane* fPane;
};

class KvelUIDrawingOffscreen : public KvelUIDrawingBase {
public:
    explicit KvelUIDrawingOffscreen(const KvelUIRect& rect);
    KvelUIDrawingImage* CreateImage() { return static_cast<KvelUIDrawingOffscreenImp*>(GetImp())->CreateImage(); }
};

class KvelUIDrawingOnImage : public KvelUIDrawingBase {
public:
    // Not top-down: y upwards from the picture's bottom edge.
    KvelUIDrawingOnImage(KvelUIDrawingImage* image, bool topDown);
};

// The middle truncation of a text for a width: unchanged when its width
// is below width × 1.35; a path (with a backslash) through `compactPath`;
// otherwise characters leave both sides of the middle until
// first + "..." + rest fits.
KvelSys::Core::uni16string TruncateMiddle(const KvelSys::Core::uni16string& text, double width,
                                          const std::function<double(const KvelSys::Core::uni16string&)>& measure,
                                          const std::function<KvelSys::Core::uni16string(
                                              const KvelSys::Core::uni16string&, double)>& compactPath);

}  // namespace KvelUI

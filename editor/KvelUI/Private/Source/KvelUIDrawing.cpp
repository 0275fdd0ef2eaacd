/*
 * Implements the device-independent half of drawing: transform arithmetic, the drawing contexts, a
 * fallback imp factory and middle truncation of text. A context computes its base transform, asks
 * the current factory for an imp and hands it over through SetImp, which must happen before any
 * drawing call because those go straight to the imp. The current transform lives both in the
 * context and in the imp: concatenating pushes it down, and RestoreState reads it back. A platform
 * factory should be installed before contexts are made, since existing ones keep the imp they were
 * given.
 */
#include "KvelUIDrawing.h"

#include <cmath>

#include "KvelUIPane.h"
#include "Uni16Conversions.h"

namespace KvelUI {

using KvelSys::Core::uni16string;

KvelUITransform KvelUITransform::After(const KvelUITransform& first) const {
    // this(first(p))
    KvelUITransform r;
    r.a = a * first.a + b * first.c;
    r.b = a * first.b + b * first.d;
    r.c = c * first.a + d * first.c;
    r.d = c * first.b + d * first.d;
    // The first translation is itself transformed by this one. Scaling by 2 after a shift of 3
    // gives tx = 2 * 3 = 6, so x = 1 maps to 2 + 6 = 8, the same as 2 * (1 + 3).
    r.tx = a * first.tx + b * first.ty + tx;
    r.ty = c * first.tx + d * first.ty + ty;
    return r;
}

KvelUITransform KvelUITransform::Inverse() const {
    const double det = a * d - b * c;
    // Callers cannot tell this identity from a real inverse. The test is for exactly zero, so a
    // nearly singular transform is still inverted, with very large terms.
    if (det == 0 || !std::isfinite(det)) return KvelUITransform();
    KvelUITransform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // Uses the inverted a and b, so these lines must follow the four above. For a scale of 2 with
    // tx = 6, r.a is 0.5 and r.tx is -3, which takes 8 back to 1.
    r.tx = -(r.a * tx + r.b * ty);
    r.ty = -(r.c * tx + r.d * ty);
    return r;
}

// ---- The portable factory: no device ----

namespace {

// Remembers whether the last pixels offered were acceptable; this class itself stores no pixel
// data.
class PixelsOnlyImageImp : public KvelUIDrawingImageImpBase {
public:
    using KvelUIDrawingImageImpBase::KvelUIDrawingImageImpBase;
    bool SetPixels(const uint8_t* pixels, uint64_t byteCount, uint32_t width, uint32_t height,
                   int32_t format) override {
        // The product is formed in 64 bits because 65536 x 65536 would wrap to 0 in 32. The size
        // must match exactly: 2 x 3 at 4 bytes per pixel needs 24 bytes. The last test rejects a
        // format with no pixel size, which a byte count of 0 would otherwise match.
        fValid = pixels && byteCount == uint64_t(width) * height * KvelUIDrawingImage::BytesPerPixel(format) &&
                 KvelUIDrawingImage::BytesPerPixel(format) != 0;
        return fValid;
    }
    void Release() override { fValid = false; }
    bool IsValid() override { return fValid; }

private:
    bool fValid = false;
};

// A function-local static is built on first use, so Install works even from the initializers of
// other statics.
std::unique_ptr<KvelUIDrawingImpFactory>& DrawingFactorySlot() {
    static std::unique_ptr<KvelUIDrawingImpFactory> factory;
    return factory;
}

}  // namespace

KvelUIDrawingImpFactory& KvelUIDrawingImpFactory::Instance() {
    std::unique_ptr<KvelUIDrawingImpFactory>& factory = DrawingFactorySlot();
    // Fills the slot on first use and again after Install(nullptr), which is how the portable
    // factory comes back.
    if (!factory) factory = std::make_unique<KvelUIDrawingImpFactory>();
    return *factory;
}

// Deletes the previous factory, so a reference obtained earlier from Instance must not be kept
// across this call.
void KvelUIDrawingImpFactory::Install(KvelUIDrawingImpFactory* factory) { DrawingFactorySlot().reset(factory); }

KvelUIDrawingImp* KvelUIDrawingImpFactory::CreateDrawingImp(KvelUIDrawingBase* drawing, KvelUIPane*) {
    return new KvelUIDrawingImp(drawing);
}

KvelUIDrawingOffscreenImp* KvelUIDrawingImpFactory::CreateOffscreenImp(KvelUIDrawingBase* drawing,
                                                                       const KvelUIRect& rect) {
    return new KvelUIDrawingOffscreenImp(drawing, rect);
}

KvelUIDrawingOnImageImp* KvelUIDrawingImpFactory::CreateOnImageImp(KvelUIDrawingBase* drawing,
                                                                   KvelUIDrawingImage* image) {
    return new KvelUIDrawingOnImageImp(drawing, image);
}

KvelUIDrawingImageImpBase* KvelUIDrawingImpFactory::CreateImageImp(KvelUIDrawingImage* image) {
    return new PixelsOnlyImageImp(image);
}

// The classic system highlight and its text.
KvelUIRGBColor KvelUIDrawingImpFactory::GetSelectionBackgroundColor() { return KvelUIRGBColor::FromPlatform(0xd77800); }
KvelUIRGBColor KvelUIDrawingImpFactory::GetSelectionTextColor() { return KvelUIRGBColor::White(); }

KvelUIDrawingImage* KvelUIDrawingOffscreenImp::CreateImage() {
    // Widened before subtracting so that extreme coordinates cannot overflow. An inverted
    // rectangle, such as left 10 and right 4, gives 0 instead of a huge unsigned width.
    const int64_t w = std::max<int64_t>(int64_t(fRect.right) - fRect.left, 0);
    const int64_t h = std::max<int64_t>(int64_t(fRect.bottom) - fRect.top, 0);
    return new KvelUIDrawingImage(KvelUIDrawingImage::kARGB, uint32_t(w), uint32_t(h));
}

// ---- Drawing contexts ----

KvelUIDrawingBase::KvelUIDrawingBase(const KvelUITransform& base) : fCurrent(base), fBase(base) {}

KvelUIDrawingBase::~KvelUIDrawingBase() = default;

void KvelUIDrawingBase::SetImp(KvelUIDrawingBaseImp* imp) {
    fImp.reset(imp);
    // A new imp starts with the identity, so it has to be given the context's transform here.
    fImp->SetTransform(fCurrent);
}

void KvelUIDrawingBase::RestoreState() {
    fImp->RestoreState();
    // The saved transforms are kept by the imp, so its answer is the one to trust. The base imp
    // leaves the transform unchanged when nothing was saved.
    fCurrent = fImp->GetTransform();
}

void KvelUIDrawingBase::ConcatTransform(const KvelUITransform& m) {
    fCurrent = fCurrent.After(m);
    fImp->SetTransform(fCurrent);
}

void KvelUIDrawingBase::ConcatBaseTransform(const KvelUITransform& m) {
    // Takes the current result into base coordinates, applies m there and goes back. With a base
    // shift of 10, a current shift of 15 and m scaling by 2, x = 1 becomes 16, then 6, 12 and
    // finally 22.
    fCurrent = fBase.After(m.After(fBase.Inverse().After(fCurrent)));
    fImp->SetTransform(fCurrent);
}

void KvelUIDrawingBase::ShowText(const std::string& text) { fImp->ShowText(::AnsiStringToUni16(text)); }

KvelUIDrawingPoint KvelUIDrawingBase::MeasureText(const std::string& text) {
    return fImp->MeasureText(::AnsiStringToUni16(text));
}

void KvelUIDrawingBase::DrawImage(const KvelUIDrawingImage& image) {
    if (image.IsValid()) fImp->DrawImage(image, nullptr);
}

void KvelUIDrawingBase::DrawImage(const KvelUIDrawingImage& image, const KvelUIRect& rect) {
    if (!image.IsValid()) return;
    const KvelUIDrawingRect r = ToDouble(rect);
    // The rectangle is a local, so an imp must not keep the pointer after the call.
    fImp->DrawImage(image, &r);
}

KvelUITransform KvelUIDrawing::PaneTransform(KvelUIPane* pane, int32_t coordinates) {
    if (!pane) return KvelUITransform();
    const KvelUIRect& frame = pane->GetFrame();
    const double t = frame.top, b = frame.bottom, r = frame.right;
    // The window's content height: the frame of the window's root pane.
    KvelUIPane* root = pane->GetRoot();
    const double h = root ? RectHeight(root->GetFrame()) : 0;
    switch (coordinates) {
        // Flips y within the pane's height: for a frame from 20 to 120, y = 0 maps to 100 and y =
        // 100 maps to 0.
        case 0: return KvelUITransform{1, 0, 0, -1, 0, b - t};
        case 1: return KvelUITransform{-1, 0, 0, 1, r, h - b};
        case 3: return KvelUITransform{-1, 0, 0, -1, r, h - t};
        // Covers 2, the pane's own coordinates, and any unknown value.
        default: return KvelUITransform();
    }
}

KvelUIDrawing::KvelUIDrawing(KvelUIPane* pane, int32_t coordinates)
    : KvelUIDrawingBase(PaneTransform(pane, coordinates)), fPane(pane) {
    // Done in the body because the base and fPane must be set before the factory receives this
    // object.
    SetImp(KvelUIDrawingImpFactory::Instance().CreateDrawingImp(this, pane));
}

KvelUIDrawingOffscreen::KvelUIDrawingOffscreen(const KvelUIRect& rect) : KvelUIDrawingBase(KvelUITransform()) {
    SetImp(KvelUIDrawingImpFactory::Instance().CreateOffscreenImp(this, rect));
}

namespace {
KvelUITransform OnImageTransform(const KvelUIDrawingImage* image, bool topDown) {
    if (!image || topDown) return KvelUITransform();
    return KvelUITransform{1, 0, 0, -1, 0, -double(image->GetHeight())};
}
}  // namespace

KvelUIDrawingOnImage::KvelUIDrawingOnImage(KvelUIDrawingImage* image, bool topDown)
    : KvelUIDrawingBase(OnImageTransform(image, topDown)) {
    SetImp(KvelUIDrawingImpFactory::Instance().CreateOnImageImp(this, image));
}

uni16string TruncateMiddle(const uni16string& text, double width, const std::function<double(const uni16string&)>& measure,
                           const std::function<uni16string(const uni16string&, double)>& compactPath) {
    // Text may run 35% over the width before it is shortened: a width of 10 gives a room of 13.5.
    const double room = width * 1.35;
    if (measure(text) < room) return text;
    // One backslash is enough to count as a path. Without a compactPath function a path is cut in
    // the middle like other text.
    if (text.find(u'\\') != uni16string::npos && compactPath) return compactPath(text, room);
    const uni16string dots = u"...";
    uni16string first = text.substr(0, text.size() / 2);
    uni16string rest = text.substr(text.size() / 2);
    const double dotsWidth = measure(dots);
    // With 20 characters of width 1 and a room of 13.5, the total falls from 23 by 2 each turn to
    // 13, leaving 5 + "..." + 5. The loop also stops once a half is empty, so for a very small
    // width the result can still be wider than the room.
    while (!first.empty() && !rest.empty() && dotsWidth + measure(first) + measure(rest) > room) {
        // Characters go from the inner ends, so the start and the end of the text stay readable.
        rest.erase(0, 1);
        first.pop_back();
    }
    return first + dots + rest;
}

}  // namespace KvelUI

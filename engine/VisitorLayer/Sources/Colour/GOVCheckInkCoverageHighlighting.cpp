/*
 * Turns the render behind an ink-coverage hit into a form to lay over the page. MakeForm puts two
 * grey rectangles over the media box, then an image whose samples come from a stream over the
 * render. FetchValues supplies the channel values, and ConvertValues adds them up per pixel, has
 * Distance test the sum and DistanceColor turn the result into three bytes. The two share -1 as
 * the mark of a pixel without highlight, which becomes the black that the colour key hides.
 */
#include "GOVCheckInkCoverageHighlighting.h"

#include <cmath>
#include <cstdlib>

#include "GAFlateFilter.h"
#include "GBuffer.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOImage.h"
#include "GOObjectFactory.h"
#include "GOPath.h"
#include "GOSimpleException.h"
#include "GOSubPath.h"
#include "GOTintValue.h"
#include "GOXObjectResource.h"
#include "GprRenderedImage.h"

namespace {

// The engine's text for a colour space the object model cannot give.
constexpr int32_t kGOVHighlightNoSpace = 1112023;

uint8_t Truncated(double v) { return static_cast<uint8_t>(std::trunc(v)); }

// A rectangle over `box` filled with DeviceGray 0.7 under `blend`.
GOPath* GreyRectangle(const GRectBase<double>& box, const char* blend) {
    // Relies on MakeForm having found the factory non-null first.
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOPath* path = new GOPath();
    auto* outline = new GOSubPath();
    outline->SetRectangle(box);
    path->AppendSubPath(outline);
    path->SetStroked(false);
    path->SetFillRule(1);
    path->SetFillColor(GOColorSpec(factory->GetDeviceGraySpace(), new GOTintValue(0.7)));
    path->SetBlendMode(GBuffer(blend));
    return path;
}

}  // namespace

GOVCheckInkCoverageHighlighting::GOVCheckInkCoverageHighlighting(GprRenderedImage& image, int32_t compareOperator,
                                                                 int32_t reference)
    : GprRenderedImageByteStream(image), fCompareOperator(compareOperator), fReference(reference) {}

void GOVCheckInkCoverageHighlighting::FetchValues(int64_t first, int64_t end, GTable<double>& out) {
    GetImage().ReadComponents(first, end, out);
}

int32_t GOVCheckInkCoverageHighlighting::Distance(double sum, int32_t compareOperator, int32_t reference) {
    // Per pixel the percentage is truncated without the area search's
    // rounding offset.
    const double scaled = std::trunc(100 * sum);
    // Written as a negated range test so that a NaN sum also gives -1 and the cast to int32_t
    // below stays defined.
    if (!(scaled > -2147483648.0 && scaled < 2147483647.0)) return -1;
    const int32_t p = static_cast<int32_t>(scaled);
    bool highlighted = false;
    switch (compareOperator) {
        case 1: highlighted = p < reference; break;
        case 2: highlighted = p <= reference; break;
        case 3: highlighted = p == reference; break;
        case 4: highlighted = p != reference; break;
        case 5: highlighted = p >= reference; break;
        case 6: highlighted = p > reference; break;
        default: break;
    }
    if (!highlighted) return -1;
    // Taken in 64 bits because a reference and a percentage of opposite signs can differ by more
    // than an int32_t holds. A sum of 2.5 is 250 percent, so with operator 6 and reference 200 the
    // distance is 50.
    const int64_t d = std::llabs(static_cast<int64_t>(reference) - p);
    return d > 2147483647 ? 2147483647 : static_cast<int32_t>(d);
}

// Each highlighted colour keeps red at 255, so none can be mistaken for the hidden black. Distance
// 25 gives green 127 (0.5 * 255, truncated); with reference 300, distance 175 gives blue 127 (125
// / 250 * 255).
void GOVCheckInkCoverageHighlighting::DistanceColor(int32_t d, int32_t reference, uint8_t rgb[3]) {
    if (d < 0) {
        rgb[0] = rgb[1] = rgb[2] = 0;
    } else if (d <= 50) {
        rgb[0] = 255;
        rgb[1] = Truncated((50 - d) / 50.0 * 255);
        rgb[2] = 0;
    } else if (d <= reference) {
        // Only reached with a reference above 50, so the divisor is positive.
        rgb[0] = 255;
        rgb[1] = 0;
        rgb[2] = Truncated((d - 50.0) / (static_cast<double>(reference) - 50) * 255);
    } else {
        rgb[0] = 255;
        rgb[1] = 0;
        rgb[2] = 255;
    }
}

void GOVCheckInkCoverageHighlighting::ConvertValues(const GTable<double>& values, GBuffer& out) {
    const int32_t stride = GetProcessCount() + GetSpotCount();
    // A stride of zero would keep the loop below from ever advancing.
    if (stride <= 0) return;
    for (int32_t i = 0; i + stride <= values.Count(); i += stride) {
        double sum = 0;
        for (int32_t k = 0; k < stride; ++k) sum += values[i + k];
        uint8_t rgb[3];
        DistanceColor(Distance(sum, fCompareOperator, fReference), fReference, rgb);
        for (uint8_t byte : rgb) out.AppendByte(byte);
    }
}

GTable<int32_t> GOVCheckInkCoverageHighlighting::ColorKeyTable() {
    GTable<int32_t> zeros;
    for (int32_t i = 0; i < 6; ++i) zeros.Append(0);
    return zeros;
}

GSharedObject<GOXObjectResource> GOVCheckInkCoverageHighlighting::MakeForm(
    GprRenderedImage& image, int32_t compareOperator, int32_t reference, const GRectBase<double>& pageBox,
    const GRectBase<double>& mediaBox, GODocument& document) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    if (!factory) throw GOSimpleException(kGOVHighlightNoSpace);
    GOContextScope scope(&document);
    const GADoc& doc = document.GetGADoc();
    GOForm form(doc, mediaBox);
    GOContent* content = form.GetContent();
    // Multiply darkens the page, and Saturation with a grey, which has none, takes its colour
    // away. Both must come before the highlight, which is painted over them.
    content->Append(GreyRectangle(mediaBox, "Multiply"));
    content->Append(GreyRectangle(mediaBox, "Saturation"));

    const GprRect& pixels = image.GetDeviceRect();
    GOVCheckInkCoverageHighlighting stream(image, compareOperator, reference);
    GTable<GAFilter> filters;
    // Flate is lossless, so black pixels stay exactly black for the colour key.
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    auto* highlight = new GOImage(doc, pixels.x1 - pixels.x0, pixels.y1 - pixels.y0, 8, stream,
                                  factory->GetDeviceRGBSpace(), filters, true);
    content->Append(highlight);
    highlight->SetColorKeyMask(ColorKeyTable());
    // Stretches the image's unit square over the page box: a box from 50 to 650 gives a width of
    // 600, moved right by 50.
    highlight->SetMatrix(GMatrixBase<double>(pageBox.right - pageBox.left, 0, 0, pageBox.top - pageBox.bottom,
                                             pageBox.left, pageBox.bottom));
    form.WriteContent(true);
    return GSharedObject<GOXObjectResource>(form.GetResource());
}

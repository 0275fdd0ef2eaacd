/*
 * Turns a soft mask dictionary into a small record and, through that record, a paint's colours
 * into mask values. Build fills the record; Value then maps one set of ink values to one number,
 * and ValuesAlongLine does so for a whole row, which PDFTransObject::MaskRaster uses to combine
 * masks. A paint's entry is looked up in the PDFColorManager passed in, so that must be the one
 * the entry came from.
 */
#include "PDFSoftMaskSpec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "CodedError.h"
#include "GOColorSpaceResource.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOObjectFactory.h"
#include "GOSoftMaskDict.h"
#include "GOTransparencyGroup.h"
#include "GOXObjectResource.h"
#include "PDFColorManager.h"
#include "PDFPaint.h"
#include "PDFPaintFlat.h"
#include "PDFPaintManager.h"

namespace {

double Clamped(double x) {
    if (!(x > 0)) return 0;  // NaN too
    return std::min(1.0, x);
}

}  // namespace

void PDFSoftMaskSpec::Reset() { *this = PDFSoftMaskSpec(); }

bool PDFSoftMaskSpec::Differs(const PDFSoftMaskSpec& other) const {
    // Kind is tested first because two records without a mask count as equal whatever their other
    // fields hold.
    if (kind != other.kind) return true;
    if (kind == kNone) return false;
    return alphaIsShape != other.alphaIsShape || transfer != other.transfer || backdrop != other.backdrop;
}

double PDFSoftMaskSpec::ApplyTransfer(double x) const {
    if (!transfer) return x;
    GTable<double> in;
    in.Append(x);
    GTable<double> out;
    transfer->Evaluate(in, out);
    return out.Count() > 0 ? Clamped(out[0]) : 0;
}

void PDFSoftMaskSpec::Build(GOSoftMaskDict& mask, PDFPaintManager& manager, bool maskAlphaIsShape) {
    Reset();
    kind = mask.IsAlpha() ? kAlpha : kLuminosity;
    alphaIsShape = maskAlphaIsShape ? 1 : 0;
    transfer = mask.GetTransfer();

    GOColorSpaceResource* space = nullptr;
    if (auto* group = dynamic_cast<GOTransparencyGroup*>(mask.GetGroup())) space = group->GetGroupColorSpace();
    if (space == nullptr) space = GOObjectFactory::GetInstance()->GetDeviceGraySpace();
    GTable<double> components;
    mask.GetBackdrop(components);
    std::unique_ptr<GOColorValue> value(components.Count() > 0 ? space->ConvertValue(new GOColorNValue(components))
                                                               : space->CreateDefaultValue());
    PDFColorManager& inks = *manager.GetColorManager();
    const int32_t entry = inks.EntryForColor(space, value.get(), PDFColorManager::kKnockout);
    PDFPaintFlat* paint = new PDFPaintFlat();
    paint->SetEntry(entry);
    // Register deletes the paint if an equal one is already held, so only the entry, not the
    // pointer, is used from here on.
    manager.Register(paint);

    // An alpha mask starts from 0 outside its objects, and the transfer function still applies:
    // one computing 1 - x gives a backdrop of 1.
    const double x = kind == kAlpha ? 0 : inks.Lightness(inks.GetEntryValues(entry));
    backdrop = ApplyTransfer(x);
}

double PDFSoftMaskSpec::Value(const PDFPaint& paint, const double* inkValues, const PDFColorManager& inks) const {
    switch (kind) {
        case kLuminosity: return ApplyTransfer(inks.Lightness(inkValues));
        case kAlpha: return paint.alpha.value;
        // Black, at index 3, counts against the mask: 0.25 black gives 0.75.
        case kImageMask: return 1 - inkValues[3];
        default: return 1;
    }
}

void PDFSoftMaskSpec::ValuesAlongLine(double startY, double endY, double startX, double endX, double* out,
                                      int32_t count, const PDFColorManager& inks, const PDFPaint& paint,
                                      bool filtered) const {
    if (count <= 0) return;
    if (paint.GetKind() == PDFPaint::kFlat) {
        std::fill(out, out + count, Value(paint, inks.GetEntryValues(paint.GetEntry()), inks));
        return;
    }
    // The buffer holds what SampleLine writes: one byte per component of
    // the paint's own samples, however few inks the component map feeds.
    const int32_t sampleSize = std::max(1, paint.GetSampleSize(&inks));
    // The product is formed in 64 bits, since in int32_t it could overflow before the test.
    if (int64_t(count) * sampleSize > std::numeric_limits<int32_t>::max())
        throw PDFPaintError(PDFPaintError::kOutOfMemory);
    std::vector<unsigned char> samples(size_t(count) * sampleSize);
    paint.SampleLine(startY, endY, startX, endX, samples.data(), count, &inks, filtered);
    const int32_t inkCount = inks.GetInkCount();
    std::vector<int32_t> component(inkCount);
    for (int32_t i = 0; i < inkCount; ++i) {
        // For a paint that is not flat, the entry holds 1-based component numbers, not ink
        // amounts. A 2 makes the ink read sample[1], and a byte of 51 there becomes 0.2. Anything
        // outside 1 to sampleSize leaves the ink at 0, which also keeps the index inside the
        // sample.
        const double k = inks.GetInkValue(paint.GetEntry(), i);
        component[i] = (k >= 1 && k <= sampleSize) ? static_cast<int32_t>(k) : 0;
    }
    std::vector<double> values(PDFInkEntry::kValues, 0.0);
    for (int32_t s = 0; s < count; ++s) {
        const unsigned char* sample = samples.data() + size_t(s) * sampleSize;
        for (int32_t i = 0; i < inkCount; ++i) values[i] = component[i] >= 1 ? sample[component[i] - 1] / 255.0 : 0;
        out[s] = Value(paint, values.data(), inks);
    }
}

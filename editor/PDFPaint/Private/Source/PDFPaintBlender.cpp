/*
 * Mixes one flat paint over another: weights come from each paint's alpha and mask, ink values
 * from the colour manager, and the selected blend mode combines them into a new entry. Mix stores
 * its arguments in members, picks the mode, rejects kinds it cannot mix and hands over to MixFlat,
 * which reads that stored state. The mode and the mask pointers are cleared when Mix ends, so
 * MixFlat counts on being called from inside it.
 */
#include "PDFPaintBlender.h"

#include <loki/Singleton.h>

#include <cmath>
#include <new>

#include "CodedError.h"
#include "PDFBlendModes.h"
#include "PDFColorManager.h"
#include "PDFPaint.h"
#include "PDFPaintFlat.h"

namespace {

using BlenderHolder = Loki::SingletonHolder<PDFPaintBlender>;

constexpr int32_t kCompensation = 17;

// Null means an unknown number or a failed allocation; the caller cannot tell which.
PDFBlendMode* ModeOf(int32_t number) {
    switch (number) {
        case 0:
        case 1: return new (std::nothrow) PDFBlendNormalSub();
        case 2: return new (std::nothrow) PDFBlendDarkenSub();
        case 3: return new (std::nothrow) PDFBlendLightenSub();
        case 4: return new (std::nothrow) PDFBlendMultiplySub();
        case 5: return new (std::nothrow) PDFBlendScreenSub();
        case 6: return new (std::nothrow) PDFBlendOverlaySub();
        case 7: return new (std::nothrow) PDFBlendColorDodgeSub();
        case 8: return new (std::nothrow) PDFBlendColorBurnSub();
        case 9: return new (std::nothrow) PDFBlendHardLightSub();
        case 10: return new (std::nothrow) PDFBlendSoftLightSub();
        case 11: return new (std::nothrow) PDFBlendDifferenceSub();
        case 12: return new (std::nothrow) PDFBlendExclusionSub();
        case 13: return new (std::nothrow) PDFBlendHueSub();
        case 14: return new (std::nothrow) PDFBlendSaturationSub();
        case 15: return new (std::nothrow) PDFBlendColorSub();
        case 16: return new (std::nothrow) PDFBlendLuminositySub();
        case 17: return new (std::nothrow) PDFBlendCompensate();
        default: return nullptr;
    }
}

// The state of one mix lasts as long as the mix.
class MixState {
public:
    MixState(std::unique_ptr<PDFBlendMode>& mode, PDFPaint*& sourceMask, PDFPaint*& backdropMask)
        : fMode(mode), fSourceMask(sourceMask), fBackdropMask(backdropMask) {}
    // Runs on each way out of Mix, thrown errors included, so no later mix meets the mode or masks
    // of this one.
    ~MixState() {
        fMode.reset();
        fSourceMask = fBackdropMask = nullptr;
    }

private:
    std::unique_ptr<PDFBlendMode>& fMode;
    PDFPaint*& fSourceMask;
    PDFPaint*& fBackdropMask;
};

}  // namespace

PDFPaintBlender& PDFPaintBlender::Instance() { return BlenderHolder::Instance(); }

PDFPaintBlender::PDFPaintBlender() = default;
// Defined here because deleting fBlendMode needs the complete PDFBlendMode, which the header only
// declares.
PDFPaintBlender::~PDFPaintBlender() = default;

bool PDFPaintBlender::SelectBlendMode(const PDFPaint& paint) {
    fBlendMode.reset(ModeOf(paint.blendMode));
    return fBlendMode != nullptr;
}

PDFPaint* PDFPaintBlender::Mix(PDFPaint* source, PDFPaint* backdrop, PDFColorManager* inks, GODocument* document,
                               const GRectBase<double>& region, PDFPaintGateway* gateway) {
    if (source == nullptr || backdrop == nullptr || inks == nullptr) return nullptr;
    MixState state(fBlendMode, fSourceMask, fBackdropMask);
    fGateway = gateway;
    fInks = inks;
    fDocument = document;
    fRegion = region;
    fSourceMask = source->alpha.mask;
    fBackdropMask = backdrop->alpha.mask;
    // Chosen before the kinds are checked, so an unknown mode gives null even where a kind would
    // throw.
    if (!SelectBlendMode(*source)) return nullptr;
    const PDFPaint* involved[] = {source, backdrop, fSourceMask, fBackdropMask};
    for (const PDFPaint* paint : involved)
        if (paint != nullptr && paint->GetKind() != PDFPaint::kFlat) throw PDFPaintError(PDFPaintError::kUnknownPaintType);
    return MixFlat(source, backdrop);
}

double PDFPaintBlender::FlatWeight(const PDFPaint& paint, const PDFPaint* mask) const {
    double weight = paint.alpha.value;
    // A mask counts only when it is flat and carries a soft-mask record: alpha 0.8 with a mask
    // value of 0.5 weighs 0.4, without a record 0.8.
    if (mask != nullptr && mask->GetKind() == PDFPaint::kFlat &&
        mask->GetSoftMaskSpec().kind != PDFSoftMaskSpec::kNone)
        weight *= mask->GetSoftMaskSpec().Value(*mask, fInks->GetEntryValues(mask->GetEntry()), *fInks);
    return weight;
}

PDFPaint* PDFPaintBlender::MixFlat(PDFPaint* source, PDFPaint* backdrop) {
    const double a = FlatWeight(*source, fSourceMask);
    const double b = FlatWeight(*backdrop, fBackdropMask);
    const int32_t n = fInks->GetInkCount();
    const double* s = fInks->GetEntryValues(source->GetEntry());
    const double* d = fInks->GetEntryValues(backdrop->GetEntry());
    double result[PDFInkEntry::kValues] = {};
    // The alpha of both together; the source's share of it is its weight in the blend. With a = b
    // = 0.5 the union is 0.75 and the share 0.667; over an opaque backdrop the union is 1 and the
    // share is a itself.
    const double union_ = a + b - a * b;
    if (source->blendMode == kCompensation && a > 0) {
        // Removing the initial backdrop from a group's result takes the
        // group alpha itself, not its share of a union with the backdrop.
        fBlendMode->Blend(n, s, d, result, a, b);
    } else if (union_ > 0 && std::isfinite(union_)) {
        fBlendMode->Blend(n, s, d, result, a / union_, b);
    } else {
        // Neither paint weighs anything here: the backdrop stays.
        for (int32_t i = 0; i < n; ++i) result[i] = d[i];
    }
    // The new paint has no number yet and belongs to the caller; the holder frees it if interning
    // the values throws.
    std::unique_ptr<PDFPaintFlat> paint(new (std::nothrow) PDFPaintFlat());
    if (!paint) throw PDFPaintError(PDFPaintError::kOutOfMemory);
    paint->SetEntry(fInks->InternValues(result));
    return paint.release();
}

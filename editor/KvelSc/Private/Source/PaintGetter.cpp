/*
 * Chooses the object that delivers one paint's colours and implements the one for constant
 * colours. CreatePaintGetter gives shadings and pictures their own getters; a flat paint runs
 * through BuildSeparationMask and FlatColour, and the result is looked up in a cache in the
 * converter resources. FlatColour mixes the separations down to four process amounts in RGB mode,
 * and otherwise places one tint per output colourant. From then on AddSpan emits the runs with
 * their state and GetSpanValues fills in their pixels.
 */
#include "PaintGetter.h"

#include <algorithm>

#include "CircularShadingPaintGetter.h"
#include "DefaultShadingPaintGetter.h"
#include "LinearShadingPaintGetter.h"
#include "Paint.h"
#include "PicturePaint.h"
#include "PicturePaintGetter.h"
#include "Separation.h"
#include "ShadingPaint.h"
#include "Thresholds.h"

namespace KvelSc {

namespace {

const KvelColor::Separation& SeparationOf(const Options::Colourant& c) {
    if (!c.separation) throw std::runtime_error("<KvelColor::ColorList< T >::Entry::GetSeparation> dereferencing null pointer.");
    return *c.separation;
}

// The fallback of paints the converter does not render.
const KvelColor::TintList& FallbackColour() {
    static const KvelColor::TintList quarter(0.25f);
    return quarter;
}

}  // namespace

PaintGetter::~PaintGetter() = default;

int32_t ColorantCount(const ConverterSettings& converter) {
    return converter.options.rgbMode ? 4 : static_cast<int32_t>(converter.colourants.size());
}

int32_t ValuesPerPixel(const ConverterSettings& converter) {
    return converter.options.rgbMode ? 4 : static_cast<int32_t>(RoundUp4(static_cast<int64_t>(converter.colourants.size())));
}

// Only a sparse colour that is not All can leave a channel alone; otherwise the mask is zeros and
// the result false. The padding stays 0 too: five separations give eight entries, and the last
// three are not touched by the loop.
bool BuildSeparationMask(std::vector<int32_t>& mask, const std::vector<Options::Colourant>& separations,
                         const KvelColor::TintList& colour, bool rgb) {
    const size_t n = rgb ? 4 : static_cast<size_t>(RoundUp4(static_cast<int64_t>(separations.size())));
    mask.assign(n, 0);
    if (rgb || !colour.IsSparse() || colour.IsAll()) return false;
    bool untouched = false;
    for (size_t i = 0; i < separations.size(); ++i) {
        if (colour.Find(SeparationOf(separations[i])) == colour.end()) {
            mask[i] = -1;
            untouched = true;
        }
    }
    return untouched;
}

// The accumulator holds one minus the ink amount. A transparent ink scales it down, while an
// opaque one pulls it toward its own value and can lighten it. With acc 0.4, r 0.5 and v 0.5,
// transparent gives 0.4 * 0.75 = 0.3 and opaque 0.4 + 0.1 * 0.5 = 0.45.
void MixInk(float acc[4], const KvelColor::Separation& separation, float v, bool opaque) {
    const std::vector<float>& r = separation.GetRepresentation().GetCmyk();
    for (int k = 0; k < 4; ++k) {
        const float rk = k < static_cast<int>(r.size()) ? r[k] : 0.0f;
        if (opaque)
            acc[k] = acc[k] + ((1.0f - rk) - acc[k]) * v;
        else
            acc[k] = acc[k] * (1.0f - rk * v);
    }
}

// Inks are laid in iteration order, which matters as soon as one is opaque, because it hides what
// came before in proportion to its tint. For All, the separations come from the manager instead of
// the list.
void MixToProcess(const KvelColor::TintList& colour, float out[4]) {
    float acc[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (colour.IsAll()) {
        for (const auto& entry : KvelColor::SeparationManager::Instance())
            MixInk(acc, *entry.second, colour.GetAllValue(), entry.second->IsOpaque());
    } else {
        for (const auto& entry : colour) {
            const KvelColor::Separation& s = entry.GetSeparation();
            MixInk(acc, s, entry.value, s.IsOpaque());
        }
    }
    for (int k = 0; k < 4; ++k) out[k] = 1.0f - acc[k];
}

void FlatColour(const ConverterSettings& converter, const KvelColor::TintList& colour, std::vector<float>& out) {
    const int32_t s = ValuesPerPixel(converter);
    out.assign(static_cast<size_t>(s), 0.0f);
    if (converter.options.rgbMode) {
        MixToProcess(colour, out.data());
        return;
    }
    for (const auto& entry : colour) entry.GetSeparation();
    const int32_t c = ColorantCount(converter);
    for (int32_t i = 0; i < c; ++i) {
        // Channel i takes the colourant that colourantIndex names, or colourant i past the end of
        // that table. With {2, 0} and three colourants, the channels read colourants 2, 0 and 2.
        // An index outside the colourants makes at() throw.
        const size_t at = static_cast<size_t>(i) < converter.colourantIndex.size()
                              ? static_cast<size_t>(converter.colourantIndex[static_cast<size_t>(i)])
                              : static_cast<size_t>(i);
        const KvelColor::Separation& separation = SeparationOf(converter.colourants.at(at));
        out[static_cast<size_t>(i)] = colour.IsAll() ? colour.GetAllValue() : colour.GetValue(separation);
    }
}

FlatPaintGetter::FlatPaintGetter(const std::vector<Options::Colourant>& separations, const KvelColor::TintList& c,
                                 bool rgb)
    : colour(static_cast<size_t>(RoundUp4(static_cast<int64_t>(separations.size()))), 0.0f) {
    LeavesSeparationsUntouched = BuildSeparationMask(SeparationMask, separations, c, rgb);
}

// Copies its arguments, so the caller may refill the scratch buffers it passed.
FlatPaintGetter::FlatPaintGetter(const std::vector<float>& values, const std::vector<int32_t>& mask,
                                 bool leavesUntouched)
    : colour(values) {
    SeparationMask = mask;
    LeavesSeparationsUntouched = leavesUntouched;
}

FlatPaintGetter::FlatPaintGetter(const ConverterSettings& converter, const KvelColor::TintList& c) {
    LeavesSeparationsUntouched =
        BuildSeparationMask(SeparationMask, converter.colourants, c, converter.options.rgbMode);
    FlatColour(converter, c, colour);
}

void FlatPaintGetter::AddSpan(const ConverterSettings&, SpanList& list, ObjectInfo* info, double, const Span& span,
                              uint32_t state, const void* tag) {
    EmitSpan(list, info, span, tag, LeavesSeparationsUntouched ? (state | kSeparationsUntouched) : state);
}

// The target's stride may differ from the length of the colour, so the shorter of the two is
// copied and the rest zeroed: four values in a stride of eight leave four zeros. Alpha is not
// written, matching HasAlpha.
void FlatPaintGetter::GetSpanValues(const RenderTarget& target, const Span& span, float* out, float*) {
    const size_t stride = static_cast<size_t>(target.stride);
    const size_t n = std::min(stride, colour.size());
    for (int32_t i = 0; i < span.count; ++i) {
        float* pixel = out + static_cast<size_t>(i) * stride;
        std::copy(colour.begin(), colour.begin() + static_cast<std::ptrdiff_t>(n), pixel);
        std::fill(pixel + n, pixel + stride, 0.0f);
    }
}

std::shared_ptr<PaintGetter> CreatePaintGetter(const ConverterSettings& converter,
                                               const std::shared_ptr<const KvelPaint::Paint>& paint,
                                               const ObjectInfo::Box& box, const PaintContext& context,
                                               const KvelSys::Core::ErrorHandler& errorHandler) {
    // The type picks the case and the cast confirms the class. If the cast fails, control leaves
    // the switch and ends at the fallback colour below, since the type is not Flat.
    switch (KvelPaint::GetType(paint)) {
        case KvelPaint::Paint::LinearShading:
            if (auto linear = std::dynamic_pointer_cast<const KvelPaint::LinearShadingPaint>(paint))
                return std::make_shared<LinearShadingPaintGetter>(converter, linear);
            break;
        case KvelPaint::Paint::CircularShading:
            if (auto circular = std::dynamic_pointer_cast<const KvelPaint::CircularShadingPaint>(paint))
                return std::make_shared<CircularShadingPaintGetter>(converter, circular);
            break;
        case KvelPaint::Paint::Picture:
            if (auto picture = std::dynamic_pointer_cast<const KvelPaint::PicturePaint>(paint))
                return std::make_shared<PicturePaintGetter>(converter, picture, box, context, errorHandler);
            break;
        case KvelPaint::Paint::FunctionShading:
        case KvelPaint::Paint::FreeFormShading:
        case KvelPaint::Paint::LatticeFormShading:
        case KvelPaint::Paint::CoonsPatchShading:
        case KvelPaint::Paint::TensorPatchShading:
            if (auto shading = std::dynamic_pointer_cast<const KvelPaint::DefaultShadingPaint>(paint))
                return std::make_shared<DefaultShadingPaintGetter>(converter, shading, box, context);
            break;
        default:
            break;
    }
    // A null paint gives a null cast result, and the test below then stops before it calls GetType
    // on the paint. Fallback getters are built anew and bypass the cache.
    const auto* flat = dynamic_cast<const KvelPaint::FlatPaint*>(paint.get());
    if (flat == nullptr || paint->GetType() != KvelPaint::Paint::Flat)
        return std::make_shared<FlatPaintGetter>(converter, FallbackColour());
    // The cache lives with the resources of the live resource managers.
    std::shared_ptr<ConverterResources> resources = ConverterResources::Get();
    std::vector<float>& colour = resources->ScratchColour();
    std::vector<int32_t>& mask = resources->ScratchMask();
    const bool untouched = BuildSeparationMask(mask, converter.colourants, flat->GetColor(), converter.options.rgbMode);
    FlatColour(converter, flat->GetColor(), colour);
    // Mask and flag belong to the key because equal values do not imply equal masks: a separation
    // listed at tint 0 is painted, while an unlisted one in a sparse colour is left alone.
    FlatPaintKey key{colour, mask, untouched};
    ConverterResources::FlatCache& cache = resources->GetFlatCache();
    auto found = cache.find(key);
    // Several objects may hold this same getter, so its public colour and mask must stay unchanged
    // once it is cached.
    if (found != cache.end()) return found->second;
    auto getter = std::make_shared<FlatPaintGetter>(colour, mask, untouched);
    cache.emplace(std::move(key), getter);
    return getter;
}

}  // namespace KvelSc

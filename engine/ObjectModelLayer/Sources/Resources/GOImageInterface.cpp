/*
 * Supplies the image operations that can be worked out from an image's own accessors: rewriting
 * through a filter chain, resolution, decoded size, compression ratio and kind. ApplyFilter hooks
 * a source onto the filter and, from the space and values the filter promises, replaces the
 * palette, replaces the colour space, or streams new samples through a sink into SetData or
 * SetDataAndColorSpace. GetDecodedSize and GetResolution fetch the measures and pass them to
 * static functions that need no image. No state is kept here; the containing classes hold it.
 */
#include "GOImageInterface.h"

#include <cmath>
#include <limits>
#include <memory>

#include "GADoc.h"
#include "GNumerics.h"
#include "GOColorSpaceFunctions.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOContext.h"
#include "GOElement.h"
#include "GOGraphicsState.h"
#include "GOImageFilter.h"
#include "GOImageFilterSink.h"
#include "GOImageFilterSource.h"
#include "GOObjectFactory.h"

namespace {

// Compares within the engine's tolerance, so an edge of almost no length counts as zero and
// ComputeResolution does not divide by it.
bool ImgIfaceIsZero(double value) {
    const GEngineTolerance tolerance = GGetEngineTolerance();
    return GIsEqualDouble(value, 0.0, tolerance.tolerance, tolerance.relative);
}

// Whether `a` is `b` itself or denotes the same space.
bool ImgIfaceSameSpace(GOColorSpaceResource* a, GOColorSpaceResource* b) {
    // Two nulls count as the same space; a null and a space do not.
    if (a == b) return true;
    return a && b && a->IsEqual(b);
}

}  // namespace

const GOTypeSet& GOImageInterface::ClassTypeSet() {
    static const GOTypeSet set(kKind);
    return set;
}

GOImageInterface::~GOImageInterface() = default;

const GOTypeSet& GOImageInterface::GetTypeSet() const { return ClassTypeSet(); }

bool GOImageInterface::ApplyFilter(GOImageChainingFilter* filter) {
    std::unique_ptr<GOImageChainingFilter> owned(filter);
    GOColorSpaceResource* space = GetColorSpace();
    if (space && space->GetColorSpaceType() == GOColorSpaceResource::kIndexed && owned->CanFilterPalette()) {
        // The samples are indexes: only the palette needs the filter.
        GOColorSpaceResource* palette = FilterPalette(space, *owned);
        // The filter's source holds an unowned pointer to the old space, so the filter goes before
        // SetColorSpace replaces that space.
        owned.reset();
        if (!palette) return false;
        SetColorSpace(palette);
        return true;
    }
    owned->SetSource(new GOImageFilterSource(*this, true));
    GOColorSpaceResource* result = owned->GetColorSpace();
    // Unchanged values mean the stored samples can stay: at most the space is exchanged, and
    // nothing is encoded again.
    if (owned->PassesValuesUnchanged()) {
        if (ImgIfaceSameSpace(result, space)) return false;
        SetColorSpace(result);
        return true;
    }
    GTable<GAFilter> decoding;
    GetFilters(decoding);
    GTable<GAFilter> encoding;
    // An image stored with [ASCII85 Flate] is written again with Flate first and ASCII85 second.
    for (int32_t i = decoding.Count() - 1; i >= 0; --i) encoding.Append(decoding[i]);
    // All measures are asked for now, because the sink takes the filter over below and leaves
    // `owned` null.
    int32_t width = 0, height = 0;
    owned->GetSize(width, height);
    const int32_t components = owned->GetNumberOfComponents();
    const int32_t bits = owned->GetBitsPerComponent();
    const bool mask = owned->IsImageMask();
    GOImageFilterSink sink(owned.release());
    // A stencil image's space is that of its mask colour, so it is not written with the samples.
    // Decode is removed either way, since the source has already applied it to the values.
    if (!mask && !ImgIfaceSameSpace(result, space))
        SetDataAndColorSpace(sink, encoding, width, height, components, bits, result, false, true);
    else
        SetData(sink, encoding, width, height, components, bits, false, true);
    return true;
}

void GOImageInterface::GetResolution(double& horizontal, double& vertical, bool useContext) {
    GMatrixBase<double> m;
    GetMatrix(m);
    if (useContext) GOContext::TransformMatrix(m, 0, false);
    int32_t width = 0, height = 0;
    GetSize(width, height);
    ComputeResolution(m, width, height, horizontal, vertical);
}

void GOImageInterface::ComputeResolution(const GMatrixBase<double>& m, int32_t width, int32_t height,
                                         double& horizontal, double& vertical) {
    // With a = 144, d = 72 and b = c = 0, an image of 300 x 150 samples has lx = 144 and ly = 72,
    // which gives 150 samples per inch both ways.
    const double lx = std::sqrt(m.a * m.a + m.b * m.b);
    // The height of the image's parallelogram across its x edge: a sheared
    // image is as high as its rows are apart, not as long as its y edge.
    const double ly = ImgIfaceIsZero(lx) ? std::sqrt(m.c * m.c + m.d * m.d) : std::fabs(m.a * m.d - m.c * m.b) / lx;
    horizontal = ImgIfaceIsZero(lx) ? 0.0 : width / lx * 72.0;
    vertical = ImgIfaceIsZero(ly) ? 0.0 : height / ly * 72.0;
}

double GOImageInterface::GetCompressionRatio() {
    const int64_t encoded = GetEncodedLength();
    const double decoded = static_cast<double>(GetDecodedSize());
    if (encoded == 0) return std::numeric_limits<double>::infinity();
    return decoded / static_cast<double>(encoded);
}

const GOColorValue* GOImageInterface::GetMaskColorValue() {
    if (!IsImageMask()) return nullptr;
    GOGraphicsState state;
    GetElement()->GetGraphicsState(state);
    return state.GetFillColor().GetValue();
}

int32_t GOImageInterface::GetNumberOfComponents() {
    if (IsImageMask()) return 1;
    return GOImageSpaceComponentCount(GetColorSpace());
}

int64_t GOImageInterface::ComputeDecodedSize(int32_t width, int32_t height, int32_t components, int32_t bits) {
    const int64_t w = width > 0 ? width : 0;
    const int64_t h = height > 0 ? height : 0;
    const int64_t c = components > 0 ? components : 0;
    const int64_t b = bits > 0 ? bits : 0;
    // Each factor is below 2^31: the row fits in 64 bits, the product may not.
    const int64_t rowBits = c * b;
    if (rowBits != 0 && w > INT64_MAX / rowBits) return INT64_MAX;
    // Ten pixels of 3 components at 1 bit make 30 bits, so a row takes (30 + 7) / 8 = 4 bytes.
    const int64_t row = (rowBits * w + 7) / 8;
    if (row != 0 && h > INT64_MAX / row) return INT64_MAX;
    const int64_t size = row * h;
    return size < 1 ? 1 : size;
}

int64_t GOImageInterface::GetDecodedSize() {
    int32_t width = 0, height = 0;
    GetSize(width, height);
    return ComputeDecodedSize(width, height, GetNumberOfComponents(), GetBitsPerComponent());
}

int32_t GOImageInterface::GetImageKind() {
    // The order matters: a stencil image would also pass the bilevel test, and a 1-bit gray image
    // would also pass the gray one.
    if (IsImageMask()) return kStencilImage;
    if (GetBitsPerComponent() == 1 && GetNumberOfComponents() == 1) return kBilevelImage;
    if (GOIsGrayColorSpace(GetColorSpace())) return kGrayImage;
    return kColorImage;
}

GOColorSpaceResource* GOImageInterface::FilterPalette(GOColorSpaceResource* indexed, GOImageChainingFilter& filter) {
    filter.SetSource(new GOIndexedSpcFilterSource(indexed));
    GOColorSpaceResource* out = filter.GetColorSpace();
    if (filter.PassesValuesUnchanged() && ImgIfaceSameSpace(out, indexed->GetBaseSpace())) return nullptr;
    const int32_t components = filter.GetNumberOfComponents();
    if (components < 1) return nullptr;
    // The palette is stored again at 8 bits per component, so 16 entries filtered into a
    // 3-component space fill 48 bytes of lookup.
    GOImageSampleEncoder encoder(out, 8, components);
    GBuffer lookup;
    GTable<double> values;
    int32_t pixels = 0;
    while (filter.ReadPixels(values, 1024)) {
        const int32_t delivered = values.Count() / components;
        for (int32_t p = 0; p < delivered; ++p) lookup.Append(encoder.Encode(values.Data() + p * components, components));
        pixels += delivered;
    }
    if (pixels < 1) return nullptr;
    // The space takes the highest index, not the count: 16 pixels give 15.
    return GOObjectFactory::GetInstance()->CreateIndexedSpace(indexed->GetObject().GetDoc(), out, pixels - 1, lookup);
}

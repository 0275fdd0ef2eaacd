// Converting an image through a filter chain. An Indexed image is converted
// by filtering its palette (at most 256 entries), not its pixels, so its
// cost stays the same whatever the image's size; an RGB image of the same
// sizes, whose every pixel passes through the chain, shows the difference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "GAArray.h"
#include "GADoc.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GMemoryInStream.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOImageFilter.h"
#include "GOImageInterface.h"
#include "GOObjectFactory.h"
#include "GSharedObject.h"

namespace {

// Measures GOImageInterface::ApplyFilter on a small in-memory image, once with an Indexed colour
// space and once with DeviceRGB. The engine object sets up the object layer, the factory and a
// document on first use, and both benchmarks need it before they ask the factory for a colour
// space. BenchImgImage hands out its samples as a stream and takes the converted ones back through
// its setters, while BenchImgInvert is the filter put into the chain.
class BenchImageEngine {
public:
    BenchImageEngine() {
        RegisterFileLayer();
        InitializeObjectLayer();
        GOObjectFactory::SetInstance(new GOObjectFactory());
        fDoc.Open();
    }
    GADoc& Doc() { return fDoc; }

private:
    GADoc fDoc;
};

// Built on the first call and never destroyed, so the document is not torn down among other static
// objects at exit.
BenchImageEngine& BenchImgEngine() {
    static BenchImageEngine* engine = new BenchImageEngine();
    return *engine;
}

// Turns every value v into 1 - v.
class BenchImgInvert : public GOImageChainingFilter {
public:
    bool ReadPixels(GTable<double>& values, int32_t pixels) override {
        // The base class fills the table from the filter before this one; only then can the values
        // be inverted in place, 0.25 becoming 0.75. The loop goes over values, not pixels, and so
        // covers all components.
        const bool any = GOImageChainingFilter::ReadPixels(values, pixels);
        for (int32_t i = 0; i < values.Count(); ++i) values[i] = 1.0 - values[i];
        return any;
    }
    // Must agree with ReadPixels, which does change the values.
    bool PassesValuesUnchanged() override { return false; }
};

// An 8-bit image held in memory.
class BenchImgImage : public GOImageInterface {
public:
    // The image is square, with side * side * components bytes. The index times 13 must fit in 32
    // bits, which holds up to about 165 million samples; the largest case here, 4096 x 4096 with
    // one component, has 16,777,216.
    BenchImgImage(int32_t side, GOColorSpaceResource* space, int32_t components)
        : fSide(side), fSpace(space) {
        fData.SetLength(side * side * components);
        for (int32_t i = 0; i < fData.Length(); ++i) fData.Data()[i] = static_cast<uint8_t>(i * 13);
    }
    GOElement* Clone(GOCloneStrategy&) const override { return nullptr; }
    void Accept(GOVisitor&) override {}
    void AcceptColorSpace(GOVisitor&) override {}
    void GetBoundingBox(GRectBase<double>&) const override {}
    // Makes a new stream on each call, so that a reading starts at the first sample.
    GInStream* GetSampleStream(bool) override { return new GMemoryInStream(fData); }
    void SetDataAndColorSpace(GInStream& data, const GTable<GAFilter>&, int32_t, int32_t, int32_t, int32_t,
                              GOColorSpaceResource* space, bool, bool) override {
        // Everything is gathered before the swap, because the incoming stream may itself still be
        // reading from fData. A read of zero or less ends the loop. The size arguments are
        // ignored, so new data must keep the same side and 8 bits.
        GBuffer all, chunk;
        while (data.Read(chunk, 1 << 20) > 0) all.Append(chunk);
        fData.Swap(all);
        fSpace = space;
    }
    void SetData(GInStream& data, const GTable<GAFilter>& filters, int32_t w, int32_t h, int32_t c, int32_t b,
                 bool encoded, bool reset) override {
        // Passes the present colour space on, so that only the samples change.
        SetDataAndColorSpace(data, filters, w, h, c, b, fSpace.Get(), encoded, reset);
    }
    void GetSize(int32_t& width, int32_t& height) override { width = height = fSide; }
    int32_t GetBitsPerComponent() override { return 8; }
    GOColorSpaceResource* GetColorSpace() override { return fSpace.Get(); }
    const GOColorSpec& GetMaskColor() override { return fMask; }
    void SetColorSpace(GOColorSpaceResource* space) override { fSpace = space; }
    void SetMaskColor(const GOColorSpec&) override {}
    void GetGraphicsState(GOGraphicsState&) const override {}
    void SetGraphicsState(const GOGraphicsState&) override {}
    bool HitTest(const GQuad&) const override { return false; }
    bool IsImageMask() override { return false; }
    void SetImageMask(bool) override {}
    // Fills in the default ranges of PDF: one pair 0 to 255 for an 8-bit index, otherwise three
    // pairs 0 to 1. The fixed 3 fits only spaces of three components.
    bool GetDecode(GTable<double>& out) override {
        out.RemoveAll();
        const bool indexed = fSpace->GetColorSpaceType() == GOColorSpaceResource::kIndexed;
        for (int32_t i = 0; i < (indexed ? 1 : 3); ++i) {
            out.Append(0.0);
            out.Append(indexed ? 255.0 : 1.0);
        }
        return false;
    }
    void SetDecode(const GTable<double>&) override {}
    bool GetInterpolate() override { return false; }
    void SetInterpolate(bool) override {}
    void SetMatrix(const GMatrixBase<double>&) override {}
    void GetMatrix(GMatrixBase<double>& out) const override { out = GMatrixBase<double>(); }
    // The samples are held raw, so there are no filters to name and the encoded length is simply
    // the buffer's length.
    void GetFilters(GTable<GAFilter>& out) override { out.RemoveAll(); }
    int64_t GetEncodedLength() override { return fData.Length(); }
    GOElement* GetElement() override { return nullptr; }

private:
    int32_t fSide;
    GSharedObject<GOColorSpaceResource> fSpace;
    GOColorSpec fMask;
    GBuffer fData;
};

// Builds the PDF form of an Indexed space: name, base space, highest index and lookup string. The
// number is 255, not 256, because it is the last index. The string holds 256 * 3 = 768 bytes,
// entry 200 being (200, 55, 100).
GOColorSpaceResource* BenchImgPalette(const GADoc& doc) {
    std::string lookup;
    for (int i = 0; i < 256; ++i) lookup += {char(i), char(255 - i), char(i / 2)};
    GAArray array(doc, kGAIndirect);
    array.Append(GAName(doc, GBuffer("Indexed"), kGADirect));
    array.Append(GAName(doc, GBuffer("DeviceRGB"), kGADirect));
    array.Append(GANumber(doc, 255, kGADirect));
    // The length is given explicitly because the table contains zero bytes.
    array.Append(GAString(doc, GBuffer(lookup.data(), static_cast<int32_t>(lookup.size())), kGADirect));
    return GOObjectFactory::GetInstance()->CreateColorSpace(array, false);
}

void BM_ImageIndexedConvertedThroughPalette(benchmark::State& state) {
    BenchImageEngine& engine = BenchImgEngine();
    GSharedObject<GOColorSpaceResource> palette(BenchImgPalette(engine.Doc()));
    const int32_t side = static_cast<int32_t>(state.range(0));
    BenchImgImage image(side, palette.Get(), 1);
    for (auto _ : state) {
        // Puts the original palette back, so that each iteration converts the same space instead
        // of the result of the one before.
        image.SetColorSpace(palette.Get());
        benchmark::DoNotOptimize(image.ApplyFilter(new BenchImgInvert));
    }
    state.counters["pixels"] = static_cast<double>(side) * side;
}
// The pixel count grows 4,096 times from the first size to the last, so a cost that depends on the
// pixels would be plain to see.
BENCHMARK(BM_ImageIndexedConvertedThroughPalette)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

void BM_ImageRGBConvertedPixelByPixel(benchmark::State& state) {
    // Called for its side effect: the factory must be set before GetInstance is used below.
    BenchImgEngine();
    const int32_t side = static_cast<int32_t>(state.range(0));
    BenchImgImage image(side, GOObjectFactory::GetInstance()->GetDeviceRGBSpace(), 3);
    // Nothing is reset here, as the number of samples and thus the work stays the same from one
    // iteration to the next.
    for (auto _ : state) benchmark::DoNotOptimize(image.ApplyFilter(new BenchImgInvert));
    state.counters["pixels"] = static_cast<double>(side) * side;
}
BENCHMARK(BM_ImageRGBConvertedPixelByPixel)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

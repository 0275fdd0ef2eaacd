// The algorithms every image shares: effective resolution, decoded size and
// compression ratio, the image kind, filter preparation for new data, and
// rewriting an image through a filter chain, with the shortcut that filters
// an indexed image's palette instead of its samples.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "GABool.h"
#include "GACCITTFilter.h"
#include "GACCITTFilterImp.h"
#include "GADCTFilter.h"
#include "GAFilterImp.h"
#include "GAFlateFilter.h"
#include "GAFlateFilterImp.h"
#include "GAJPXFilter.h"
#include "GAJPXFilterImp.h"
#include "GMemoryInStream.h"
#include "GOColorTestSupport.h"
#include "GOImage.h"
#include "GOImageFilter.h"
#include "GOImageFilterSource.h"
#include "GOImageTestSupport.h"
#include "GOIndexedSpace.h"
#include "GOJPXGrey17Filters.h"
#include "GOObjectFactory.h"
#include "GSizeBase.h"

namespace {

// Turns every value v into 1 - v.
class GOIfaceInvert : public GOImageChainingFilter {
public:
    // The base call fills the table from the source, then the values are inverted in place, so 0.2
    // becomes 0.8. The result of that call is kept and returned, so the end of the data is still
    // reported as the source reports it.
    bool ReadPixels(GTable<double>& values, int32_t pixels) override {
        const bool any = GOImageChainingFilter::ReadPixels(values, pixels);
        for (int32_t i = 0; i < values.Count(); ++i) values[i] = 1.0 - values[i];
        return any;
    }
    // The base class answers true here, and an image leaves its samples alone for such a filter.
    // Without this override the inversion would not be applied.
    bool PassesValuesUnchanged() override { return false; }
};

// Passes values unchanged under another label.
class GOIfaceRelabel : public GOImageChainingFilter {
public:
    // The space is kept as a plain pointer with no reference taken, so whoever creates the filter
    // must hold the space for as long as the filter is used.
    explicit GOIfaceRelabel(GOColorSpaceResource* space) : fSpace(space) {}
    // Only the label differs from the source's. PassesValuesUnchanged is left at the base's true,
    // which is what makes this a pure relabelling.
    GOColorSpaceResource* GetColorSpace() override { return fSpace; }

private:
    GOColorSpaceResource* fSpace;
};

class GOImageInterfaceTest : public gocolortest::ColorTest {
protected:
    // Builds the image from an inline dictionary and raw bytes, with optional filters for storing
    // them. The fixture owns the result, so the returned pointer holds until the test ends.
    goimgtest::ResourceImage* Image(std::initializer_list<std::pair<const char*, GAObject>> entries,
                                    const std::vector<uint8_t>& bytes, const GTable<GAFilter>& filters = {}) {
        const GAStream stream(fDoc, Dict(entries), goimgtest::Bytes(bytes), filters, 0);
        fImages.emplace_back(new goimgtest::ResourceImage(new GOImageResource(stream)));
        return fImages.back().get();
    }
    // Reads the image's sample stream to its end. The caller of GetSampleStream owns the stream,
    // hence the unique_ptr.
    static GBuffer Samples(GOImageInterface& image) {
        std::unique_ptr<GInStream> stream(image.GetSampleStream(false));
        return goimgtest::ReadAll(*stream);
    }

    // Holding pointers rather than images keeps earlier results of Image() valid when the vector
    // grows.
    std::vector<std::unique_ptr<goimgtest::ResourceImage>> fImages;
};

TEST_F(GOImageInterfaceTest, ResolutionIsMeasuredAcrossTheImagesEdges) {
    struct Case {
        const char* what;
        GMatrixBase<double> m;
        int32_t w, h;
        double horizontal, vertical;
    };
    // Pixels are measured against 72 units to the inch. Upright: 72 units hold 100 pixels, giving
    // 100, and 36 units hold 50, also giving 100. Sheared: the y edge (50, 100) is longer than
    // 100, but its extent perpendicular to the x edge is 100, so the result is 100 * 72 / 100 =
    // 72. With no x edge the y edge's own length counts, 100 * 72 / 144 = 50, and a direction with
    // no extent yields 0 instead of a division by zero.
    const std::vector<Case> cases = {
        {"upright", {72, 0, 0, 36, 0, 0}, 100, 50, 100, 100},
        {"sheared: the height across the x edge", {100, 0, 50, 100, 0, 0}, 100, 100, 72, 72},
        {"rotated", {0, 72, -72, 0, 10, 10}, 300, 150, 300, 150},
        {"no x edge", {0, 0, 0, 144, 0, 0}, 10, 100, 0, 50},
        {"flat", {72, 0, 72, 0, 0, 0}, 10, 10, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting at -1 shows that an expected 0 was really written by the call.
        double h = -1, v = -1;
        GOImageInterface::ComputeResolution(c.m, c.w, c.h, h, v);
        EXPECT_NEAR(h, c.horizontal, 1e-9);
        EXPECT_NEAR(v, c.vertical, 1e-9);
    }
    goimgtest::ResourceImage* image = Image({{"Width", Num(100)}, {"Height", Num(50)}}, {0});
    // This is the matrix and size of the upright case, so the image's own method has to agree with
    // the static computation.
    image->SetMatrix(GMatrixBase<double>(72, 0, 0, 36, 0, 0));
    double h = 0, v = 0;
    image->GetResolution(h, v, false);
    EXPECT_NEAR(h, 100, 1e-9);
    EXPECT_NEAR(v, 100, 1e-9);
}

TEST_F(GOImageInterfaceTest, DecodedSizesAreComputedIn64BitsAndAtLeastOne) {
    // Rows are rounded up to whole bytes before multiplying: 10 bits take 2 bytes, and 3 rows make
    // 6. Rounding only the total of 30 bits would give 4.
    EXPECT_EQ(GOImageInterface::ComputeDecodedSize(10, 3, 1, 1), 6);
    EXPECT_EQ(GOImageInterface::ComputeDecodedSize(0, 0, 3, 8), 1);
    EXPECT_EQ(GOImageInterface::ComputeDecodedSize(-5, 7, 3, 8), 1);
    // One row is 100000 * 4 * 16 / 8 = 800000 bytes, and 100000 rows make 80000000000, far beyond
    // 32 bits.
    EXPECT_EQ(GOImageInterface::ComputeDecodedSize(100000, 100000, 4, 16), 80000000000LL);
    // Here even 64 bits overflow, and the result has to stop at the maximum instead of wrapping
    // round.
    EXPECT_EQ(GOImageInterface::ComputeDecodedSize(INT32_MAX, INT32_MAX, INT32_MAX, 32), INT64_MAX);
    // The image has measures but no stored bytes, so its decoded size is 6 while the ratio would
    // divide by 0. Infinity is the agreed answer.
    goimgtest::ResourceImage* image = Image(
        {{"Width", Num(10)}, {"Height", Num(3)}, {"BitsPerComponent", Num(1)}, {"ColorSpace", Name("DeviceGray")}},
        {});
    EXPECT_EQ(image->GetDecodedSize(), 6);
    EXPECT_EQ(image->GetCompressionRatio(), std::numeric_limits<double>::infinity());
}

TEST_F(GOImageInterfaceTest, ImageKindsTellStencilBilevelGrayAndColourApart) {
    // Index 1 is the highest, so the table needs two entries of three bytes, which are the six
    // bytes given.
    const GAArray twoEntries = Arr({Name("Indexed"), Name("DeviceRGB"), Num(1), Str(std::string(6, 0x10))}, kGAIndirect);
    struct Case {
        GAObject space;
        int32_t bits;
        bool stencil;
        int32_t kind;
    };
    // The same two-entry palette appears twice: at 1 bit it counts as bilevel although its base is
    // RGB, at 8 bits as colour. In the stencil row the space and bits are placeholders, since that
    // image is built from ImageMask alone.
    const std::vector<Case> cases = {
        {Name("DeviceGray"), 1, true, GOImageInterface::kStencilImage},
        {twoEntries, 1, false, GOImageInterface::kBilevelImage},
        {Name("DeviceGray"), 8, false, GOImageInterface::kGrayImage},
        {Name("DeviceRGB"), 8, false, GOImageInterface::kColorImage},
        {twoEntries, 8, false, GOImageInterface::kColorImage},
    };
    for (const Case& c : cases) {
        goimgtest::ResourceImage* image =
            c.stencil ? Image({{"ImageMask", GABool(fDoc, true, kGADirect)}}, {})
                      : Image({{"BitsPerComponent", Num(c.bits)}, {"ColorSpace", c.space}}, {});
        // The stencil's dictionary names no colour space, so it gets a paint colour before its
        // kind is asked for.
        if (c.stencil) image->SetMaskColor(GOColorSpec(GOObjectFactory::GetInstance()->GetDeviceGraySpace()));
        EXPECT_EQ(image->GetImageKind(), c.kind);
        EXPECT_TRUE(image->GetTypeSet().Intersects(GOTypeSet(GOImageInterface::kKind)));
    }
}

TEST_F(GOImageInterfaceTest, AFilterRewritesTheSamplesAndKeepsTheCompression) {
    GTable<GAFilter> flate;
    flate.Append(GAFlateFilter(1, 1, 1, 8));
    // Decode [0 1] is the default mapping and alters no value. It is there so that the test can
    // see it disappear when the image is rewritten.
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(2)}, {"Height", Num(2)}, {"BitsPerComponent", Num(8)}, {"ColorSpace", Name("DeviceGray")},
               {"Decode", Numbers({0, 1})}},
              {0, 51, 204, 255}, flate);
    EXPECT_TRUE(image->ApplyFilter(new GOIfaceInvert));
    // Over 8 bits the inversion is 255 - v, so 51 becomes 204 and 204 becomes 51.
    EXPECT_EQ(Samples(*image), goimgtest::Bytes({255, 204, 51, 0}));
    GTable<GAFilter> filters;
    image->GetFilters(filters);
    ASSERT_EQ(filters.Count(), 1);
    EXPECT_EQ(filters[0].GetType(), kGAFilterFlate);
    GTable<double> decode;
    EXPECT_FALSE(image->Resource()->IsImageMask());
    image->Resource()->GetDecode(decode);
    // The filter chain delivers values with Decode already applied. Keeping the entry on the
    // rewritten image would apply it a second time.
    EXPECT_TRUE(decode.IsEmpty());
}

TEST_F(GOImageInterfaceTest, FiltersThatChangeNoValueRelabelOrLeaveTheImageAlone) {
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(2)}, {"Height", Num(1)}, {"BitsPerComponent", Num(8)}, {"ColorSpace", Name("DeviceGray")}},
              {7, 9});
    GOImageResource* before = image->Resource();
    // A filter that changes neither values nor colour space leaves nothing to do: the call returns
    // false and the resource stays the same object, not an equal copy.
    EXPECT_FALSE(image->ApplyFilter(new GOImageChainingFilter));
    EXPECT_EQ(image->Resource(), before);
    // This reference keeps the space alive for the relabelling filter, which stores only a plain
    // pointer.
    GSharedObject<GOColorSpaceResource> calGray(GOObjectFactory::GetInstance()->CreateDefaultCalGraySpace(fDoc));
    EXPECT_TRUE(image->ApplyFilter(new GOIfaceRelabel(calGray.Get())));
    EXPECT_EQ(image->GetColorSpace(), calGray.Get());
    EXPECT_EQ(Samples(*image), goimgtest::Bytes({7, 9}));
}

TEST_F(GOImageInterfaceTest, AnIndexedImageIsConvertedThroughItsPaletteOnly) {
    // The explicit length is needed because the table starts with a zero byte, which would
    // otherwise end the string at once. The entries are (0, 16, 32) and (255, 240, 224).
    const std::string lookup = std::string("\x00\x10\x20\xff\xf0\xe0", 6);
    goimgtest::ResourceImage* image = Image({{"Width", Num(8)}, {"Height", Num(1)}, {"BitsPerComponent", Num(1)},
                                             {"ColorSpace", Arr({Name("Indexed"), Name("DeviceRGB"), Num(1), Str(lookup)})}},
                                            {0xA5});
    EXPECT_TRUE(image->ApplyFilter(new GOIfaceInvert));
    // The byte holds eight 1-bit indices. They stay as they were, because only the colours they
    // point to are inverted.
    EXPECT_EQ(Samples(*image), goimgtest::Bytes({0xA5}));
    GOColorSpaceResource* space = image->GetColorSpace();
    ASSERT_EQ(space->GetColorSpaceType(), GOColorSpaceResource::kIndexed);
    GOIndexedSpace* indexed = static_cast<GOIndexedSpace*>(space);
    EXPECT_EQ(indexed->GetHival(), 1);
    EXPECT_NEAR(indexed->GetColorForIndex(0)->GetComponents()[0], 1.0, 1e-9);
    // The blue of entry 1 was 0xE0, or 224, and 255 - 224 = 31.
    EXPECT_NEAR(indexed->GetColorForIndex(1)->GetComponents()[2], 31 / 255.0, 1e-9);
    // A pass-through filter over the same base gives no new palette.
    GOImageChainingFilter same;
    EXPECT_EQ(image->FilterPalette(space, same), nullptr);
}

TEST_F(GOImageInterfaceTest, NewDataAreEncodedFromASourceThatHandsOutOneByteAtATime) {
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(1)}, {"Height", Num(1)}, {"BitsPerComponent", Num(8)}, {"ColorSpace", Name("DeviceGray")}},
              {0});
    std::vector<uint8_t> samples;
    // The cast wraps at 256, so the samples repeat after 256 bytes. That gives Flate something to
    // shorten, which the length check below relies on.
    for (int i = 0; i < 3000; ++i) samples.push_back(static_cast<uint8_t>(i * 7));
    const GBuffer bytes = goimgtest::Bytes(samples);
    GTable<GAFilter> flate;
    flate.Append(GAFlateFilter(1, 1, 1, 8));
    goimgtest::TrickleStream trickle(new GMemoryInStream(bytes));
    // The 3000 bytes are 100 * 30 pixels of one byte, replacing an image of 1 by 1. A short read
    // from the source must not be taken for its end, or the stored samples would be cut off.
    image->SetData(trickle, flate, 100, 30, 1, 8, false, false);
    EXPECT_EQ(Samples(*image), bytes);
    EXPECT_LT(image->GetEncodedLength(), 3000);
}

TEST_F(GOImageInterfaceTest, JPEG2000GrayValuesAreSRGBCoded) {
    EXPECT_NEAR(GOJPXGrey17CreateDataFilter::Linear(0.5), 0.214, 1e-3);
    EXPECT_NEAR(GOJPXGrey17SetDataFilter::Coded(GOJPXGrey17CreateDataFilter::Linear(0.5)), 0.5, 1e-12);
    for (double v : {0.0, 1.0}) {
        EXPECT_NEAR(GOJPXGrey17CreateDataFilter::Linear(v), v, 1e-12);
        EXPECT_NEAR(GOJPXGrey17SetDataFilter::Coded(v), v, 1e-12);
    }
    // At the threshold the linear segment applies.
    EXPECT_NEAR(GOJPXGrey17CreateDataFilter::Linear(0.04045), 0.04045 / 12.92, 1e-15);
    goimgtest::ResourceImage* image =
        Image({{"Width", Num(3)}, {"Height", Num(1)}, {"BitsPerComponent", Num(8)}, {"ColorSpace", Name("DeviceGray")}},
              {0, 128, 255});
    GOJPXGrey17CreateDataFilter toLinear(new GOImageFilterSource(*image, false));
    GTable<double> values;
    ASSERT_TRUE(toLinear.ReadPixels(values, 3));
    ASSERT_EQ(values.Count(), 3);
    EXPECT_NEAR(values[1], GOJPXGrey17CreateDataFilter::Linear(128 / 255.0), 1e-12);
    // The chain reads from the inside out: the inner filter makes the gray linear and the outer
    // one codes it again. It needs its own source, since the first one has already been read to
    // the end.
    GOJPXGrey17SetDataFilter back(new GOJPXGrey17CreateDataFilter(new GOImageFilterSource(*image, false)));
    ASSERT_TRUE(back.ReadPixels(values, 3));
    EXPECT_NEAR(values[1], 128 / 255.0, 1e-12);
}

TEST_F(GOImageInterfaceTest, PreparedFiltersCarryTheMeasuresOrMakeWayForFlate) {
    struct Case {
        const char* what;
        GAFilter filter;
        int32_t components, bits;
        int32_t type;
    };
    // The filters start with measures unlike the 640 by 480 passed below, such as 1728 columns or
    // 1 by 1, so a filter that was not updated shows up. CCITT gives way at 8 bits, DCT at 5
    // components or at 16 bits.
    const std::vector<Case> cases = {
        {"CCITT for 1-bit gray", GACCITTFilter(0, false, false, 1728, 0, true, false, 0), 1, 1, kGAFilterCCITTFax},
        {"CCITT for 8 bits", GACCITTFilter(0, false, false, 1728, 0, true, false, 0), 1, 8, kGAFilterFlate},
        {"DCT for RGB", GADCTFilter(-1, 0, 0, 3, 75), 3, 8, kGAFilterDCT},
        {"DCT for 5 components", GADCTFilter(-1, 0, 0, 3, 75), 5, 8, kGAFilterFlate},
        {"DCT for 16 bits", GADCTFilter(-1, 0, 0, 3, 75), 3, 16, kGAFilterFlate},
        {"Flate", GAFlateFilter(12, 1, 1, 8), 4, 16, kGAFilterFlate},
        {"JPX", GAJPXFilter(GSizeBase<int32_t>(1, 1), 1, 8, 1.0, true), 3, 8, kGAFilterJPX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GTable<GAFilter> filters;
        filters.Append(c.filter);
        GOImage::PrepareFilters(filters, 640, 480, c.components, c.bits,
                                GOObjectFactory::GetInstance()->GetDeviceRGBSpace());
        ASSERT_EQ(filters.Count(), 1);
        GAFilterImp* imp = filters[0].GetImp();
        EXPECT_EQ(imp->GetType(), c.type);
        if (c.type == kGAFilterCCITTFax) {
            EXPECT_EQ(imp->AsCCITTFilter()->GetColumns(), 640);
            EXPECT_EQ(imp->AsCCITTFilter()->GetRows(), 480);
        }
        // The identity of the implementation object tells a Flate filter that was kept and updated
        // from one put in place of another filter. The kept one retains predictor 12 but takes on
        // the new colours, bits and columns.
        if (c.type == kGAFilterFlate && imp == c.filter.GetImp()) {
            EXPECT_EQ(imp->AsFlateFilter()->GetColors(), 4);
            EXPECT_EQ(imp->AsFlateFilter()->GetBitsPerComponent(), 16);
            EXPECT_EQ(imp->AsFlateFilter()->GetColumns(), 640);
            EXPECT_EQ(imp->AsFlateFilter()->GetPredictor(), 12);
        } else if (c.type == kGAFilterFlate) {
            // A Flate filter standing in for CCITT or DCT uses predictor 1, which means no
            // prediction.
            EXPECT_EQ(imp->AsFlateFilter()->GetPredictor(), 1);
        }
        if (c.type == kGAFilterJPX) {
            EXPECT_EQ(imp->AsJPXFilter()->GetWidth(), 640);
            EXPECT_EQ(imp->AsJPXFilter()->GetColors(), 3);
            EXPECT_EQ(imp->AsJPXFilter()->GetColorSpaceMethod(), 16);
        }
    }
}

}  // namespace

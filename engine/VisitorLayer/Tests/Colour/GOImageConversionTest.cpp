// Images converted into a target space: a stencil mask's paint colour, an
// Indexed image's palette, DeviceN samples through their alternate, narrow
// samples widened, the colour-key ranges (reversed limits put in order, a
// target component without width keeping its range) and the soft mask's
// matte, and an image left as it was when the conversion raises.
#include "GOImageConversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAFilter.h"
#include "GAStream.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GName.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOFunctionType4.h"
#include "GOImage.h"
#include "GOImageFilterTestSupport.h"
#include "GOImageResource.h"
#include "GOImageTestSupport.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"
#include "GSharedObject.h"

namespace {

std::vector<int> GOICTBytes(const GBuffer& bytes) { return std::vector<int>(bytes.Data(), bytes.Data() + bytes.Length()); }

std::vector<double> GOICTValues(const GOColorSpec& color) {
    GTable<double> out;
    if (color.GetValue()) color.GetValue()->AppendComponents(out);
    return std::vector<double>(out.Data(), out.Data() + out.Count());
}

class GOImageConversionTest : public goimgfiltertest::FilterTest {
protected:
    void TearDown() override {
        fImages.clear();
        FilterTest::TearDown();
    }
    GAStream Stream(int32_t width, int32_t height, int32_t bits, const GAObject& space, const std::vector<uint8_t>& bytes,
                    std::initializer_list<std::pair<const char*, GAObject>> more = {}) {
        GADict dict = Dict({{"Type", Name("XObject")}, {"Subtype", Name("Image")}, {"Width", Num(width)},
                            {"Height", Num(height)}, {"BitsPerComponent", Num(bits)}, {"ColorSpace", space}});
        for (const auto& entry : more) dict.Put(GName(entry.first), entry.second);
        return GAStream(fDoc, dict, goimgtest::Bytes(bytes), GTable<GAFilter>(), 0);
    }
    goimgtest::ResourceImage* Image(int32_t width, int32_t height, int32_t bits, const GAObject& space,
                                    const std::vector<uint8_t>& bytes) {
        fImages.emplace_back(new goimgtest::ResourceImage(new GOImageResource(Stream(width, height, bits, space, bytes))));
        return fImages.back().get();
    }
    static std::vector<int> Samples(GOImageInterface& image) {
        std::unique_ptr<GInStream> stream(image.GetSampleStream(false));
        return GOICTBytes(goimgtest::ReadAll(*stream));
    }

    std::vector<std::unique_ptr<goimgtest::ResourceImage>> fImages;
};

TEST_F(GOImageConversionTest, AStencilMaskConvertsItsPaintColour) {
    goimgtest::ResourceImage* mask = Image(8, 1, 1, Name("DeviceGray"), {0x0F});
    mask->SetImageMask(true);
    mask->SetMaskColor(GOColorSpec(fFactory->GetDeviceGraySpace(), new GOTintValue(0.25)));
    ASSERT_TRUE(ConvertImage(mask, fFactory->GetDeviceCMYKSpace()));
    EXPECT_EQ(mask->GetMaskColor().GetColorSpace(), fFactory->GetDeviceCMYKSpace());
    const std::vector<double> inks = GOICTValues(mask->GetMaskColor());
    ASSERT_EQ(inks.size(), 4u);
    EXPECT_NEAR(inks[3], 0.75, 1e-9);
    EXPECT_EQ(Samples(*mask), std::vector<int>({0x0F}));
    // A colour without a value has nothing to convert.
    mask->SetMaskColor(GOColorSpec(fFactory->GetDeviceGraySpace()));
    EXPECT_FALSE(ConvertImage(mask, fFactory->GetDeviceRGBSpace()));
    EXPECT_EQ(mask->GetMaskColor().GetColorSpace(), fFactory->GetDeviceGraySpace());
}

// An Indexed image keeps its indexes and gets a palette in the target; a
// DeviceN image goes through its alternate; 1-bit gray becomes 8-bit CMYK.
TEST_F(GOImageConversionTest, SamplesAndPalettesConvert) {
    goimgtest::ResourceImage* indexed = Image(
        3, 1, 8, Arr({Name("Indexed"), Name("DeviceRGB"), Num(1), Str(std::string("\xff\x00\x00\x00\x00\x00", 6))}),
        {1, 0, 1});
    ASSERT_TRUE(ConvertImage(indexed, fFactory->GetDeviceCMYKSpace()));
    GOColorSpaceResource* space = indexed->GetColorSpace();
    ASSERT_EQ(space->GetColorSpaceType(), GOColorSpaceResource::kIndexed);
    EXPECT_EQ(space->GetBaseSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    EXPECT_EQ(Samples(*indexed), std::vector<int>({1, 0, 1}));

    // Two colorants over DeviceCMYK: A is cyan, B black.
    const GAStream tint(fDoc, Dict({{"FunctionType", Num(4)}, {"Domain", Numbers({0, 1, 0, 1})},
                                    {"Range", Numbers({0, 1, 0, 1, 0, 1, 0, 1})}}),
                        GBuffer("{exch 0 0 4 -1 roll}"), GTable<GAFilter>(), 0);
    goimgtest::ResourceImage* deviceN =
        Image(2, 1, 8, Arr({Name("DeviceN"), Arr({Name("A"), Name("B")}), Name("DeviceCMYK"), tint}), {255, 0, 0, 255});
    ASSERT_TRUE(ConvertImage(deviceN, fFactory->GetDeviceRGBSpace()));
    EXPECT_EQ(deviceN->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    EXPECT_EQ(Samples(*deviceN), std::vector<int>({0, 255, 255, 0, 0, 0}));

    goimgtest::ResourceImage* bilevel = Image(4, 1, 1, Name("DeviceGray"), {0x50});
    ASSERT_TRUE(ConvertImage(bilevel, fFactory->GetDeviceCMYKSpace()));
    EXPECT_EQ(bilevel->GetBitsPerComponent(), 8);
    EXPECT_EQ(Samples(*bilevel), std::vector<int>({0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0}));

    // A target without an engine space leaves the image alone.
    goimgtest::ResourceImage* gray = Image(1, 1, 8, Name("DeviceGray"), {9});
    GOColorSpaceResource* target =
        Space(Arr({Name("Indexed"), Name("DeviceRGB"), Num(0), Str(std::string("\x00\x00\x00", 3))}));
    EXPECT_FALSE(ConvertImage(gray, target));
    EXPECT_EQ(gray->GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceGray);
    EXPECT_EQ(Samples(*gray), std::vector<int>({9}));
}

// RGB to CMYK by the device formulas: black rises as the key's RGB limits
// fall, so its limits come out reversed and are stored in order (the high
// limit (10, 10, 20) gives inks (10, 10, 0, 235) / 255, truncated); a Lab
// target whose a* and b* have no width keeps those components' ranges,
// and L* 2.9 of the high limit becomes sample 7 of 0..100.
TEST_F(GOImageConversionTest, ColourKeyRangesFollowTheConversion) {
    struct Row {
        const char* name;
        GOColorSpaceResource* target;
        std::vector<int32_t> ranges;
    } rows[] = {
        {"cmyk", fFactory->GetDeviceCMYKSpace(), {0, 9, 0, 9, 0, 0, 235, 255}},
        {"flat lab",
         Space(Arr({Name("Lab"), Dict({{"WhitePoint", Numbers({0.9642, 1, 0.8249})}, {"Range", Numbers({0, 0, 0, 0})}})})),
         {0, 7, 0, 10, 0, 20}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GOImage image(new GOImageResource(
            Stream(2, 1, 8, Name("DeviceRGB"), {0, 0, 0, 200, 100, 50}, {{"Mask", Numbers({0, 10, 0, 10, 0, 20})}})));
        ASSERT_TRUE(ConvertImage(&image, row.target));
        GTable<int32_t> ranges;
        ASSERT_TRUE(image.GetColorKeyMask(ranges));
        std::vector<int32_t> got(ranges.Data(), ranges.Data() + ranges.Count());
        EXPECT_EQ(got, row.ranges);
    }
}

// The matte goes into the target with the samples; when the conversion
// raises, samples, space, key and matte stay as they were.
TEST_F(GOImageConversionTest, TheMatteFollowsAndFailuresChangeNothing) {
    const GAStream softMask = Stream(2, 1, 8, Name("DeviceGray"), {255, 128}, {{"Matte", Numbers({0.5, 0.5, 0.5})}});
    GOImage image(new GOImageResource(
        Stream(2, 1, 8, Name("DeviceRGB"), {0, 0, 0, 255, 255, 255}, {{"SMask", softMask}})));
    GOColorSpec matte;
    image.GetSoftMaskMatte(matte);
    ASSERT_EQ(GOICTValues(matte).size(), 3u);

    GCColorManipulation& context = GCColorManipulation::Instance();
    context.SetCMMMode(1, GCColorManipulation::kImages);
    for (int32_t family : {2, 3, 4})
        for (int32_t side : {0, 1}) context.SetProfileMode(family, side, 2, GCColorManipulation::kImages);
    EXPECT_EQ(gocolortest::ThrownId([&] { ConvertImage(&image, fFactory->GetDeviceCMYKSpace()); }), 1121013);
    EXPECT_EQ(image.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceRGB);
    EXPECT_EQ(Samples(image), std::vector<int>({0, 0, 0, 255, 255, 255}));
    image.GetSoftMaskMatte(matte);
    EXPECT_EQ(GOICTValues(matte), std::vector<double>({0.5, 0.5, 0.5}));

    context.SetCMMMode(2, GCColorManipulation::kImages);
    ASSERT_TRUE(ConvertImage(&image, fFactory->GetDeviceCMYKSpace()));
    EXPECT_EQ(Samples(image), std::vector<int>({0, 0, 0, 255, 0, 0, 0, 0}));
    image.GetSoftMaskMatte(matte);
    const std::vector<double> inks = GOICTValues(matte);
    ASSERT_EQ(inks.size(), 4u);
    EXPECT_NEAR(inks[0], 0, 1e-9);
    EXPECT_NEAR(inks[3], 0.5, 1e-9);
}

}  // namespace

// The colour conversion stage of image filter chains: pixels converted in
// batches as single colours convert, the tints of Separation targets (by
// inverted gray, and by lightness against the spot's solid, also beyond
// paper and solid), the callback converter that reads the pixels itself,
// the rendering intent, missing profiles and the width of narrow samples.
#include "GOVColorConversionFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GAFilter.h"
#include "GAStream.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GICCProfileReader.h"
#include "GOColorConversion.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOFunctionType4.h"
#include "GOImage.h"
#include "GOImageFilterSink.h"
#include "GOImageFilterTestSupport.h"
#include "GOImageResource.h"
#include "GOImageTestSupport.h"
#include "GOObjectFactory.h"
#include "GPathName.h"
#include "GSharedObject.h"

namespace {

using goimgfiltertest::ReadAllValues;
using goimgfiltertest::ValuesSource;

const char kGOVCFSRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGOVCFCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

class GOVColorConversionFilterTest : public goimgfiltertest::FilterTest {
protected:
    GOColorSpaceResource* Lab() {
        return Space(Arr({Name("Lab"), Dict({{"WhitePoint", Numbers({0.9642, 1, 0.8249})},
                                             {"Range", Numbers({-128, 127, -128, 127})}})},
                         kGAIndirect));
    }
    // [/Separation /S /Lab {t -> L = 100 - drop * t, 0, 0}].
    GOColorSpaceResource* LabSpot(double drop) {
        const std::string code = "{" + std::to_string(drop) + " mul 100 exch sub 0 0}";
        const GAStream function(fDoc,
                                Dict({{"FunctionType", Num(4)}, {"Domain", Numbers({0, 1})},
                                      {"Range", Numbers({0, 100, -128, 127, -128, 127})}}),
                                GBuffer(code.c_str()), GTable<GAFilter>(), 0);
        const GAArray lab = Arr({Name("Lab"), Dict({{"WhitePoint", Numbers({0.9642, 1, 0.8249})}})});
        return Space(Arr({Name("Separation"), Name("S"), lab, function}, kGAIndirect));
    }
    static void UseImageProfiles() {
        GCColorManipulation& context = GCColorManipulation::Instance();
        context.SetCMMMode(1, GCColorManipulation::kImages);
        context.SetProfile(3, 0, new GICCProfileReader(GPathName(kGOVCFSRGB)), GCColorManipulation::kImages);
        context.SetProfileMode(3, 0, 1, GCColorManipulation::kImages);
        context.SetProfile(4, 1, new GICCProfileReader(GPathName(kGOVCFCMYK)), GCColorManipulation::kImages);
        context.SetProfileMode(4, 1, 1, GCColorManipulation::kImages);
    }
    static bool HaveProfiles() {
        return std::filesystem::exists(kGOVCFSRGB) && std::filesystem::exists(kGOVCFCMYK);
    }
    // `pixels` RGB pixels of a ramp.
    static std::vector<double> Ramp(int32_t pixels) {
        std::vector<double> values;
        for (int32_t i = 0; i < pixels; ++i) {
            values.push_back((i % 256) / 255.0);
            values.push_back(((i * 7) % 256) / 255.0);
            values.push_back(((i * 13) % 256) / 255.0);
        }
        return values;
    }

};

// Batches stop at the batch size whatever is asked, and every pixel is the
// colour ConvertColor gives for it, with the device formulas and through
// the profiles of the images stack.
TEST_F(GOVColorConversionFilterTest, PixelsConvertInBatchesAsSingleColoursDo) {
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "managed" : "device");
        if (managed) {
            if (!HaveProfiles()) GTEST_SKIP() << "ICC profiles missing";
            UseImageProfiles();
        }
        const int32_t pixels = GOVColorConversionFilter::kBatchPixels + 904;
        const std::vector<double> ramp = Ramp(pixels);
        auto* source = new ValuesSource(ramp, 3, fFactory->GetDeviceRGBSpace());
        GOVColorConversionFilter filter(source, nullptr, fFactory->GetDeviceCMYKSpace());
        ASSERT_TRUE(filter.HasConverter());
        EXPECT_FALSE(filter.PassesValuesUnchanged());
        EXPECT_EQ(filter.GetNumberOfComponents(), 4);
        GTable<double> out;
        ASSERT_TRUE(filter.ReadPixels(out, 1 << 20));
        EXPECT_EQ(out.Count(), 4 * GOVColorConversionFilter::kBatchPixels);
        ASSERT_TRUE(filter.ReadPixels(out, 1 << 20));
        EXPECT_EQ(out.Count(), 4 * 904);
        EXPECT_FALSE(filter.ReadPixels(out, 1 << 20));

        filter.Reset();
        const std::vector<double> all = ReadAllValues(filter, 1000);
        ASSERT_EQ(all.size(), static_cast<size_t>(4 * pixels));
        const GOConversionSettings settings = ImageConversionSettings(nullptr);
        for (int32_t p : {0, 1, 255, 4095, 4096, pixels - 1}) {
            GTable<double> rgb;
            for (int32_t i = 0; i < 3; ++i) rgb.Append(ramp[3 * p + i]);
            const GOConversionResult single =
                ConvertColor(GOColorSpec(fFactory->GetDeviceRGBSpace(), new GOColorNValue(rgb)),
                             fFactory->GetDeviceCMYKSpace(), settings);
            ASSERT_FALSE(single.IsEmpty());
            GTable<double> cmyk;
            single.color->GetValue()->AppendComponents(cmyk);
            for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(all[4 * p + i], cmyk[i], 1e-9) << "pixel " << p;
        }
    }
}

// Gray references give 1 - gray; the Lab reference compares lightness with
// the solid's: a solid as light as paper gives 0 everywhere, a pixel
// lighter than paper a negative tint (which the sink packs as 0), one
// darker than the solid 1.
TEST_F(GOVColorConversionFilterTest, SeparationTargetsGetTintsByLightness) {
    GOColorSpaceResource* lab = Lab();
    struct Row {
        const char* name;
        GOColorSpaceResource* target;
        GOColorSpaceResource* lab;
        GOColorSpaceResource* sourceSpace;
        int32_t components;
        std::vector<double> in;
        double solid;
        std::vector<double> tints;
        std::vector<int> samples;
    } rows[] = {
        {"gray", LabSpot(50), nullptr, fFactory->GetDeviceGraySpace(), 1, {0.25, 1, 0}, 100, {0.75, 0, 1},
         {191, 0, 255}},
        {"lab", LabSpot(50), lab, lab, 3, {75, 0, 0, 110, 0, 0, 0, 0, 0}, 50, {0.5, -0.2, 1}, {128, 0, 255}},
        {"paper solid", LabSpot(0), lab, lab, 3, {75, 0, 0, 0, 0, 0}, 100, {0, 0}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* filter = new GOVColorConversionFilter(new ValuesSource(row.in, row.components, row.sourceSpace),
                                                    nullptr, row.target, row.lab);
        ASSERT_TRUE(filter->HasConverter());
        EXPECT_NEAR(filter->GetSolidLightness(), row.solid, 1e-6);
        EXPECT_EQ(filter->GetNumberOfComponents(), 1);
        EXPECT_FALSE(filter->PassesValuesUnchanged());
        const std::vector<double> tints = ReadAllValues(*filter, 2);
        ASSERT_EQ(tints.size(), row.tints.size());
        for (size_t i = 0; i < tints.size(); ++i) EXPECT_NEAR(tints[i], row.tints[i], 1e-6) << i;
        filter->Reset();
        GOImageFilterSink sink(filter);
        const GBuffer bytes = goimgtest::ReadAll(sink);
        ASSERT_EQ(bytes.Length(), static_cast<int32_t>(row.samples.size()));
        for (int32_t i = 0; i < bytes.Length(); ++i) EXPECT_EQ(bytes[i], row.samples[i]) << i;
    }
}

// With the callback factory the converter gets the stage before and the
// image's size and reads the pixels itself; the filter asks it for no more
// pixels than the image has.
TEST_F(GOVColorConversionFilterTest, CallbackConvertersReadThePixelsThemselves) {
    int32_t calls = 0, width = 0, height = 0;
    GCCallbackConverter::Install([&](const GCConversionDescription& d, const GTable<double>&, GTable<double>& out) {
        ++calls;
        if (!d.source.input) return false;
        width = d.source.input->width;
        height = d.source.input->height;
        GTable<double> pixel;
        if (!d.source.input->ReadPixels(pixel, 1) || pixel.Count() != 1) return false;
        out.RemoveAll();
        out.Append(1.0 - pixel[0]);
        return true;
    });
    GCConverterFactory::Install(4);
    auto* source = new ValuesSource({0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, 1, fFactory->GetDeviceGraySpace(), 3);
    GOVColorConversionFilter filter(source, nullptr, fFactory->GetDeviceGraySpace());
    ASSERT_TRUE(filter.PullsOwnInput());
    ASSERT_TRUE(filter.HasConverter());
    const std::vector<double> out = ReadAllValues(filter, 100);
    const std::vector<double> expected = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-12);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(source->Reads(), 6);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
}

// The images stack's intent when it sets one other than 0, else the image's
// intent name, a name not among the four counting as relative colorimetric.
TEST_F(GOVColorConversionFilterTest, TheIntentComesFromTheContextOrTheImage) {
    struct Row {
        const char* name;
        int32_t context;  // -2: the stack sets none
        int32_t expected;
    } rows[] = {{"Saturation", -2, 2}, {"Bogus", -2, 3}, {"Perceptual", 0, 1}, {"Saturation", 4, 4},
                {"AbsoluteColorimetric", -2, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.context));
        GCColorManipulation::Instance().SetRenderingIntent(row.context, GCColorManipulation::kImages);
        const GAStream stream(fDoc, Dict({{"Type", Name("XObject")}, {"Subtype", Name("Image")}, {"Width", Num(1)},
                                          {"Height", Num(1)}, {"BitsPerComponent", Num(8)},
                                          {"ColorSpace", Name("DeviceGray")}, {"Intent", Name(row.name)}}),
                              goimgtest::Bytes({7}), GTable<GAFilter>(), 0);
        GOImage image(new GOImageResource(stream));
        GOVColorConversionFilter filter(nullptr, &image, fFactory->GetDeviceCMYKSpace());
        EXPECT_EQ(filter.GetRenderingIntent(), row.expected);
    }
}

TEST_F(GOVColorConversionFilterTest, MissingProfilesRaiseTheirModelsErrors) {
    struct Row {
        int32_t model, id;
    } rows[] = {{2, 1121011}, {3, 1121012}, {4, 1121013}, {8, 1121014}, {6, 0}, {10, 0}, {0, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(gocolortest::ThrownId([&] { GOVColorConversionFilter::ThrowMissingProfile(row.model); }), row.id)
            << row.model;
    // Colour-managed images without profiles: the target's is missed first,
    // then the source's; nothing is built.
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.SetCMMMode(1, GCColorManipulation::kImages);
    for (int32_t family : {2, 3, 4})
        for (int32_t side : {0, 1}) context.SetProfileMode(family, side, 2, GCColorManipulation::kImages);
    EXPECT_EQ(gocolortest::ThrownId([&] {
                  GOVColorConversionFilter filter(new ValuesSource({0, 0, 0}, 3, fFactory->GetDeviceRGBSpace()),
                                                  nullptr, fFactory->GetDeviceCMYKSpace());
              }),
              1121013);
    if (!HaveProfiles()) return;
    context.SetProfile(4, 1, new GICCProfileReader(GPathName(kGOVCFCMYK)), GCColorManipulation::kImages);
    context.SetProfileMode(4, 1, 1, GCColorManipulation::kImages);
    EXPECT_EQ(gocolortest::ThrownId([&] {
                  GOVColorConversionFilter filter(new ValuesSource({0, 0, 0}, 3, fFactory->GetDeviceRGBSpace()),
                                                  nullptr, fFactory->GetDeviceCMYKSpace());
              }),
              1121012);
}

// Narrow samples whose values change come out as 8 bits; unchanged ones
// keep their width; a target the engine has no space for gives no
// converter, and reading then fails loudly instead of writing nothing.
TEST_F(GOVColorConversionFilterTest, WidthsAndFiltersWithoutConverter) {
    GOVColorConversionFilter toCMYK(new ValuesSource({0, 1}, 1, fFactory->GetDeviceGraySpace(), 2, 1), nullptr,
                                    fFactory->GetDeviceCMYKSpace());
    EXPECT_EQ(toCMYK.GetBitsPerComponent(), 8);
    GOVColorConversionFilter same(new ValuesSource({0, 1}, 1, fFactory->GetDeviceGraySpace(), 2, 1), nullptr,
                                  fFactory->GetDeviceGraySpace());
    EXPECT_TRUE(same.PassesValuesUnchanged());
    EXPECT_EQ(same.GetBitsPerComponent(), 1);
    GOVColorConversionFilter sixteen(new ValuesSource({0, 1}, 1, fFactory->GetDeviceGraySpace(), 2, 16), nullptr,
                                     fFactory->GetDeviceCMYKSpace());
    EXPECT_EQ(sixteen.GetBitsPerComponent(), 16);

    GOColorSpaceResource* indexed =
        Space(Arr({Name("Indexed"), Name("DeviceRGB"), Num(0), Str(std::string("\x00\x00\x00", 3))}));
    GOVColorConversionFilter none(new ValuesSource({0, 1}, 1, fFactory->GetDeviceGraySpace()), nullptr, indexed);
    EXPECT_FALSE(none.HasConverter());
    EXPECT_FALSE(none.PassesValuesUnchanged());
    GTable<double> out;
    EXPECT_EQ(gocolortest::ThrownId([&] { none.ReadPixels(out, 2); }), 1112023);
}

}  // namespace

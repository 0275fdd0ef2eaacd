// The colour stages of image filter chains: values inverted within their
// component's ranges, and Separation and DeviceN samples taken to their
// alternate space through the tint transform.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GAFilter.h"
#include "GAStream.h"
#include "GOColorInvertingFilter.h"
#include "GOColorTestSupport.h"
#include "GOFunctionType4.h"
#include "GOImageFilterTestSupport.h"
#include "GOObjectFactory.h"
#include "GOSpecialCSToAltCSFilter.h"
#include "GSharedObject.h"

namespace {

using goimgfiltertest::ReadAllValues;
using goimgfiltertest::ValuesSource;

// Adds a builder for calculator functions, used as tint transforms, to the shared filter fixture.
class GOImageColorFiltersTest : public goimgfiltertest::FilterTest {
protected:
    // Makes a type 4 function stream from PostScript calculator code. The code must leave as many
    // numbers on the stack as there are outputs.
    GAStream Calculator(int32_t inputs, int32_t outputs, const char* code) {
        GAArray domain(fDoc, kGADirect), range(fDoc, kGADirect);
        // Appends one 0 to 1 pair per input, so three inputs give a Domain of six numbers. Range
        // is built the same way, and results outside 0 to 1 are clipped to it.
        for (int32_t i = 0; i < inputs; ++i) domain.Append(Num(0)), domain.Append(Num(1));
        for (int32_t i = 0; i < outputs; ++i) range.Append(Num(0)), range.Append(Num(1));
        return GAStream(fDoc, Dict({{"FunctionType", Num(4)}, {"Domain", domain}, {"Range", range}}), GBuffer(code),
                        GTable<GAFilter>(), 0);
    }
};

// The complement is minimum plus maximum minus value, taken per component. In Lab, L runs from 0
// to 100, so 25 becomes 75, while a runs from -100 to 100, so 30 becomes -30. A plain 1 - v would
// suit only the device spaces. The gray value -0.5 would become 1.5 and is held at 1.
TEST_F(GOImageColorFiltersTest, InvertingTakesTheComplementWithinEachRange) {
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    struct Row {
        const char* name;
        GOColorSpaceResource* space;
        int32_t components;
        std::vector<double> in, out;
    } rows[] = {
        {"cmyk", factory->GetDeviceCMYKSpace(), 4, {0.2, 0, 1, 0.5}, {0.8, 1, 0, 0.5}},
        {"lab", Space(Arr({Name("Lab"), Dict({{"WhitePoint", Numbers({0.9642, 1, 0.8249})},
                                               {"Range", Numbers({-100, 100, -100, 100})}})})),
         3, {25, 30, -100}, {75, -30, 100}},
        // Values beyond the range come back inside it.
        {"gray beyond", factory->GetDeviceGraySpace(), 1, {-0.5, 1.5}, {1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GOColorInvertingFilter filter;
        filter.SetSource(new ValuesSource(row.in, row.components, row.space));
        // The ranges come from the source's colour space, so they are available as soon as the
        // source is set and before a value is read.
        EXPECT_EQ(filter.GetRanges().Count(), row.components);
        const std::vector<double> out = ReadAllValues(filter, 10);
        ASSERT_EQ(out.size(), row.out.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], row.out[i], 1e-12) << i;
        // The filter has to be kept in a chain since it alters values, and it may be applied to a
        // palette instead of the samples.
        EXPECT_FALSE(filter.PassesValuesUnchanged());
        EXPECT_TRUE(filter.CanFilterPalette());
    }
    // A new stage brings its own ranges.
    GOColorInvertingFilter filter(new ValuesSource({0.2}, 1, factory->GetDeviceGraySpace()));
    EXPECT_EQ(filter.GetRanges().Count(), 1);
    // The same filter gets a second source with more components; keeping the old single range
    // would leave two of the three without one.
    filter.SetSource(new ValuesSource({0.1, 0.2, 0.3}, 3, factory->GetDeviceRGBSpace()));
    EXPECT_EQ(filter.GetRanges().Count(), 3);
}

// Three colorants over DeviceCMYK deliver four values per pixel; a
// Separation its alternate's; the stage answers the alternate space.
TEST_F(GOImageColorFiltersTest, SpecialSamplesBecomeAlternateSamples) {
    // The calculator puts the three tints and their sum (capped) as inks.
    GOColorSpaceResource* deviceN = Space(Arr({Name("DeviceN"), Arr({Name("A"), Name("B"), Name("C")}), Name("DeviceCMYK"),
                         Calculator(3, 4, "{3 copy add add dup 1 gt {pop 1} if}")},
                        kGAIndirect));
    // Six samples are two pixels. The code copies the three tints and adds up the copies: 0.1,
    // 0.2, 0.3 gives a fourth ink of 0.6, and 1, 0, 1 gives 2, which is capped to 1.
    GOSpecialCSToAltCSFilter filter(new ValuesSource({0.1, 0.2, 0.3, 1, 0, 1}, 3, deviceN));
    EXPECT_EQ(filter.GetNumberOfComponents(), 4);
    ASSERT_NE(filter.GetColorSpace(), nullptr);
    EXPECT_EQ(filter.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    // The output is longer than the input, eight values for six, because the alternate space has
    // one component more than the DeviceN space.
    const std::vector<double> out = ReadAllValues(filter, 1);
    const std::vector<double> expected = {0.1, 0.2, 0.3, 0.6, 1, 0, 1, 1};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6) << i;
    EXPECT_FALSE(filter.PassesValuesUnchanged());

    GOColorSpaceResource* spot =
        Space(Arr({Name("Separation"), Name("S"), Name("DeviceRGB"), Calculator(1, 3, "{dup dup}")}, kGAIndirect));
    // Reusing the filter shows that component count and tint transform follow the new source: four
    // components become three.
    filter.SetSource(new ValuesSource({0.25}, 1, spot));
    EXPECT_EQ(filter.GetNumberOfComponents(), 3);
    const std::vector<double> rgb = ReadAllValues(filter, 4);
    ASSERT_EQ(rgb.size(), 3u);
    // The code duplicates the tint twice, so 0.25 appears in each of the three components; the
    // last one shows that the whole pixel was delivered.
    EXPECT_NEAR(rgb[2], 0.25, 1e-6);
}

}  // namespace

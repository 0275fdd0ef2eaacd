// The channel remapping image filter: where each source channel goes, how
// contributions to one destination channel combine, what a value without
// place does, conversion of spot channels to process colour, and an image
// rewritten through the filter.
#include "GOVRemapChannelFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GAStream.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOFunctionType4.h"
#include "GOImageResource.h"
#include "GOImageTestSupport.h"
#include "GOObjectFactory.h"

namespace {

// Delivers fixed values, `chunk` pixels at most per read.
class GOVRCSource : public GOImageFilter {
public:
    GOVRCSource(std::vector<double> values, int32_t components, GOColorSpaceResource* space)
        : fValues(std::move(values)), fComponents(components), fSpace(space) {}
    void GetSize(int32_t& width, int32_t& height) override {
        width = fComponents ? static_cast<int32_t>(fValues.size()) / fComponents : 0;
        height = 1;
    }
    int32_t GetNumberOfComponents() override { return fComponents; }
    int32_t GetBitsPerComponent() override { return 8; }
    GOColorSpaceResource* GetColorSpace() override { return fSpace; }
    bool IsImageMask() override { return false; }
    bool ReadPixels(GTable<double>& values, int32_t pixels) override {
        values.RemoveAll();
        const size_t end = std::min(fValues.size(), fAt + static_cast<size_t>(pixels) * fComponents);
        for (; fAt < end; ++fAt) values.Append(fValues[fAt]);
        return values.Count() > 0;
    }
    void Reset() override { fAt = 0; }
    bool PassesValuesUnchanged() override { return true; }

private:
    std::vector<double> fValues;
    int32_t fComponents;
    GOColorSpaceResource* fSpace;
    size_t fAt = 0;
};

std::vector<double> GOVRCValues(const GTable<double>& values) {
    std::vector<double> out;
    for (int32_t i = 0; i < values.Count(); ++i) out.push_back(values[i]);
    return out;
}

class GOVRemapChannelFilterTest : public gocolortest::ColorTest {
protected:
    void SetUp() override {
        ColorTest::SetUp();
        // The tint transforms here are calculator functions.
        GOFunctionType4::InitOperatorTable();
        // The device formulas, without colour management: a colour with a
        // DeviceCMYK alternate converts to DeviceCMYK as its alternate.
        GCColorManagement::Start();
        GCColorManipulation::Instance().ResetLevels();
        GCColorManipulation::Instance().PushLevel();
        GCConverterFactory::Install(1);
    }
    void TearDown() override {
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
        GCCallbackConverter::Install(nullptr);
        GCColorManagement::Stop();
        fSpaces.clear();
        ColorTest::TearDown();
    }

    // [/DeviceN [names] /DeviceCMYK {code}]; every tint in 0..1.
    GOColorSpaceResource* DeviceN(std::initializer_list<const char*> names, const std::string& code = "{pop 0 0 0 0}") {
        GAArray colorants(fDoc, kGADirect);
        GAArray domain(fDoc, kGADirect);
        for (const char* name : names) {
            colorants.Append(Name(name));
            domain.Append(Num(0));
            domain.Append(Num(1));
        }
        const GAStream function(fDoc,
                                Dict({{"FunctionType", Num(4)},
                                      {"Domain", domain},
                                      {"Range", Numbers({0, 1, 0, 1, 0, 1, 0, 1})}}),
                                GBuffer(code.c_str()), GTable<GAFilter>(), 0);
        return Keep(Arr({Name("DeviceN"), colorants, Name("DeviceCMYK"), function}, kGAIndirect));
    }
    GOColorSpaceResource* Keep(const GAObject& object) {
        GOColorSpaceResource* space = GOObjectFactory::GetInstance()->CreateColorSpace(object, false);
        EXPECT_NE(space, nullptr);
        fSpaces.emplace_back(space);
        return space;
    }
    GOColorSpaceResource* CMYK() { return GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(); }
    static GOVRemapChannelEntry Move(const char* destination) {
        GOVRemapChannelEntry entry;
        entry.mode = 0;
        entry.destination = GBuffer(destination);
        return entry;
    }
    static GOVRemapChannelEntry Convert(GOColorSpaceResource* space) {
        GOVRemapChannelEntry entry;
        entry.mode = GOVRemapChannelEntry::kConvert;
        entry.space = space;
        return entry;
    }
    // The filter over `values` of `source`, read whole.
    static std::vector<double> Remap(GOColorSpaceResource* source, const GOVRemapChannelMap& map,
                                     GOColorSpaceResource* destination, const std::vector<double>& values,
                                     int32_t components) {
        GOVRemapChannelFilter filter(source, map, destination);
        filter.SetSource(new GOVRCSource(values, components, source));
        GTable<double> out;
        std::vector<double> all;
        while (filter.ReadPixels(out, 2)) {
            const std::vector<double> part = GOVRCValues(out);
            all.insert(all.end(), part.begin(), part.end());
        }
        EXPECT_EQ(out.Count(), 0);
        return all;
    }
    static void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << "value " << i;
    }

    std::vector<GSharedObject<GOColorSpaceResource>> fSpaces;
};

}  // namespace

// Each source channel goes where the map sends it, keeps its name without
// entry, and converted channels spread over the destination's process
// channels in the destination's order.
TEST_F(GOVRemapChannelFilterTest, TheMappingFollowsTheMapThenTheNames) {
    GOColorSpaceResource* source =
        DeviceN({"Cyan", "Gold", "Magenta", "Orange", "Teal"}, "{pop pop pop pop pop 0 0 0 0}");
    GOColorSpaceResource* destination = DeviceN({"Magenta", "Cyan", "Yellow", "Black", "Gold2"});
    GOVRemapChannelMap map;
    map.Set(GBuffer("Gold"), Move("Gold2"));
    map.Set(GBuffer("Orange"), Convert(CMYK()));
    GOVRemapChannelFilter filter(source, map, destination);
    EXPECT_EQ(filter.GetNumberOfComponents(), 5);
    EXPECT_EQ(filter.GetColorSpace(), destination);
    EXPECT_FALSE(filter.PassesValuesUnchanged());
    const GTable<int32_t>& indexes = filter.GetDestinationIndexes();
    const GTable<bool>& converted = filter.GetConverted();
    const GTable<int32_t>& targets = filter.GetConversionTargets();
    const int32_t expectedIndexes[] = {1, 4, 0, -1, -1};
    const bool expectedConverted[] = {false, false, false, true, false};
    ASSERT_EQ(indexes.Count(), 5);
    ASSERT_EQ(converted.Count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(indexes[i], expectedIndexes[i]) << i;
        EXPECT_EQ(converted[i], expectedConverted[i]) << i;
    }
    ASSERT_EQ(targets.Count(), 4);
    const int32_t expectedTargets[] = {1, 0, 2, 3};
    for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(targets[j], expectedTargets[j]) << j;

    // Teal has no place and is dropped; Orange converts to no ink; Yellow
    // and Black are reached by nothing and are 0.
    ExpectValues(Remap(source, map, destination, {0.1, 0.2, 0.3, 0.9, 0.8}, 5), {0.3, 0.1, 0, 0, 0.2});
}

// Two contributions to one destination channel combine as overprinted inks:
// 1 - (1 - a)(1 - b).
TEST_F(GOVRemapChannelFilterTest, ChannelsMappedToOneCombineAsInks) {
    GOColorSpaceResource* source = DeviceN({"A", "B"});
    GOColorSpaceResource* destination = DeviceN({"X", "Y"});
    GOVRemapChannelMap map;
    map.Set(GBuffer("A"), Move("X"));
    map.Set(GBuffer("B"), Move("X"));
    const struct {
        double a, b, x;
    } rows[] = {{0.5, 0.5, 0.75}, {0, 0.4, 0.4}, {0.3, 0, 0.3}, {1, 0.3, 1}, {0.2, 0.1, 0.28}, {0, 0, 0}};
    std::vector<double> values, expected;
    for (const auto& r : rows) {
        values.insert(values.end(), {r.a, r.b});
        expected.insert(expected.end(), {r.x, 0});
    }
    ExpectValues(Remap(source, map, destination, values, 2), expected);
}

// Values without a place are dropped and every pixel has the destination's
// component count: a channel whose name the destination lacks, a move to a
// missing name, conversion targets the destination lacks and converted
// components beyond the last target.
TEST_F(GOVRemapChannelFilterTest, ValuesWithoutPlaceAreDroppedAndPixelsStayWhole) {
    // Spot converts to (0.1, 0.2, 0.3, 0.4) at full tint.
    GOColorSpaceResource* source =
        DeviceN({"Spot", "Lost", "Moved"}, "{pop pop dup 0.1 mul exch dup 0.2 mul exch dup 0.3 mul exch 0.4 mul}");
    GOColorSpaceResource* cyanOnly = DeviceN({"Cyan"});
    struct DropCase {
        const char* name;
        GOColorSpaceResource* destination;
        GOColorSpaceResource* process;
        std::vector<double> expected;
    };
    const DropCase cases[] = {
        // Magenta and Black are there, Cyan and Yellow are not.
        {"targets the destination lacks", DeviceN({"Black", "Magenta"}), CMYK(), {0.4, 0.2}},
        // The process space names Cyan only: the other three components
        // have no target.
        {"components past the last target", DeviceN({"Yellow", "Cyan"}), cyanOnly, {0, 0.1}},
        {"a destination of one channel", DeviceN({"Other"}), CMYK(), {0}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        GOVRemapChannelMap map;
        map.Set(GBuffer("Spot"), Convert(c.process));
        map.Set(GBuffer("Moved"), Move("Nowhere"));
        const std::vector<double> out = Remap(source, map, c.destination, {1, 0.7, 0.6, 1, 0.7, 0.6, 1, 1, 1}, 3);
        const size_t count = c.expected.size();
        ASSERT_EQ(out.size(), 3 * count);
        for (size_t p = 0; p < 3; ++p)
            ExpectValues(std::vector<double>(out.begin() + p * count, out.begin() + (p + 1) * count), c.expected);
    }
}

// A converted spot channel contributes its own conversion alone, every other
// channel at 0; a colour engine that converts nothing lets it contribute
// nothing.
TEST_F(GOVRemapChannelFilterTest, AConvertedSpotAddsItsProcessColourAlone) {
    // Cyan, Gold, Magenta to (c, m + 0.3 g, 0.9 g, 0.1 g).
    GOColorSpaceResource* source = DeviceN(
        {"Cyan", "Gold", "Magenta"}, "{exch dup 0.3 mul 3 -1 roll add exch dup 0.9 mul exch 0.1 mul}");
    GOVRemapChannelMap map;
    map.Set(GBuffer("Gold"), Convert(CMYK()));
    const std::vector<double> pixels = {0, 1, 0, 0.5, 1, 0.2, 0.5, 0, 0.2};
    struct EngineCase {
        const char* name;
        int32_t engine;
        std::vector<double> expected;
    };
    const EngineCase cases[] = {
        {"with the device formulas", 1, {0, 0.3, 0.9, 0.1, 0.5, 0.44, 0.9, 0.1, 0.5, 0.2, 0, 0}},
        {"with an engine that converts nothing", 4, {0, 0, 0, 0, 0.5, 0.2, 0, 0, 0.5, 0.2, 0, 0}},
    };
    GCCallbackConverter::Install(
        [](const GCConversionDescription&, const GTable<double>&, GTable<double>&) { return false; });
    for (const EngineCase& c : cases) {
        SCOPED_TRACE(c.name);
        GCConverterFactory::Install(c.engine);
        ExpectValues(Remap(source, map, CMYK(), pixels, 3), c.expected);
    }
}

// Nothing to read gives false and an empty output; a source space without
// components is never divided by.
TEST_F(GOVRemapChannelFilterTest, NoSamplesGiveFalseAndNothing) {
    GOColorSpaceResource* source = DeviceN({"Cyan"});
    GOVRemapChannelMap map;
    struct EmptyCase {
        const char* name;
        GOColorSpaceResource* space;
        std::vector<double> values;
    };
    const EmptyCase cases[] = {
        {"a source without samples", source, {}},
        {"a source space without components", nullptr, {0.5, 0.5}},
        {"fewer values than one pixel", DeviceN({"Cyan", "Magenta"}), {0.5}},
    };
    for (const EmptyCase& c : cases) {
        SCOPED_TRACE(c.name);
        GOVRemapChannelFilter filter(c.space, map, CMYK());
        filter.SetSource(new GOVRCSource(c.values, 1, c.space));
        GTable<double> out;
        out.Append(7);
        EXPECT_FALSE(filter.ReadPixels(out, 10));
        EXPECT_EQ(out.Count(), 0);
    }
}

// An image of Cyan, Gold and Magenta samples rewritten through the filter
// into DeviceCMYK: Gold moves to Yellow and joins it, the samples are
// packed in the new space.
TEST_F(GOVRemapChannelFilterTest, AnImageIsRewrittenIntoTheDestinationSpace) {
    GOColorSpaceResource* source = DeviceN({"Cyan", "Gold", "Yellow"});
    const GAStream stream(fDoc,
                          Dict({{"Width", Num(2)},
                                {"Height", Num(1)},
                                {"BitsPerComponent", Num(8)},
                                {"ColorSpace", source->GetObject()}}),
                          goimgtest::Bytes({255, 0, 0, 0, 128, 128}), GTable<GAFilter>(), 0);
    goimgtest::ResourceImage image(new GOImageResource(stream));
    GOVRemapChannelMap map;
    map.Set(GBuffer("Gold"), Move("Yellow"));
    ASSERT_TRUE(image.ApplyFilter(new GOVRemapChannelFilter(source, map, CMYK())));
    ASSERT_EQ(image.GetColorSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    std::unique_ptr<GInStream> samples(image.GetSampleStream(false));
    // 128/255 twice: 1 - (1 - 128/255)^2 = 191.75... of 255.
    EXPECT_EQ(goimgtest::ReadAll(*samples), goimgtest::Bytes({255, 0, 0, 0, 0, 0, 192, 0}));
}

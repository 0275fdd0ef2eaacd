// The channels of a rendering and the colours in them: the spot list built
// from a page's colour spaces in name order, the mapping of Separation and
// DeviceN spaces, the channel values and painted flags of their colours,
// image samples in the channels, and colours that need no conversion
// (Indexed over the destination, the special colorants).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GOColorInfoReport.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOFunction.h"
#include "GOIndexedValue.h"
#include "GOSimpleException.h"
#include "GOTintValue.h"
#include "GprChannelSet.h"
#include "GprChannelTestSupport.h"
#include "GprColorConversion.h"

namespace {

std::vector<double> ChanValues(const GprComponentVector& v) { return std::vector<double>(v.Data(), v.Data() + v.Count()); }

std::vector<int> ChanFlags(const GTable<uint8_t>& flags) {
    std::vector<int> out;
    for (int32_t i = 0; i < flags.Count(); ++i) out.push_back(flags[i]);
    return out;
}

std::vector<std::string> ChanSpotNames(const GprChannelSet& set) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < set.GetSpotCount(); ++i) out.push_back(gprtest::Text(set.GetSpot(i).name));
    return out;
}

GOColorNValue ChanComponents(std::initializer_list<double> values) {
    GTable<double> table;
    for (double v : values) table.Append(v);
    return GOColorNValue(table);
}

class GprChannelSetTest : public gprtest::ObjectModelTest {
protected:
    // A set built from a report of the spaces, in that order.
    GSharedObject<GprChannelSet> Build(std::initializer_list<GOColorSpaceResource*> spaces) {
        GOColorInfoReport report(0);
        for (GOColorSpaceResource* space : spaces) report.AddColor(GOColorSpec(space));
        return GSharedObject<GprChannelSet>(new GprChannelSet(report));
    }
};

}  // namespace

// The cases of one page: spots "Zeta" and "Alpha" (met in that order), a
// DeviceN of "Alpha" and "Cyan", and the special colorants.
TEST_F(GprChannelSetTest, ChannelValuesOfOnePage) {
    GOColorSpaceResource* zeta = Separation("Zeta");
    GOColorSpaceResource* alpha = Separation("Alpha");
    GOColorSpaceResource* alphaCyan = DeviceN({"Alpha", "Cyan"});
    GOColorSpaceResource* cyan = Separation("Cyan");
    GOColorSpaceResource* all = Separation("All");
    GOColorSpaceResource* none = Separation("None");
    GOColorSpaceResource* spots = DeviceN({"Zeta", "Alpha"});
    GOColorSpaceResource* rgb = Device("DeviceRGB");
    GOColorSpaceResource* cmyk = Device("DeviceCMYK");
    GOColorSpaceResource* indexed = IndexedCMYK(std::string("\x00\x00\x00\xff\x33\x66\x99\x00", 8));
    ASSERT_TRUE(zeta && alpha && alphaCyan && cyan && all && none && spots && rgb && cmyk && indexed);
    GSharedObject<GprChannelSet> set = Build({zeta, alpha, alphaCyan, cyan, all, none, spots, rgb});
    ASSERT_EQ(ChanSpotNames(*set), (std::vector<std::string>{"Alpha", "Zeta"}));
    const GprChannelSet::DeviceNEntry* mapping = set->DeviceNMapping(alphaCyan);
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping->channels, (std::vector<int32_t>{4, 0}));
    EXPECT_TRUE(mapping->someProcess);
    EXPECT_EQ(set->SeparationMapping(zeta)->channel, 5);
    EXPECT_EQ(set->SeparationMapping(all)->channel, kGprChannelAll);
    EXPECT_EQ(set->SeparationMapping(none)->channel, kGprChannelNone);

    struct Row {
        const char* what;
        GOColorSpaceResource* space;
        GOColorNValue value;
        GOColorSpaceResource* destination;
        std::vector<double> process;
        std::vector<double> spots;
        std::vector<int> processFlags;  // empty: not asked
        std::vector<int> spotFlags;
    };
    const std::vector<Row> rows = {
        {"Separation Cyan 0.4", cyan, ChanComponents({0.4}), cmyk, {0.4, 0, 0, 0}, {0, 0}, {1, 0, 0, 0}, {0, 0}},
        {"Separation All 0.25 into RGB", all, ChanComponents({0.25}), rgb, {0.75, 0.75, 0.75}, {0.25, 0.25},
         {1, 1, 1}, {1, 1}},
        {"Separation All 0.25 into CMYK", all, ChanComponents({0.25}), cmyk, {0.25, 0.25, 0.25, 0.25}, {0.25, 0.25},
         {1, 1, 1, 1}, {1, 1}},
        {"Separation None into RGB", none, ChanComponents({0.7}), rgb, {1, 1, 1}, {0, 0}, {0, 0, 0}, {0, 0}},
        {"Separation None into CMYK", none, ChanComponents({0.7}), cmyk, {0, 0, 0, 0}, {0, 0}, {0, 0, 0, 0}, {0, 0}},
        {"Separation Zeta into RGB", zeta, ChanComponents({0.5}), rgb, {1, 1, 1}, {0, 0.5}, {0, 0, 0}, {0, 1}},
        {"DeviceN of two spots into RGB", spots, ChanComponents({0.3, 0.6}), rgb, {1, 1, 1}, {0.6, 0.3}, {0, 0, 0},
         {1, 1}},
        {"DeviceN of two spots into CMYK", spots, ChanComponents({0.3, 0.6}), cmyk, {0, 0, 0, 0}, {0.6, 0.3},
         {0, 0, 0, 0}, {1, 1}},
        {"DeviceN Alpha, Cyan into CMYK", alphaCyan, ChanComponents({0.2, 0.9}), cmyk, {0.9, 0, 0, 0}, {0.2, 0},
         {1, 0, 0, 0}, {1, 0}},
        {"Indexed over DeviceCMYK", indexed, ChanComponents({1}), cmyk, {0.2, 0.4, 0.6, 0}, {0, 0}, {}, {}},
        {"DeviceCMYK into DeviceCMYK", cmyk, ChanComponents({0.1, 0.2, 0.3, 0.4}), cmyk, {0.1, 0.2, 0.3, 0.4},
         {0, 0}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const GprChannelValues values =
            GprConvertColor(row.value, row.space, GprSourceObjectContext::Default(), row.destination, *set);
        ASSERT_EQ(ChanValues(values.process).size(), row.process.size());
        for (size_t i = 0; i < row.process.size(); ++i) EXPECT_NEAR(values.process[i], row.process[i], 1e-12) << i;
        ASSERT_EQ(ChanValues(values.spots).size(), row.spots.size());
        for (size_t i = 0; i < row.spots.size(); ++i) EXPECT_NEAR(values.spots[i], row.spots[i], 1e-12) << i;
        if (row.processFlags.empty()) continue;
        const GprOverprintFlags flags = set->OverprintFlags(row.space, row.destination);
        EXPECT_EQ(ChanFlags(flags.process), row.processFlags);
        EXPECT_EQ(ChanFlags(flags.spots), row.spotFlags);
    }
    // A Separation colour's process part lies in DeviceCMYK for a process
    // colorant, else in the destination.
    EXPECT_EQ(set->SeparationChannelValues(ChanComponents({0.4}), cyan, rgb).processSpace, set->GetProcessColorSpace());
    EXPECT_EQ(set->SeparationChannelValues(ChanComponents({0.4}), zeta, rgb).processSpace, rgb);
}

// Colours kept converted give what a conversion of their own gives, for
// each space, value, destination and context asked, in any order and
// again, also past the number kept.
TEST_F(GprChannelSetTest, KeptConversionsAreTheConversionsOfTheirOwn) {
    GOColorSpaceResource* zeta = Separation("Zeta");
    GOColorSpaceResource* cyan = Separation("Cyan");
    GOColorSpaceResource* rgb = Device("DeviceRGB");
    GOColorSpaceResource* cmyk = Device("DeviceCMYK");
    ASSERT_TRUE(zeta && cyan && rgb && cmyk);
    GSharedObject<GprChannelSet> set = Build({zeta, cyan, rgb});
    const GprSourceObjectContext other = GprSourceObjectContext::ForOtherObjects();
    EXPECT_TRUE(GprSourceObjectContext::Default() == GprSourceObjectContext::Default());
    EXPECT_FALSE(GprSourceObjectContext::Default() == other);
    struct Ask {
        GOColorSpaceResource* space;
        GOColorNValue value;
        GOColorSpaceResource* destination;
        const GprSourceObjectContext* context;
    };
    const std::vector<Ask> asks = {
        {rgb, ChanComponents({1, 0, 0}), rgb, &GprSourceObjectContext::Default()},
        {rgb, ChanComponents({1, 0, 0}), rgb, &other},
        {rgb, ChanComponents({0, 1, 0}), rgb, &GprSourceObjectContext::Default()},
        {cmyk, ChanComponents({0, 1, 0, 0}), cmyk, &GprSourceObjectContext::Default()},
        {cyan, ChanComponents({0.4}), cmyk, &GprSourceObjectContext::Default()},
        {zeta, ChanComponents({0.5}), rgb, &GprSourceObjectContext::Default()},
        {zeta, ChanComponents({0.25}), rgb, &GprSourceObjectContext::Default()},
        {zeta, ChanComponents({0.25}), cmyk, &GprSourceObjectContext::Default()},
    };
    GprConvertedColors kept;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < asks.size(); ++i) {
            const Ask& ask = asks[round ? asks.size() - 1 - i : i];
            const GprChannelValues own = GprConvertColor(ask.value, ask.space, *ask.context, ask.destination, *set);
            for (int twice = 0; twice < 2; ++twice) {
                const GprChannelValues& values = kept.Convert(ask.value, ask.space, *ask.context, ask.destination, *set);
                EXPECT_EQ(ChanValues(values.process), ChanValues(own.process)) << i;
                EXPECT_EQ(ChanValues(values.spots), ChanValues(own.spots)) << i;
            }
        }
    }
    // A conversion that fails is not kept: it fails again.
    for (int twice = 0; twice < 2; ++twice)
        EXPECT_THROW(kept.Convert(ChanComponents({1, 0, 0}), rgb, GprSourceObjectContext::Default(), cmyk, *set),
                     GOSimpleException);
}

// A space the set was not built from gets spot channels for its unknown
// colorants, appended after the sorted ones, and keeps them.
TEST_F(GprChannelSetTest, SpacesMissingFromTheSetAppendTheirColorants) {
    GOColorSpaceResource* zeta = Separation("Zeta");
    GSharedObject<GprChannelSet> set = Build({zeta});
    GOColorSpaceResource* omega = Separation("Omega");
    GOColorSpaceResource* mixed = DeviceN({"Beta", "Zeta", "Magenta", "Omega"});
    GOColorSpaceResource* cmyk = Device("DeviceCMYK");
    const GprChannelValues values =
        GprConvertColor(ChanComponents({0.5}), omega, GprSourceObjectContext::Default(), cmyk, *set);
    EXPECT_EQ(ChanSpotNames(*set), (std::vector<std::string>{"Zeta", "Omega"}));
    EXPECT_EQ(ChanValues(values.spots), (std::vector<double>{0, 0.5}));
    ASSERT_TRUE(set->DeviceNMapping(mixed));
    EXPECT_EQ(set->DeviceNMapping(mixed)->channels, (std::vector<int32_t>{6, 4, 1, 5}));
    EXPECT_EQ(ChanSpotNames(*set), (std::vector<std::string>{"Zeta", "Omega", "Beta"}));
    // Found again by equality under another object, and entered under it.
    GOColorSpaceResource* again = Separation("Omega");
    ASSERT_NE(again, omega);
    EXPECT_EQ(set->SeparationMapping(again)->channel, 5);
    EXPECT_EQ(set->GetSpotCount(), 3);
}

// A DeviceN value longer or shorter than the colorant list reads only the
// components both have; image samples of a space whose colorant list is
// longer than its components read nothing beyond a sample.
TEST_F(GprChannelSetTest, ValuesOfOtherLengthsThanTheColorantsReadWithinBoth) {
    GOColorSpaceResource* spots = DeviceN({"Alpha", "Zeta", "Cyan"});
    GOColorSpaceResource* rgb = Device("DeviceRGB");
    GSharedObject<GprChannelSet> set = Build({spots});
    const GprChannelColor longer =
        set->DeviceNChannelValues(ChanComponents({0.1, 0.2, 0.3, 0.9, 0.9}), spots, rgb);
    EXPECT_EQ(ChanValues(longer.values.process), (std::vector<double>{0.3, 0, 0, 0}));
    EXPECT_EQ(ChanValues(longer.values.spots), (std::vector<double>{0.1, 0.2}));
    const GprChannelColor shorter = set->DeviceNChannelValues(ChanComponents({0.1}), spots, rgb);
    EXPECT_EQ(ChanValues(shorter.values.process), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(ChanValues(shorter.values.spots), (std::vector<double>{0.1, 0}));
    // Two whole samples and a partial one.
    GTable<double> samples;
    for (double v : {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7}) samples.Append(v);
    const GprImageChannelValues image = set->ImageChannelValues(GprComponentVector(samples), spots, rgb);
    EXPECT_EQ(ChanValues(image.process), (std::vector<double>{0.3, 0, 0, 0, 0.6, 0, 0, 0}));
    EXPECT_EQ(ChanValues(image.spots), (std::vector<double>{0.1, 0.2, 0.4, 0.5}));
    EXPECT_EQ(image.processSpace, set->GetProcessColorSpace());
}

// Image samples of an "All" Separation feed every channel; into an additive
// destination the process part is the complement.
TEST_F(GprChannelSetTest, ImageSamplesOfSpecialColorants) {
    GOColorSpaceResource* all = Separation("All");
    GOColorSpaceResource* zeta = Separation("Zeta");
    GOColorSpaceResource* rgb = Device("DeviceRGB");
    GOColorSpaceResource* cmyk = Device("DeviceCMYK");
    GSharedObject<GprChannelSet> set = Build({all, zeta});
    GTable<double> samples;
    samples.Append(0.25);
    samples.Append(1.0);
    const GprImageChannelValues intoRGB = set->ImageChannelValues(GprComponentVector(samples), all, rgb);
    EXPECT_EQ(ChanValues(intoRGB.process), (std::vector<double>{0.75, 0.75, 0.75, 0, 0, 0}));
    EXPECT_EQ(ChanValues(intoRGB.spots), (std::vector<double>{0.25, 1.0}));
    const GprImageChannelValues intoCMYK = set->ImageChannelValues(GprComponentVector(samples), all, cmyk);
    EXPECT_EQ(ChanValues(intoCMYK.process), (std::vector<double>{0.25, 0.25, 0.25, 0.25, 1, 1, 1, 1}));
    const GprImageChannelValues spot = set->ImageChannelValues(GprComponentVector(samples), zeta, rgb);
    EXPECT_EQ(ChanValues(spot.process), (std::vector<double>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(ChanValues(spot.spots), (std::vector<double>{0.25, 1.0}));
}

// Many spot names (a hostile page) are sorted once; the list stays sorted
// and without duplicates, and every name finds its channel.
TEST_F(GprChannelSetTest, ManySpotNamesStaySortedAndBounded) {
    GOColorInfoReport report(0);
    const int32_t count = 100000;
    std::vector<std::string> names;
    for (int32_t i = 0; i < count; ++i) {
        // Every name once, in an order far from sorted.
        const int32_t k = static_cast<int32_t>((static_cast<int64_t>(i) * 7919) % count);
        names.push_back("Spot" + std::to_string(k));
    }
    for (int32_t i = 0; i < count; ++i) report.AddColor(GOColorSpec(Separation(names[static_cast<size_t>(i)])));
    // And in DeviceN spaces again.
    for (int32_t i = 0; i + 1 < 2000; i += 2)
        report.AddColor(GOColorSpec(DeviceN({names[static_cast<size_t>(i)], names[static_cast<size_t>(i + 1)]})));
    GOColorSpaceResource* both = DeviceN({names[0], names[1]});
    report.AddColor(GOColorSpec(both));
    GprChannelSet set(report);
    ASSERT_EQ(set.GetSpotCount(), count);
    for (int32_t i = 1; i < set.GetSpotCount(); ++i) ASSERT_LT(set.GetSpot(i - 1).name.Compare(set.GetSpot(i).name), 0);
    for (const std::string& name : {names[5], names[count - 1]}) {
        const int32_t channel = set.ChannelOfColorant(GBuffer(name.c_str()), nullptr, 0);
        ASSERT_GE(channel, kGprProcessChannels);
        EXPECT_EQ(gprtest::Text(set.GetSpot(channel - kGprProcessChannels).name), name);
    }
    EXPECT_EQ(set.GetSpotCount(), count);
}

TEST_F(GprChannelSetTest, PredicatesAndEffectiveSpaces) {
    GOColorSpaceResource* cmyk = Device("DeviceCMYK");
    GOColorSpaceResource* rgb = Device("DeviceRGB");
    GOColorSpaceResource* gray = Device("DeviceGray");
    GOColorSpaceResource* all = Separation("All");
    GOColorSpaceResource* zeta = Separation("Zeta");
    GOColorSpaceResource* indexed = IndexedCMYK(std::string(8, '\0'));
    EXPECT_TRUE(GprIsCMYKSpace(cmyk));
    EXPECT_FALSE(GprIsCMYKSpace(rgb));
    EXPECT_TRUE(GprIsSubtractive(cmyk) && GprIsSubtractive(zeta) && GprIsSubtractive(DeviceN({"A", "B"})));
    EXPECT_FALSE(GprIsSubtractive(rgb) || GprIsSubtractive(gray));
    EXPECT_TRUE(GprIsSpotAllSeparation(all));
    EXPECT_FALSE(GprIsSpotAllSeparation(zeta));
    EXPECT_EQ(GprColorModelKind(rgb), 1);
    EXPECT_EQ(GprColorModelKind(cmyk), 2);
    EXPECT_EQ(GprColorModelKind(gray), 0);
    EXPECT_EQ(GprProcessColorantIndex(GBuffer("Yellow")), 2);
    EXPECT_EQ(GprProcessColorantIndex(GBuffer("yellow")), -1);
    EXPECT_TRUE(GprSameColorSpace(GprEffectiveColorSpace(indexed), cmyk));
    EXPECT_EQ(GprEffectiveColorSpace(rgb), rgb);
    GprComponentVector noInk;
    GprNoInkValues(rgb, noInk);
    EXPECT_EQ(ChanValues(noInk), (std::vector<double>{1, 1, 1}));
    GprNoInkValues(cmyk, noInk);
    EXPECT_EQ(ChanValues(noInk), (std::vector<double>{0, 0, 0, 0}));
}

// Without the engine's conversions installed a colour that needs one ends
// the rendering with an engine exception; one that needs none converts.
TEST_F(GprChannelSetTest, ConversionsNeedTheInstalledServices) {
    ASSERT_EQ(GprInstalledColorServices(), nullptr);
    GOColorSpaceResource* rgb = Device("DeviceRGB");
    GOColorSpaceResource* cmyk = Device("DeviceCMYK");
    GSharedObject<GprChannelSet> set = Build({rgb});
    EXPECT_THROW(GprConvertColor(ChanComponents({1, 0, 0}), rgb, GprSourceObjectContext::Default(), cmyk, *set),
                 GOSimpleException);
    EXPECT_EQ(GprMakeRasterConverter(rgb, GprSourceObjectContext::Default(), rgb, *set), nullptr);
    EXPECT_THROW(GprMakeRasterConverter(rgb, GprSourceObjectContext::Default(), cmyk, *set), GOSimpleException);
}

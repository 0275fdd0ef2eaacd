/*
 * Checks a named colour from three sides: whether it is valid and copies properly, what its colour
 * space is called, and which process colour it comes down to; then checks the text form of a CMYK
 * entry. The fixture builds colour spaces as PDF objects through the object factory, and the tests
 * wrap them in a GOColorSpec, with a value where one is needed. Where a call may leave its output
 * alone, the output is filled with a marker beforehand, so that this can be told from a write.
 */
#include "GOVLibraryColor.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "GAFilter.h"
#include "GAStream.h"
#include "GMemoryInStream.h"
#include "GOCMYKValue.h"
#include "GOColorPatchContents.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOIndexedValue.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"
#include "GOVMessageTables.h"
#include "GStringTable.h"
#include "GUTF8Encoding.h"

namespace {

using gocolortest::ColorTest;

std::string GOVLCText(const GString& text) { return text.ToStdString(GUTF8Encoding::Instance()); }
GString GOVLCString(const std::string& text) { return GString(text, GUTF8Encoding::Instance()); }

std::vector<double> GOVLCValues(const GTable<double>& table) {
    std::vector<double> out;
    for (int32_t i = 0; i < table.Count(); ++i) out.push_back(table[i]);
    return out;
}

class GOVLibraryColorTest : public ColorTest {
protected:
    // The string table is ended before string files are turned off and the message tables
    // registered, so the space names are looked up in a table begun afresh.
    void SetUp() override {
        ColorTest::SetUp();
        GStringTable::Terminate();
        GStringTable::DisableStringFiles();
        GOVMessageTables::Register();
        fFactory = GOObjectFactory::GetInstance();
    }
    void TearDown() override {
        ColorTest::TearDown();
        GStringTable::Terminate();
    }

    // [/Separation /name /alternate {type 2 function from 0 to `inks`}].
    GOColorSpaceResource* Separation(const char* name, const GAObject& alternate, std::initializer_list<double> inks) {
        // C0 needs as many entries as C1. With N 1 the function is linear, so tint 0.5 on inks {0,
        // 0.2, 0.9, 0.1} gives {0, 0.1, 0.45, 0.05}.
        GAArray zeros(fDoc, kGADirect);
        for (size_t i = 0; i < inks.size(); ++i) zeros.Append(Num(0));
        return fFactory->CreateColorSpace(
            Arr({Name("Separation"), Name(name), alternate,
                 Dict({{"FunctionType", Num(2)}, {"Domain", Numbers({0, 1})}, {"C0", zeros}, {"C1", Numbers(inks)},
                       {"N", Num(1)}})},
                kGAIndirect),
            false);
    }
    // The bytes are no real profile, so what the tests get from this space rests on the component
    // count n and its ranges of 0 to 1.
    GOColorSpaceResource* ICC(int32_t n) {
        GBuffer profile("not really a profile");
        GMemoryInStream stream(profile);
        GTable<GORange> ranges;
        for (int32_t i = 0; i < n; ++i) ranges.Append(GORange{0, 1});
        return fFactory->CreateICCBasedSpace(fDoc, stream, n, ranges);
    }

    // A tiling pattern stream of the paint type.
    GAStream Tiling(int32_t paintType) {
        // No filters, so the content stays plain: one square that fills the whole BBox. In PDF,
        // paint type 1 brings its own colours and paint type 2 takes one from outside.
        const GTable<GAFilter> none;
        return GAStream(fDoc,
                        Dict({{"PatternType", Num(1)}, {"PaintType", Num(paintType)}, {"TilingType", Num(1)},
                              {"BBox", Numbers({0, 0, 1, 1})}, {"XStep", Num(1)}, {"YStep", Num(1)}},
                             kGADirect),
                        GBuffer("0 0 1 1 re f"), none, 0);
    }
    // A pattern of paint type 2 has no colour of its own, so the base space goes along to say how
    // the colour's components are read.
    GOColorSpaceResource* Uncoloured(GOColorSpaceResource* base) {
        return fFactory->CreateColorSpace(Arr({Name("UncoloredPattern"), Tiling(2), base->GetObject()}, kGAIndirect),
                                          false);
    }

    GOObjectFactory* fFactory = nullptr;
};

// Validity needs both a non-empty name and a colour space; either one missing makes the colour
// invalid.
TEST_F(GOVLibraryColorTest, ANameAndAColourSpaceMakeAValidColour) {
    const GOColorSpec cmyk(fFactory->GetDeviceCMYKSpace(), new GOCMYKValue(0, 1, 0, 0));
    EXPECT_TRUE(GOVLibraryColor(GOVLCString("Magenta"), cmyk).IsValid());
    EXPECT_FALSE(GOVLibraryColor(GString(), cmyk).IsValid());
    EXPECT_FALSE(GOVLibraryColor(GOVLCString("Magenta"), GOColorSpec()).IsValid());

    GOVLibraryColor color(GOVLCString("Magenta"), cmyk);
    GAutoPtr<GOVLibraryColor> copy;
    color.Clone(copy);
    ASSERT_NE(copy.Get(), nullptr);
    EXPECT_EQ(GOVLCText(copy->GetName()), "Magenta");
    EXPECT_TRUE(copy->GetColor() == cmyk);
    // The copy has a value object of its own but shares the colour space, so the equality above
    // goes by content and not by pointer.
    EXPECT_NE(copy->GetColor().GetValue(), color.GetColor().GetValue());
    EXPECT_EQ(copy->GetColor().GetColorSpace(), color.GetColor().GetColorSpace());

    GAutoPtr<GOColorPatchContents> patch;
    color.MakePatch(patch);
    ASSERT_NE(patch.Get(), nullptr);
    EXPECT_TRUE(patch->GetColor() == cmyk);
}

// A Separation space is named after its alternate, as in "Spot Color: CMYK", while the pattern
// rows are named after the kind of pattern. A pattern space made with a base alone, and a colour
// without a space, leave the name as it was.
TEST_F(GOVLibraryColorTest, TheSpaceNameFollowsTheKindOfTheSpace) {
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    const struct {
        const char* what;
        GOColorSpaceResource* space;
        const char* text;
    } rows[] = {
        {"gray", fFactory->GetDeviceGraySpace(), "Gray"},
        {"rgb", rgb, "RGB"},
        {"cmyk", fFactory->GetDeviceCMYKSpace(), "CMYK"},
        {"cal gray", fFactory->CreateDefaultCalGraySpace(fDoc), "Calibrated Gray"},
        {"cal rgb", fFactory->CreateDefaultCalRGBSpace(fDoc), "Calibrated RGB"},
        {"lab", fFactory->CreateDefaultLabSpace(fDoc), "Lab"},
        {"icc", ICC(3), "ICC Profile"},
        {"separation cmyk", Separation("Gold", Name("DeviceCMYK"), {0, 0.2, 0.9, 0.1}), "Spot Color: CMYK"},
        {"separation lab",
         Separation("Gold", Arr({Name("Lab"), Dict({{"WhitePoint", Numbers({0.9505, 1, 1.089})}})}), {50, 0, 60}),
         "Spot Color: Lab"},
        {"devicen", fFactory->CreateProcessDeviceNSpace(fDoc), "Multiple Spot Colors"},
        {"indexed", fFactory->CreateIndexedSpace(fDoc, rgb, 1, GBuffer("\xff\0\0\0\xff\0", 6)), "Indexed Color"},
        {"uncoloured pattern", Uncoloured(rgb), "Pattern: Uncolored Tile"},
        {"coloured pattern", fFactory->CreateColorSpace(Tiling(1), false), "Pattern: Colored Tile"},
        {"shading pattern", fFactory->CreateColorSpace(Dict({{"PatternType", Num(2)}}, kGAIndirect), false),
         "Smooth Shading"},
        {"pattern space with a base", fFactory->CreatePatternSpace(fDoc, rgb), "stale"},
    };
    for (const auto& r : rows) {
        ASSERT_NE(r.space, nullptr) << r.what;
        GString name("stale");
        GOVLibraryColor(GOVLCString("x"), GOColorSpec(r.space)).GetColorSpaceName(name);
        EXPECT_EQ(GOVLCText(name), r.text) << r.what;
    }
    GString name("stale");
    GOVLibraryColor(GOVLCString("x"), GOColorSpec()).GetColorSpaceName(name);
    EXPECT_EQ(GOVLCText(name), "stale");
}

// In the rows kind 0 goes with RGB components, 1 with CMYK, 2 with gray, and 4 with colours that
// reach none of these. The indexed row picks entry 1 of a table of two RGB colours, bytes 00 ff
// 00, which gives {0, 1, 0}.
TEST_F(GOVLibraryColorTest, TheProcessColorIsResolvedOneStepThroughSpotsAndFurtherThroughProfiles) {
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GOColorSpaceResource* icc4 = ICC(4);
    GOColorSpaceResource* gold = Separation("Gold", Name("DeviceCMYK"), {0, 0.2, 0.9, 0.1});
    // The spot step lands on the ICC space and stops there with kind 4, although icc4 used
    // directly with four components goes on to CMYK.
    GOColorSpaceResource* onICC = Separation("Gold", icc4->GetObject(), {0, 0.2, 0.9, 0.1});
    const struct {
        const char* what;
        GOColorSpec color;
        int32_t kind;
        std::vector<double> components;
    } rows[] = {
        {"cmyk", GOColorSpec(fFactory->GetDeviceCMYKSpace(), new GOCMYKValue(0.1, 0.2, 0.3, 0.4)), 1,
         {0.1, 0.2, 0.3, 0.4}},
        {"gray", GOColorSpec(fFactory->GetDeviceGraySpace(), new GOTintValue(0.25)), 2, {0.25}},
        {"spot", GOColorSpec(gold, new GOTintValue(0.5)), 1, {0, 0.1, 0.45, 0.05}},
        {"indexed", GOColorSpec(fFactory->CreateIndexedSpace(fDoc, rgb, 1, GBuffer("\xff\0\0\0\xff\0", 6)),
                                new GOIndexedValue(1)),
         0, {0, 1, 0}},
        {"icc with a cmyk alternate", GOColorSpec(icc4, new GOColorNValue(GTable<double>())), 4, {-1}},
        {"uncoloured pattern", GOColorSpec(Uncoloured(rgb), new GORGBValue(0.5, 0.5, 0)), 0, {0.5, 0.5, 0}},
        {"pattern space with a base", GOColorSpec(fFactory->CreatePatternSpace(fDoc, rgb), new GORGBValue(0.5, 0.5, 0)),
         4, {-1}},
        {"spot on an icc alternate is not taken further", GOColorSpec(onICC, new GOTintValue(1)), 4, {}},
        {"no value", GOColorSpec(rgb), 4, {-1}},
    };
    for (const auto& r : rows) {
        GTable<double> components;
        // Rows that expect {-1} show by this entry that the components were not touched.
        components.Append(-1);
        int32_t kind = -1;
        GOVLibraryColor(GOVLCString("x"), r.color).GetProcessColor(kind, components);
        EXPECT_EQ(kind, r.kind) << r.what;
        // An empty list in a row means that the kind alone is checked.
        if (r.components.empty()) continue;
        std::vector<double> got = GOVLCValues(components);
        ASSERT_EQ(got.size(), r.components.size()) << r.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], r.components[i], 1e-6) << r.what << " " << i;
    }
    // An ICC-based colour is taken to its alternate: four components give a
    // CMYK colour.
    GTable<double> four;
    for (double v : {0.1, 0.2, 0.3, 0.4}) four.Append(v);
    GTable<double> components;
    int32_t kind = -1;
    GOVLibraryColor(GOVLCString("x"), GOColorSpec(icc4, new GOColorNValue(four))).GetProcessColor(kind, components);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(GOVLCValues(components), (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
}

// Nested profile spaces are followed as far as kMaxSpaceDepth links: that many still reach
// DeviceGray, kind 2, and one more gives kind 4. The row of 200 links ends in the same way.
TEST_F(GOVLibraryColorTest, AChainOfProfileAlternatesEndsAtTheDepthLimit) {
    const struct {
        int32_t links;
        int32_t kind;
    } rows[] = {{1, 2}, {3, 2}, {GOVLibraryColor::kMaxSpaceDepth, 2}, {GOVLibraryColor::kMaxSpaceDepth + 1, 4}, {200, 4}};
    for (const auto& r : rows) {
        // Built from the inside out: each pass wraps the last space as the Alternate of a new
        // one-component profile, so 3 links give ICCBased, ICCBased, ICCBased, DeviceGray.
        GAObject next = Name("DeviceGray");
        for (int32_t i = 0; i < r.links; ++i) {
            const GTable<GAFilter> none;
            GAStream profile(fDoc, Dict({{"N", Num(1)}, {"Alternate", next}}, kGADirect), GBuffer("x"), none, 0);
            next = Arr({Name("ICCBased"), profile}, kGAIndirect);
        }
        GOColorSpaceResource* chain = fFactory->CreateColorSpace(next, false);
        ASSERT_NE(chain, nullptr) << r.links;
        GTable<double> one;
        one.Append(0.5);
        GTable<double> components;
        int32_t kind = -1;
        GOVLibraryColor(GOVLCString("x"), GOColorSpec(chain, new GOColorNValue(one))).GetProcessColor(kind, components);
        EXPECT_EQ(kind, r.kind) << r.links;
    }
}

// Writing rounds to six decimals, so 0.123456789 becomes 0.123457; quotes inside the name are
// escaped with a backslash and restored on reading.
TEST_F(GOVLibraryColorTest, TheTextRoundTripsToSixDecimals) {
    const GOVCMYKColorEntry entry(GOVLCString("Caf\xc3\xa9 \"Blue\" 072"), 0.123456789, 1, 0, 0.5);
    GString text;
    entry.ToText(text);
    const std::string written = GOVLCText(text);
    EXPECT_EQ(written.rfind("#BEGINDICT\r\n", 0), 0u) << written;
    EXPECT_NE(written.find("\"Cyan\" \"0.123457\"\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\"Magenta\" \"1.000000\"\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\"Name\" \"Caf\xc3\xa9 \\\"Blue\\\" 072\"\r\n"), std::string::npos) << written;
    const GOVCMYKColorEntry back(text);
    EXPECT_EQ(GOVLCText(back.name), "Caf\xc3\xa9 \"Blue\" 072");
    // Half a unit in the sixth decimal bounds the rounding error, here about 2.1e-7. The other
    // three values fit in six decimals exactly, so they must come back equal.
    EXPECT_NEAR(back.cyan, 0.123456789, 5e-7);
    EXPECT_EQ(back.magenta, 1);
    EXPECT_EQ(back.yellow, 0);
    EXPECT_EQ(back.black, 0.5);
}

// Text that cannot be read leaves the name empty and the inks 0. A dictionary cut off before its
// end yields nothing, not even its complete Name line, and "0,5" reads as 0 because the number
// ends at the comma.
TEST_F(GOVLibraryColorTest, MissingKeysGiveAnEmptyNameOrZero) {
    const struct {
        const char* what;
        std::string text;
        const char* name;
        double c, m, y, k;
    } rows[] = {
        {"no black", "#BEGINDICT\r\n\"Name\" \"Red\"\r\n\"Cyan\" \"0.1\"\r\n\"Magenta\" \"0.9\"\r\n\"Yellow\" \"0.8\"\r\n#ENDDICT\r\n",
         "Red", 0.1, 0.9, 0.8, 0},
        {"no name", "#BEGINDICT\r\n\"Black\" \"1\"\r\n#ENDDICT\r\n", "", 0, 0, 0, 1},
        {"no dictionary", "Name Red Cyan 1", "", 0, 0, 0, 0},
        {"cut off", "#BEGINDICT\r\n\"Name\" \"Red\"\r\n\"Cyan\" \"0.", "", 0, 0, 0, 0},
        {"a number with a comma reads up to it", "#BEGINDICT\r\n\"Cyan\" \"0,5\"\r\n#ENDDICT\r\n", "", 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        const GOVCMYKColorEntry entry(GOVLCString(r.text));
        EXPECT_EQ(GOVLCText(entry.name), r.name) << r.what;
        EXPECT_EQ(entry.cyan, r.c) << r.what;
        EXPECT_EQ(entry.magenta, r.m) << r.what;
        EXPECT_EQ(entry.yellow, r.y) << r.what;
        EXPECT_EQ(entry.black, r.k) << r.what;
    }
    const GOVCMYKColorEntry empty;
    EXPECT_TRUE(empty.name.IsEmpty());
    EXPECT_EQ(empty.cyan + empty.magenta + empty.yellow + empty.black, 0);
}

}  // namespace

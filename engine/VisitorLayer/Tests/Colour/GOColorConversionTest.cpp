// Single colours converted through the colour engine: the changed flag,
// spot-colour targets, uncoloured patterns, strict conversions and their
// missing profiles, values against transicc (also through CIE XYZ), and the
// engine's transforms kept between conversions.
#include "GOColorConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GCColorManipulation.h"
#include "GCConverter.h"
#include "GCSettingsContext.h"
#include "GICCProfileReader.h"
#include "GMemoryInStream.h"
#include "GOColorSpec.h"
#include "GOContent.h"
#include "GODocument.h"
#include "GOInlineImage.h"
#include "GOPage.h"
#include "GUTF8Encoding.h"
#include "GprChannelSet.h"
#include "GprColorConversion.h"
#include "GOColorTestSupport.h"
#include "GOColorValue.h"
#include "GOObjectFactory.h"
#include "GOTintValue.h"
#include "GPathName.h"
#include "GString.h"
#include "OvTestSupport.h"

namespace {

// The four paths serve twice: GICCProfileReader opens them and transicc gets them as its -i and -o
// arguments, so engine and tool work from the same bytes. "*Lab" is no file but transicc's name
// for its built-in Lab space, which is why SpaceFor and familyOf test for it before opening
// anything.
const char kGOCVSRGB[] = "/usr/share/color/icc/sRGB.icc";
const char kGOCVGray[] = "/usr/share/color/icc/ghostscript/default_gray.icc";
const char kGOCVCMYK[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
const char kGOCVPSCMYK[] = "/usr/share/color/icc/ghostscript/ps_cmyk.icc";
const char kGOCVLab[] = "*Lab";

// One missing profile is enough for false, and the tests that call this then skip instead of
// failing. The Lab name is left out because there is no file to look for.
bool GOCVHaveProfiles() {
    for (const char* path : {kGOCVSRGB, kGOCVGray, kGOCVCMYK, kGOCVPSCMYK})
        if (!std::filesystem::exists(path)) return false;
    return true;
}

// Reads the whole file in binary mode, so that no byte is translated. A file that cannot be opened
// gives an empty buffer and no error; callers therefore check GOCVHaveProfiles before they get
// here.
GBuffer GOCVFileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return GBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

// The components come in the order of the colour's space. A null colour, or one without a value,
// gives an empty vector, and the count is tested first because an empty table has no element whose
// address could be taken. Tests that index several components assert the size beforehand.
std::vector<double> GOCVValues(const GOColorSpec* color) {
    GTable<double> out;
    if (color && color->GetValue()) color->GetValue()->AppendComponents(out);
    return out.Count() ? std::vector<double>(&out[0], &out[0] + out.Count()) : std::vector<double>();
}

// The colour settings and the converter factory are process-wide, so each test starts and ends by
// resetting them; a profile or mode set in one test would otherwise steer the next. Helpers build
// colour spaces from objects of the base class's document and keep them alive in fKept, and tests
// pass them on as plain pointers.
class GOColorConversionTest : public gocolortest::ColorTest {
protected:
    void SetUp() override {
        ColorTest::SetUp();
        fFactory = GOObjectFactory::GetInstance();
        GCColorManagement::Start();
        GCColorManipulation::Instance().ResetLevels();
        // Tests write their profiles, modes and intents after this push, on top of freshly reset
        // levels. The reset at the end of the test drops them again.
        GCColorManipulation::Instance().PushLevel();
        GCConverterFactory::Install(1);
    }
    void TearDown() override {
        GCColorManipulation::Instance().ResetLevels();
        GCConverterFactory::Install(1);
        GCColorManagement::Stop();
        // The kept spaces were made from objects of fDoc, so they are released before the base
        // class takes its own state down.
        fKept.clear();
        ColorTest::TearDown();
    }

    // Holds the space until TearDown, which lets a test use the returned pointer freely without
    // releasing it. A null is recorded as a failure but still returned: a function with a return
    // value cannot use the ASSERT macros, so the test goes on.
    GOColorSpaceResource* Keep(GOColorSpaceResource* space) {
        EXPECT_NE(space, nullptr);
        fKept.emplace_back(space);
        return space;
    }
    GOColorSpaceResource* Space(const GAObject& object) { return Keep(fFactory->CreateColorSpace(object, false)); }
    // [/ICCBased s] over the profile file; a D50 Lab space for "*Lab".
    GOColorSpaceResource* SpaceFor(const char* path) {
        // This has to come before the file is read, since the Lab name would only yield an empty
        // buffer.
        if (std::string(path) == kGOCVLab) return Lab();
        const GBuffer bytes = GOCVFileBytes(path);
        GICCProfileReader reader(new GMemoryInStream(new GBuffer(bytes)), true);
        const int32_t kind = reader.GetColorSpaceKind();
        // Turns the profile's family code into a component count: 2 (gray) gives 1, 4 (CMYK) gives
        // 4, and other codes, such as 3 for RGB, give 3. The count must agree with the profile,
        // because it also sets how many 0 to 1 ranges are appended for the new space.
        const int32_t n = kind == 2 ? 1 : kind == 4 ? 4 : 3;
        GTable<GORange> ranges;
        for (int32_t i = 0; i < n; ++i) ranges.Append(GORange{0, 1});
        // A second stream over the same bytes: the reader above was given a copy of its own, so
        // this one still stands at the start of the profile.
        GMemoryInStream stream(bytes);
        return Keep(fFactory->CreateICCBasedSpace(fDoc, stream, n, ranges));
    }
    // The white point is D50, the white of the ICC connection space, so values compare directly
    // with transicc's Lab. The range bounds a and b to -128 to 127; lightness has no entry because
    // it runs from 0 to 100 by definition.
    GOColorSpaceResource* Lab() {
        return Space(Arr({Name("Lab"), Dict({{"WhitePoint", Numbers({0.9642, 1, 0.8249})},
                                             {"Range", Numbers({-128, 127, -128, 127})}})},
                         kGAIndirect));
    }
    // [/Separation /name /DeviceCMYK {type 2 to the inks}].
    GOColorSpaceResource* Spot(const char* name, std::initializer_list<double> inks) {
        return Space(Arr({Name("Separation"), Name(name), Name("DeviceCMYK"), Ink(inks)}, kGAIndirect));
    }
    // With exponent 1 the function is a straight line from no ink to the given inks: tint 1
    // returns them exactly, and tint 0.5 of {0, 0, 0, 0.5} gives black 0.25. Expected values in
    // the tests can so be read off the arguments.
    GADict Ink(std::initializer_list<double> inks) {
        return Dict({{"FunctionType", Num(2)},
                     {"Domain", Numbers({0, 1})},
                     {"C0", Numbers({0, 0, 0, 0})},
                     {"C1", Numbers(inks)},
                     {"N", Num(1)}});
    }
    // A tiling pattern stream of the paint type (1 coloured, 2 uncoloured).
    GAStream Tiling(int32_t paintType) {
        // The cell's content fills its box without setting a colour. An uncoloured pattern must
        // not set one, and a coloured pattern may do without, so the same content serves both
        // paint types.
        return GAStream(fDoc,
                        Dict({{"PatternType", Num(1)}, {"PaintType", Num(paintType)}, {"TilingType", Num(1)},
                              {"BBox", Numbers({0, 0, 1, 1})}, {"XStep", Num(1)}, {"YStep", Num(1)}}),
                        GBuffer("0 0 1 1 re f"), GTable<GAFilter>(), 0);
    }
    // Sets a profile of the objects stack: family, side (0 source, 1 target).
    static void UseProfile(int32_t family, int32_t side, const char* path) {
        // Sets the profile and then mode 1, under which the conversions here use it. Only the
        // objects stack is written; a test about images has to set the images stack itself.
        GCColorManipulation& context = GCColorManipulation::Instance();
        context.SetProfile(family, side, new GICCProfileReader(GPathName(path)), GCColorManipulation::kObjects);
        context.SetProfileMode(family, side, 1, GCColorManipulation::kObjects);
    }

    GOObjectFactory* fFactory = nullptr;
    std::vector<GSharedObject<GOColorSpaceResource>> fKept;
};

TEST_F(GOColorConversionTest, SpotColoursReportAChangeEvenWhenTheirValuesStay) {
    GOColorSpaceResource* spot = Spot("Spot", {0.1, 0.2, 0.3, 0.4});
    bool changed = false;
    // Tint 1 is the solid, so the inks must come out as the function's end values, 0.2 for magenta
    // and 0.4 for black. The flag has to be true although no ink was altered on the way: the
    // colour has left its spot space.
    const GOConversionResult result =
        ConvertColor(GOColorSpec(spot, new GOTintValue(1)), fFactory->GetDeviceCMYKSpace(), GOConversionSettings(), changed);
    ASSERT_FALSE(result.IsEmpty());
    EXPECT_TRUE(changed);
    EXPECT_EQ(result.color->GetColorSpace(), fFactory->GetDeviceCMYKSpace());
    const std::vector<double> inks = GOCVValues(result.color);
    ASSERT_EQ(inks.size(), 4u);
    EXPECT_NEAR(inks[1], 0.2, 1e-6);
    EXPECT_NEAR(inks[3], 0.4, 1e-6);

    // A coloured tiling pattern has no values to convert.
    GOColorSpaceResource* coloured = Space(Tiling(1));
    ASSERT_EQ(coloured->GetColorSpaceType(), GOColorSpaceResource::kTilingPattern);
    EXPECT_TRUE(ConvertColor(GOColorSpec(coloured), fFactory->GetDeviceCMYKSpace(), GOConversionSettings(), changed)
                    .IsEmpty());
    // The flag was still true from the conversion above, so false here shows that the call writes
    // it even when it returns an empty result.
    EXPECT_FALSE(changed);
}

// Spot targets: the colour's own space gives a copy; the gray reference takes
// the tint as 1 - gray; the Lab reference compares lightness with the
// solid's and stops at 1; a DeviceN of one colorant is a spot target; a tint
// below 0 (a colour lighter than paper) is kept in the space's range.
TEST_F(GOColorConversionTest, SpotTargetsTakeATintOfTheirLightness) {
    GOColorSpaceResource* spot = Spot("Spot", {0, 0, 0, 0.5});
    GOConversionSettings settings;
    // Starts as true so that the false expected after the copy can only come from the call.
    bool changed = true;
    const GOColorSpec own(spot, new GOTintValue(0.3));
    GOConversionResult copy = ConvertColor(own, spot, settings, changed);
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_FALSE(changed);
    // Equal in value but a different object: the result does not point back at the caller's
    // colour, which lives on the stack here.
    EXPECT_TRUE(*copy.color == own);
    EXPECT_NE(copy.color, &own);

    const GOColorSpec quarter(fFactory->GetDeviceGraySpace(), new GOTintValue(0.25));
    GOConversionResult gray = ConvertColor(quarter, spot, settings, changed);
    ASSERT_FALSE(gray.IsEmpty());
    EXPECT_TRUE(changed);
    EXPECT_EQ(gray.color->GetColorSpace(), spot);
    // Device gray 0.25 is three quarters dark: 1 - 0.25 = 0.75. The spot's own solid, only half
    // black, plays no part without a Lab reference.
    EXPECT_NEAR(GOCVValues(gray.color)[0], 0.75, 1e-6);

    // The solid is half black, L* 53.4 as device gray 0.5.
    GOColorSpaceResource* lab = Lab();
    // The tint is (100 - L) over the same difference for the solid, 100 - 53.4 = 46.6. Gray 0.8
    // has a lightness of roughly 82, giving about 0.39, inside the loose limits of its row. Gray
    // 0.2 is darker than the solid, so the quotient exceeds 1 and is held at 1. White has no
    // difference at all and gives 0.
    struct Row {
        const char* name;
        double gray;
        double low, high;
    } rows[] = {{"lighter than the solid", 0.8, 0.3, 0.99}, {"darker than the solid", 0.2, 1, 1}, {"white", 1, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GOConversionResult tint = ConvertToSeparationTint(GOColorSpec(fFactory->GetDeviceGraySpace(),
                                                                      new GOTintValue(row.gray)),
                                                          spot, lab, settings, changed);
        ASSERT_FALSE(tint.IsEmpty());
        EXPECT_TRUE(changed);
        const double value = GOCVValues(tint.color)[0];
        // The small slack matters for the rows whose limits coincide, 1 and 1 or 0 and 0, where
        // rounding alone could otherwise fail the test.
        EXPECT_GE(value, row.low - 1e-9);
        EXPECT_LE(value, row.high + 1e-9);
    }
    // RGB beyond white is lighter than paper: (100 - L) is negative, and the
    // space keeps the tint at 0.
    GTable<double> bright;
    for (int32_t i = 0; i < 3; ++i) bright.Append(1.2);
    GOConversionResult above = ConvertToSeparationTint(GOColorSpec(fFactory->GetDeviceRGBSpace(), new GOColorNValue(bright)),
                                                       spot, lab, settings, changed);
    ASSERT_FALSE(above.IsEmpty());
    EXPECT_GE(GOCVValues(above.color)[0], 0);

    GOColorSpaceResource* single =
        Space(Arr({Name("DeviceN"), Arr({Name("Spot")}), Name("DeviceCMYK"), Ink({0, 0, 0, 0.5})}, kGAIndirect));
    GOConversionResult deviceN = ConvertColor(quarter, single, settings, changed);
    ASSERT_FALSE(deviceN.IsEmpty());
    EXPECT_EQ(deviceN.color->GetColorSpace(), single);
    EXPECT_NEAR(GOCVValues(deviceN.color)[0], 0.75, 1e-6);
    // Not a spot target: no tint.
    EXPECT_TRUE(ConvertToSeparationTint(quarter, fFactory->GetDeviceCMYKSpace(), nullptr, settings, changed).IsEmpty());
}

TEST_F(GOColorConversionTest, AnUncolouredPatternColourKeepsItsPatternOverTheTarget) {
    // The array names the pattern stream and, after it, the space its colours are given in. A
    // colour of this space therefore carries just the one gray component.
    GOColorSpaceResource* pattern = Space(Arr({Name("UncoloredPattern"), Tiling(2), Name("DeviceGray")}, kGAIndirect));
    ASSERT_EQ(pattern->GetColorSpaceType(), GOColorSpaceResource::kUncoloredTilingPattern);
    bool changed = false;
    GOConversionResult result = ConvertColor(GOColorSpec(pattern, new GOTintValue(0.25)),
                                             fFactory->GetDeviceCMYKSpace(), GOConversionSettings(), changed);
    ASSERT_FALSE(result.IsEmpty());
    EXPECT_TRUE(changed);
    GOColorSpaceResource* space = result.color->GetColorSpace();
    ASSERT_EQ(space->GetColorSpaceType(), GOColorSpaceResource::kUncoloredTilingPattern);
    // The base space changes from gray to CMYK, so the result needs a pattern space of its own;
    // the source space must not be altered, as other colours may still use it.
    EXPECT_NE(space, pattern);
    ASSERT_NE(space->GetBaseSpace(), nullptr);
    EXPECT_EQ(space->GetBaseSpace()->GetColorSpaceType(), GOColorSpaceResource::kDeviceCMYK);
    const std::vector<double> inks = GOCVValues(result.color);
    ASSERT_EQ(inks.size(), 4u);
    // Gray 0.25 becomes black ink by the device formula, 1 - 0.25 = 0.75.
    EXPECT_NEAR(inks[3], 0.75, 1e-6);
}

// Under colour management the target profile is looked for first; a device
// link stands in for both.
TEST_F(GOColorConversionTest, StrictConversionsAskForTheTargetProfileFirst) {
    GOConversionSettings settings;
    settings.strict = true;
    GCColorManipulation::Instance().SetCMMMode(1, GCColorManipulation::kObjects);
    GTable<double> values;
    values.Append(1);
    values.Append(0);
    values.Append(0);
    const GOColorSpec rgb(fFactory->GetDeviceRGBSpace(), new GOColorNValue(values));
    bool changed = false;
    // Neither profile is set yet, so the id thrown tells which one is looked for first. Once the
    // CMYK target is there, the same call throws the other id, for the RGB source.
    EXPECT_EQ(gocolortest::ThrownId([&] { ConvertColor(rgb, fFactory->GetDeviceCMYKSpace(), settings, changed); }),
              1121013);
    // The skip stands after the first check on purpose: that one needs no profile file and so runs
    // on any machine.
    if (!GOCVHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    UseProfile(4, 1, kGOCVCMYK);
    EXPECT_EQ(gocolortest::ThrownId([&] { ConvertColor(rgb, fFactory->GetDeviceCMYKSpace(), settings, changed); }),
              1121012);
    UseProfile(3, 0, kGOCVSRGB);
    GOConversionResult managed = ConvertColor(rgb, fFactory->GetDeviceCMYKSpace(), settings, changed);
    ASSERT_FALSE(managed.IsEmpty());
    EXPECT_TRUE(changed);
    // A loose bound, because the exact ink depends on the profile: red needs a lot of magenta in
    // CMYK. It is enough to show that a conversion took place once both profiles are set.
    EXPECT_GT(GOCVValues(managed.color)[1], 0.8);
    // Not strict: the device formulas, whatever the profiles.
    GOConversionResult device = ConvertColor(rgb, fFactory->GetDeviceCMYKSpace(), 1, 0, false, 3);
    // For red the complements are 0, 1 and 1. Their minimum, 0, becomes black and is taken from
    // the three, which leaves exactly 0, 1, 1, 0. A profile would hardly give such round inks, so
    // the exact comparison also shows that none was used.
    EXPECT_EQ(GOCVValues(device.color), (std::vector<double>{0, 1, 1, 0}));
}

// Document colour spaces carrying the profiles of the colour-layer table,
// converted with each intent, against transicc; the engine builds one
// transform per pair and intent, not one per colour.
TEST_F(GOColorConversionTest, ManagedConversionsMatchTransicc) {
    if (!GOCVHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    std::string version;
    // A first run of the tool tells whether it can be started; a negative result means it cannot,
    // and the test is skipped.
    if (ovtest::RunToolCapture({"transicc", "-v0", "-n", "-i*sRGB", "-o*sRGB"}, version) < 0)
        GTEST_SKIP() << "transicc is not installed";
    struct Pair {
        const char* from;
        const char* to;
    };
    // Gray, RGB, CMYK and Lab each occur as a source and as a target, so the component counts
    // change in both directions.
    const Pair pairs[] = {{kGOCVSRGB, kGOCVCMYK}, {kGOCVCMYK, kGOCVSRGB}, {kGOCVSRGB, kGOCVLab},
                          {kGOCVLab, kGOCVPSCMYK}, {kGOCVGray, kGOCVSRGB}, {kGOCVPSCMYK, kGOCVGray}};
    // The colours are in the engine's units: 0 to 1 for gray, RGB and CMYK, real L, a and b for
    // Lab. Each list ends in white or bare paper, the point where the rendering intents differ in
    // how they treat the white.
    const std::vector<std::vector<double>> grays = {{0}, {0.25}, {0.5}, {1}};
    const std::vector<std::vector<double>> rgbs = {{1, 0, 0}, {0, 0.5, 1}, {0.2, 0.7, 0.3}, {1, 1, 1}};
    const std::vector<std::vector<double>> cmyks = {{1, 0, 0, 0}, {0, 0.6, 0.9, 0.1}, {0.3, 0.3, 0.3, 0.8}, {0, 0, 0, 0}};
    const std::vector<std::vector<double>> labs = {{50, 20, -30}, {90, -10, 60}, {20, 40, 10}, {100, 0, 0}};
    // Gives the family code that selects the test colours, the scale and the tolerance: 2 gray, 3
    // RGB, 4 CMYK, 8 Lab. Both returns must have the same type, or the lambda's return type cannot
    // be deduced.
    auto familyOf = [](const GOColorSpaceResource* space, const char* path) {
        if (std::string(path) == kGOCVLab) return 8;
        GICCProfileReader reader{GPathName(path)};
        (void)space;
        return reader.GetColorSpaceKind();
    };
    // transicc counts gray and RGB from 0 to 255 and inks in percent, while Lab is the same on
    // both sides. Gray 0.25 is thus written as 63.75 and ink 0.6 as 60; results are divided by the
    // target's scale to get back.
    auto scale = [](int32_t family) { return family == 2 || family == 3 ? 255.0 : family == 4 ? 100.0 : 1.0; };
    GCColorManipulation::Instance().SetCMMMode(1, GCColorManipulation::kObjects);
    ovtest::ScratchDir scratch;
    for (const Pair& pair : pairs) {
        GOColorSpaceResource* source = SpaceFor(pair.from);
        GOColorSpaceResource* target = SpaceFor(pair.to);
        const int32_t from = familyOf(source, pair.from);
        const int32_t to = familyOf(target, pair.to);
        const auto& colours = from == 2 ? grays : from == 3 ? rgbs : from == 4 ? cmyks : labs;
        std::ofstream input(scratch.File("in.txt"));
        for (const auto& colour : colours) {
            for (double v : colour) input << v * scale(from) << " ";
            input << "\n";
        }
        // Closed explicitly so that the buffered text is on disk before the tool reads it. The
        // file is written once for a pair and read again for each intent.
        input.close();
        for (int32_t intent = 1; intent <= 4; ++intent) {
            // The engine counts intents as 1 perceptual, 2 saturation, 3 relative and 4 absolute
            // colorimetric; transicc uses the ICC numbers 0, 2, 1 and 3 for these. Entry 0 only
            // fills the place of a code the loop does not use. Swapping the middle two would
            // compare different intents.
            static const int kToolIntent[5] = {0, 0, 2, 1, 3};
            ovtest::ToolStreams streams;
            streams.input = scratch.File("in.txt");
            streams.output = scratch.File("out.txt");
            ASSERT_EQ(ovtest::RunTool({"transicc", "-v0", "-n", "-t" + std::to_string(kToolIntent[intent]),
                                       std::string("-i") + pair.from, std::string("-o") + pair.to},
                                      streams),
                      0);
            // The tool's numbers are read strictly in sequence, one for each component of each
            // colour. The loops below must therefore visit the colours in the order they were
            // written and stop at the first empty result, or later comparisons would be out of
            // step.
            std::istringstream expected(ovtest::ReadFileBytes(scratch.File("out.txt")));
            GOConversionSettings settings;
            settings.strict = true;
            settings.renderingIntent = intent;
            // Taken before the colours are converted, so the difference afterwards counts the
            // transforms built for this pair and intent. Four colours may add one at most; none is
            // accepted too, since the engine may already hold a suitable transform.
            const int64_t builds = GCConverterFactory::GetTransformBuildCount();
            for (const auto& colour : colours) {
                GTable<double> in;
                for (double v : colour) in.Append(v);
                GOConversionResult result = ConvertColor(GOColorSpec(source, new GOColorNValue(in)), target, settings);
                ASSERT_FALSE(result.IsEmpty()) << pair.from << " > " << pair.to;
                const std::vector<double> out = GOCVValues(result.color);
                for (size_t i = 0; i < out.size(); ++i) {
                    double tool = 0;
                    ASSERT_TRUE(expected >> tool);
                    // The same relative error in each case, a thousandth of the component's range:
                    // 0.1 for lightness over 100, 0.255 for a and b over the 255 steps from -128
                    // to 127, and 0.001 for components from 0 to 1.
                    const double tolerance = to == 8 ? (i == 0 ? 0.1 : 0.255) : 0.001;
                    EXPECT_NEAR(out[i], tool / scale(to), tolerance)
                        << pair.from << " > " << pair.to << " intent " << intent << " component " << i;
                }
            }
            EXPECT_LE(GCConverterFactory::GetTransformBuildCount() - builds, 1) << pair.from << " > " << pair.to;
        }
    }
}

TEST_F(GOColorConversionTest, XYZConversionsMatchTransicc) {
    if (!GOCVHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    std::string version;
    if (ovtest::RunToolCapture({"transicc", "-v0", "-n", "-i*sRGB", "-o*sRGB"}, version) < 0)
        GTEST_SKIP() << "transicc is not installed";
    GCColorManipulation::Instance().SetCMMMode(1, GCColorManipulation::kObjects);
    // Without a source profile a colour-managed conversion cannot start.
    double xyz[3] = {};
    GTable<double> white;
    for (int32_t i = 0; i < 3; ++i) white.Append(1);
    EXPECT_EQ(gocolortest::ThrownId([&] { ConvertToXYZ(GOColorSpec(fFactory->GetDeviceRGBSpace(),
                                                                   new GOColorNValue(white)), xyz); }),
              1121012);
    // The source side serves the way to XYZ, the target side the way back through ConvertFromXYZ.
    UseProfile(3, 0, kGOCVSRGB);
    UseProfile(3, 1, kGOCVSRGB);
    const std::vector<std::vector<double>> rgbs = {{1, 1, 1}, {1, 0, 0}, {0.2, 0.7, 0.3}};
    ovtest::ScratchDir scratch;
    {
        // The enclosing block ends the stream's life, which flushes and closes the file before
        // transicc opens it.
        std::ofstream input(scratch.File("in.txt"));
        for (const auto& colour : rgbs) input << colour[0] * 255 << " " << colour[1] * 255 << " " << colour[2] * 255 << "\n";
    }
    ovtest::ToolStreams streams;
    streams.input = scratch.File("in.txt");
    streams.output = scratch.File("out.txt");
    ASSERT_EQ(ovtest::RunTool({"transicc", "-v0", "-n", "-t0", std::string("-i") + kGOCVSRGB, "-o*XYZ"}, streams), 0);
    std::istringstream expected(ovtest::ReadFileBytes(scratch.File("out.txt")));
    std::vector<std::vector<double>> measured;
    for (const auto& colour : rgbs) {
        GTable<double> in;
        for (double v : colour) in.Append(v);
        ASSERT_TRUE(ConvertToXYZ(GOColorSpec(fFactory->GetDeviceRGBSpace(), new GOColorNValue(in)), xyz));
        // Keeps the engine's own XYZ values as input for the way back, where engine and tool then
        // start from the same numbers.
        measured.push_back({xyz[0], xyz[1], xyz[2]});
        for (int32_t i = 0; i < 3; ++i) {
            double tool = 0;
            ASSERT_TRUE(expected >> tool);
            // transicc gives XYZ with white at Y = 100, the engine with white at Y = 1, hence the
            // division.
            EXPECT_NEAR(xyz[i], tool / 100, 0.001) << "component " << i;
        }
    }
    // And back: the XYZ values give the RGB colours again, as transicc has it.
    {
        std::ofstream input(scratch.File("xyz.txt"));
        for (const auto& value : measured) input << value[0] * 100 << " " << value[1] * 100 << " " << value[2] * 100 << "\n";
    }
    streams.input = scratch.File("xyz.txt");
    // This run overwrites out.txt, which does no harm because the earlier results were already
    // read into a string.
    ASSERT_EQ(ovtest::RunTool({"transicc", "-v0", "-n", "-t0", "-i*XYZ", std::string("-o") + kGOCVSRGB}, streams), 0);
    std::istringstream back(ovtest::ReadFileBytes(scratch.File("out.txt")));
    for (const auto& value : measured) {
        const double in[3] = {value[0], value[1], value[2]};
        GOConversionResult result = ConvertFromXYZ(in, fFactory->GetDeviceRGBSpace());
        ASSERT_FALSE(result.IsEmpty());
        const std::vector<double> rgb = GOCVValues(result.color);
        ASSERT_EQ(rgb.size(), 3u);
        for (int32_t i = 0; i < 3; ++i) {
            double tool = 0;
            ASSERT_TRUE(back >> tool);
            // The comparison is with the tool's RGB, not with the colours at the start, so a loss
            // in the round trip that both share does not count. The tolerance is about half of one
            // 8-bit step.
            EXPECT_NEAR(rgb[i], tool / 255, 0.002) << "component " << i;
        }
    }
    // A target without an engine space gives nothing.
    const double none[3] = {0.5, 0.5, 0.5};
    EXPECT_TRUE(ConvertFromXYZ(none, Spot("Spot", {1, 0, 0, 0})).IsEmpty());
}

// An image mask's colour reads the objects stack, the samples' colours the
// images stack; the image's own intent holds where no level sets one.
TEST_F(GOColorConversionTest, ImageSettingsComeFromTheirStackAndTheImage) {
    GCColorManipulation& context = GCColorManipulation::Instance();
    context.SetCMMMode(1, GCColorManipulation::kImages);
    context.SetRenderingIntent(2, GCColorManipulation::kImages);
    // No image is given, so these settings can come only from the images stack, the one written
    // above.
    const GOConversionSettings images = ImageConversionSettings(nullptr);
    EXPECT_EQ(images.category, 3);
    EXPECT_TRUE(images.strict);
    EXPECT_EQ(images.renderingIntent, 2);
    EXPECT_EQ(images.sourceFlag, 1);
    // With -2 the level no longer sets an intent, and there is no image to supply one, so the
    // answer falls back to 3, relative colorimetric.
    context.SetRenderingIntent(-2, GCColorManipulation::kImages);
    EXPECT_EQ(ImageConversionSettings(nullptr).renderingIntent, 3);
    for (const auto& row : std::vector<std::pair<const char*, int32_t>>{
             {"Perceptual", 1}, {"Saturation", 2}, {"RelativeColorimetric", 3}, {"AbsoluteColorimetric", 4}, {"Odd", 3}})
        EXPECT_EQ(RenderingIntentCode(GBuffer(row.first)), row.second) << row.first;
}


// The rendering tools' conversion of colours into a raster's process
// channels goes through these conversions: device, calibrated, Lab and
// ICC-based colours into DeviceCMYK and DeviceRGB rasters under colour
// management, against transicc within 1/255. DeviceGray and the grays of
// DeviceRGB stay device neutrals (no profile is applied to them).
TEST_F(GOColorConversionTest, RenderingConversionsIntoRasterChannelsMatchTransicc) {
    if (!GOCVHaveProfiles()) GTEST_SKIP() << "the Debian ICC profiles are not installed";
    std::string version;
    if (ovtest::RunToolCapture({"transicc", "-v0", "-n", "-i*sRGB", "-o*sRGB"}, version) < 0)
        GTEST_SKIP() << "transicc is not installed";
    // Installed for the test unless a start of the rendering tools did.
    struct Installed {
        // Initialised before the constructor's body runs, so it records the state from before this
        // object installs anything. The destructor removes only what the constructor installed,
        // also when a failed ASSERT leaves the test early.
        bool had = GprInstalledColorServices() != nullptr;
        Installed() {
            if (!had) InstallRenderingColorServices(true);
        }
        ~Installed() {
            if (!had) InstallRenderingColorServices(false);
        }
    } installed;
    GCColorManipulation::Instance().SetCMMMode(1, GCColorManipulation::kObjects);
    UseProfile(3, 0, kGOCVSRGB);
    UseProfile(3, 1, kGOCVSRGB);
    UseProfile(4, 1, kGOCVCMYK);
    UseProfile(2, 0, kGOCVGray);
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GOColorSpaceResource* cmyk = fFactory->GetDeviceCMYKSpace();
    GOColorSpaceResource* gray = fFactory->GetDeviceGraySpace();
    // Gamma 1.8 over the sRGB primaries adapted to D50, whose rows add up
    // to the white point: XYZ = sum of A^1.8 times the matrix rows.
    const double matrix[9] = {0.4360747, 0.2225045, 0.0139322, 0.3850649, 0.7168786,
                              0.0971045, 0.1430804, 0.0606169, 0.7141733};
    GOColorSpaceResource* calRGB =
        Space(Arr({Name("CalRGB"), Dict({{"WhitePoint", Numbers({0.96422, 1, 0.82521})},
                                         {"Gamma", Numbers({1.8, 1.8, 1.8})},
                                         {"Matrix", Numbers({matrix[0], matrix[1], matrix[2], matrix[3], matrix[4],
                                                             matrix[5], matrix[6], matrix[7], matrix[8]})}})},
                  kGAIndirect));
    struct Source {
        const char* what;
        GOColorSpaceResource* space;
        std::string profile;  // transicc's input; empty: the device answer below
        double scale;         // of the values transicc reads
        std::vector<std::vector<double>> colours;
    };
    // The DeviceRGB colours are deliberately not neutral, since equal components would take the
    // device path and not match the tool. The ICC-based sources bring their own profiles, so no
    // CMYK source profile has to be set above.
    const std::vector<Source> sources = {
        {"DeviceRGB", rgb, kGOCVSRGB, 255, {{1, 0, 0}, {0.2, 0.7, 0.3}, {0.9, 0.5, 0.1}}},
        {"ICCBased RGB", SpaceFor(kGOCVSRGB), kGOCVSRGB, 255, {{0, 0.5, 1}, {0.3, 0.3, 0.9}}},
        {"ICCBased CMYK", SpaceFor(kGOCVPSCMYK), kGOCVPSCMYK, 100, {{0, 0.6, 0.9, 0.1}, {0.7, 0.1, 0.2, 0}}},
        {"ICCBased gray", SpaceFor(kGOCVGray), kGOCVGray, 255, {{0.25}, {0.8}}},
        {"Lab", Lab(), "*Lab", 1, {{50, 20, -30}, {90, -10, 60}, {20, 40, 10}}},
        {"CalRGB", calRGB, "*XYZ", 100, {{0.8, 0.2, 0.1}, {0.1, 0.6, 0.9}}},
    };
    struct Target {
        GOColorSpaceResource* space;
        const char* profile;
        double scale;
    };
    const Target targets[] = {{cmyk, kGOCVCMYK, 100}, {rgb, kGOCVSRGB, 255}};
    GprChannelSet channels;
    // Made after the mode was set, and the assertion confirms that it counts as colour managed.
    // The one context serves the whole test, although the RGB profile mode changes between
    // sources.
    const GprSourceObjectContext context = GprSourceObjectContext::ForOtherObjects();
    ASSERT_TRUE(context.IsColorManaged());
    ovtest::ScratchDir scratch;
    for (const Source& source : sources) {
        // A calibrated space describes itself: the RGB source profile of the
        // settings would stand in for it.
        GCColorManipulation::Instance().SetProfileMode(3, 0, source.space == calRGB ? 2 : 1,
                                                       GCColorManipulation::kObjects);
        for (const Target& target : targets) {
            std::ofstream input(scratch.File("in.txt"));
            for (const auto& colour : source.colours) {
                std::vector<double> in = colour;
                // transicc has no CalRGB input, so it gets XYZ worked out by hand, while the
                // engine is given the original components further down. For 0.8, 0.2, 0.1 the
                // powers of 1.8 are about 0.669, 0.055 and 0.016; with the X entries of the matrix
                // they add up to about 0.315, written as 31.5.
                if (source.space == calRGB) {
                    in.assign(3, 0);
                    for (int32_t c = 0; c < 3; ++c)
                        for (int32_t k = 0; k < 3; ++k) in[c] += std::pow(colour[k], 1.8) * matrix[3 * k + c];
                }
                for (double v : in) input << v * source.scale << " ";
                input << "\n";
            }
            input.close();
            ovtest::ToolStreams streams;
            streams.input = scratch.File("in.txt");
            streams.output = scratch.File("out.txt");
            // Here -t1 is relative colorimetric, which maps white to white; the rendering call
            // below takes no intent argument.
            ASSERT_EQ(ovtest::RunTool({"transicc", "-v0", "-n", "-t1", "-i" + source.profile,
                                       std::string("-o") + target.profile},
                                      streams),
                      0);
            std::istringstream expected(ovtest::ReadFileBytes(scratch.File("out.txt")));
            for (const auto& colour : source.colours) {
                GTable<double> in;
                for (double v : colour) in.Append(v);
                const GprChannelValues values =
                    GprConvertColor(GOColorNValue(in), source.space, context, target.space, channels);
                // Asserted before any component is read, because a wrong count would shift the
                // tool's numbers for the colours that follow.
                ASSERT_EQ(values.process.Count(), target.space == cmyk ? 4 : 3) << source.what;
                for (int32_t i = 0; i < values.process.Count(); ++i) {
                    double tool = 0;
                    ASSERT_TRUE(expected >> tool);
                    EXPECT_NEAR(values.process[i], tool / target.scale, 1.0 / 255)
                        << source.what << " into " << target.profile << " component " << i;
                }
            }
        }
    }
    // The last source was CalRGB, which left mode 2 behind. The neutral RGB check below has to run
    // with the RGB source profile in force, or it would not show that neutrals pass it by.
    GCColorManipulation::Instance().SetProfileMode(3, 0, 1, GCColorManipulation::kObjects);
    // Neutrals of device spaces keep the device answer.
    GTable<double> half;
    half.Append(0.5);
    const GprChannelValues grayInCMYK = GprConvertColor(GOColorNValue(half), gray, context, cmyk, channels);
    EXPECT_EQ((std::vector<double>(grayInCMYK.process.Data(), grayInCMYK.process.Data() + 4)),
              (std::vector<double>{0, 0, 0, 0.5}));
    GTable<double> grayRGB;
    for (int32_t i = 0; i < 3; ++i) grayRGB.Append(0.25);
    // Equal components of 0.25 become black alone, 1 - 0.25 = 0.75, with no other ink. A
    // conversion through the CMYK profile would normally mix a gray from several inks.
    const GprChannelValues rgbGray = GprConvertColor(GOColorNValue(grayRGB), rgb, context, cmyk, channels);
    EXPECT_NEAR(rgbGray.process[0], 0, 1e-9);
    EXPECT_NEAR(rgbGray.process[1], 0, 1e-9);
    EXPECT_NEAR(rgbGray.process[2], 0, 1e-9);
    EXPECT_NEAR(rgbGray.process[3], 0.75, 1e-9);
}

// An image painted into an RGB raster with colour management on for
// images and no CMYK profile: making its raster converter fails with the
// CMYK profile's message; without colour management the device formulas
// convert it.
TEST_F(GOColorConversionTest, ManagedImagesWithoutACMYKProfileFailWithItsMessage) {
    // Installed for the test unless a start of the rendering tools did.
    struct Installed {
        bool had = GprInstalledColorServices() != nullptr;
        Installed() {
            if (!had) InstallRenderingColorServices(true);
        }
        ~Installed() {
            if (!had) InstallRenderingColorServices(false);
        }
    } installed;
    // A page of one inline DeviceCMYK image.
    const std::string content = "q 10 0 0 10 0 0 cm BI /W 1 /H 1 /CS /DeviceCMYK /BPC 8 ID \x10\x20\x30\x40 EI Q";
    // The map runs through its keys in ascending order, so the offsets are collected in the order
    // of the object numbers, as the cross-reference table lists them.
    std::map<int, std::string> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 20 20] /Contents 4 0 R >>"},
        {4, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"}};
    std::string bytes = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(bytes.size());
        bytes += std::to_string(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
    }
    // Noted before the table is appended, because startxref must give the position where the table
    // begins.
    const size_t xref = bytes.size();
    bytes += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // A cross-reference entry has to be exactly 20 bytes long: ten digits, a space, five
        // digits, a space, the letter n, a space and the line feed. The buffer leaves room for the
        // terminating zero as well.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        bytes += line;
    }
    bytes += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    ovtest::ScratchDir scratch;
    // The stream is a temporary that ends with this statement, so the file is complete on disk
    // before the document opens it. Binary mode keeps the line ends, and with them the offsets, as
    // computed.
    std::ofstream(scratch.File("image.pdf"), std::ios::binary) << bytes;
    GODocument document(GPathName(GString(scratch.File("image.pdf").c_str(), GUTF8Encoding::Instance())));
    GSharedObject<GOPage> page = document.GetPage(0);
    ASSERT_TRUE(page);
    GOContent* pageContent = page->GetContent();
    ASSERT_TRUE(pageContent);
    GOInlineImage* image = nullptr;
    // A search with an explicit stack, since the image may lie inside nested content such as the q
    // and Q group. Both loops stop at the first image found. The pointers are plain ones reached
    // through the page, which stays held until the test ends.
    std::vector<GOContent*> open = {pageContent};
    while (!open.empty() && !image) {
        GOContent* at = open.back();
        open.pop_back();
        for (int32_t i = 0; i < at->GetCount() && !image; ++i) {
            image = dynamic_cast<GOInlineImage*>(at->GetAt(i));
            if (auto* inner = dynamic_cast<GOContent*>(at->GetAt(i))) open.push_back(inner);
        }
    }
    ASSERT_TRUE(image);
    GOColorSpaceResource* rgb = fFactory->GetDeviceRGBSpace();
    GOColorSpaceResource* cmyk = fFactory->GetDeviceCMYKSpace();
    GprChannelSet channels;
    GCColorManipulation& manipulation = GCColorManipulation::Instance();
    UseProfile(3, 1, kGOCVSRGB);
    {
        const GprSourceObjectContext context(image, 1);
        EXPECT_EQ(context.GetCategory(), GprSourceObjectContext::kImage);
        EXPECT_FALSE(context.IsColorManaged());
        std::shared_ptr<GprColorConverter> converter = GprMakeRasterConverter(cmyk, context, rgb, channels);
        ASSERT_TRUE(converter);
        // Four components of a single pixel, black ink only. The device formula subtracts black
        // from each channel, so red comes out as 1 - 1 = 0.
        const double pixel[4] = {0, 0, 0, 1};
        GTable<double> out;
        ASSERT_TRUE(converter->ConvertPixels(pixel, 1, out));
        ASSERT_EQ(out.Count(), 3);
        EXPECT_NEAR(out[0], 0, 1e-9);
    }
    manipulation.SetCMMMode(1, GCColorManipulation::kImages);
    // Set directly because UseProfile writes to the objects stack, which image contexts do not
    // read. The RGB target gets its profile and CMYK gets none, so that the missing CMYK profile
    // is the one possible complaint.
    manipulation.SetProfile(3, 1, new GICCProfileReader(GPathName(kGOCVSRGB)), GCColorManipulation::kImages);
    manipulation.SetProfileMode(3, 1, 1, GCColorManipulation::kImages);
    const GprSourceObjectContext context(image, 1);
    EXPECT_TRUE(context.IsColorManaged());
    // The error comes while the converter is made, before any pixel is handed over. The single
    // colour below must fail with the same id.
    EXPECT_EQ(gocolortest::ThrownId([&] { GprMakeRasterConverter(cmyk, context, rgb, channels); }), kGCErrNoCMYKProfile);
    GTable<double> ink;
    for (double v : {0.1, 0.2, 0.3, 0.4}) ink.Append(v);
    EXPECT_EQ(gocolortest::ThrownId([&] { GprConvertColor(GOColorNValue(ink), cmyk, context, rgb, channels); }),
              kGCErrNoCMYKProfile);
    // A gray image needs no profile of its own under the device formulas.
    EXPECT_TRUE(GprMakeRasterConverter(fFactory->GetDeviceGraySpace(), context, rgb, channels));
}

}  // namespace

/*
 * Converts grids of colours with the converters and compares the results with what the transicc
 * command-line tool gives for the same profile files. Most profile checks run through one helper:
 * it builds a grid for the source kind, passes it to the converter in single precision and to the
 * tool on the tool's scales, then compares pixel by pixel. The remaining tests need no outside
 * reference: they pin the stride rule, the Lab and HSB formulas, the refused kinds and the
 * one-colour helpers. Default profiles live in singletons shared by all tests, so the last test,
 * which clears them, also checks that they come back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "ColorConverter.h"
#include "GCSettingsContext.h"
#include "ICCProfile.h"
#include "KvelColorTestResources.h"
#include "OvTestSupport.h"

namespace {

using namespace KvelColor;
using kvelcolortest::ProfileFile;
using Pixels = std::vector<std::vector<double>>;

class ColorConverterTest : public ::testing::Test {
protected:
    void SetUp() override { kvelcolortest::Resources(); }
};

// Single precision, like the converter's values: both the hue range of the grid and the hues
// expected by the formula test are derived from it.
const float kPi = 3.1415927f;

// transicc's values for each input line, on its own scales (gray and RGB
// 0 to 255, CMYK 0 to 100, native Lab).
Pixels Transicc(const std::string& input, const std::string& output, int ccIntent, const Pixels& lines,
                size_t outCount) {
    // Holds both text files, so it must outlive the tool's run and the reading of its output.
    ovtest::ScratchDir scratch;
    {
        // The inner block closes the stream before the tool starts; otherwise buffered lines might
        // not be on disk yet and the tool would read a short file.
        std::ofstream in(scratch.File("in.txt"));
        // Seventeen significant digits carry a double through text unchanged. The stream's default
        // of six would add an error of its own to the comparison.
        in.precision(17);
        for (const auto& line : lines) {
            for (double v : line) in << v << ' ';
            in << '\n';
        }
    }
    ovtest::ToolStreams streams;
    streams.input = scratch.File("in.txt");
    streams.output = scratch.File("out.txt");
    // The -n option makes the tool's output terse, so that it can be read back below as plain
    // numbers.
    const int status = ovtest::RunTool(
        {"transicc", "-n", "-t" + std::to_string(ccIntent), "-i" + input, "-o" + output}, streams);
    // An EXPECT, since gtest's ASSERT macros can't be used in a function that returns a value.
    // After a failure the pixels that could be read are still returned, and the callers stop on
    // the count.
    EXPECT_EQ(status, 0);
    std::istringstream out(ovtest::ReadFileBytes(scratch.File("out.txt")));
    Pixels values;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Extraction skips line breaks, so pixels are told apart only by counting. outCount must
        // match the output profile's components, or every later pixel would be shifted.
        std::vector<double> pixel(outCount);
        for (double& v : pixel) out >> v;
        // A pixel cut short by the end of the output is dropped whole, which shows up as a short
        // count below.
        if (!out) break;
        values.push_back(pixel);
    }
    EXPECT_EQ(values.size(), lines.size());
    return values;
}

// A grid of `steps` values from 0 to 1 in each of `n` components.
Pixels Grid(int n, int steps) {
    Pixels out;
    int total = 1;
    // The total is steps to the power n: 9 steps give 9 gray pixels, 729 for three components and
    // 6561 for CMYK.
    for (int i = 0; i < n; ++i) total *= steps;
    for (int index = 0; index < total; ++index) {
        std::vector<double> pixel(static_cast<size_t>(n));
        int rest = index;
        // Reads the index as an n-digit number in base `steps`, with the last component changing
        // fastest. With n = 3 and steps = 5, index 38 has the digits 1, 2, 3 and gives 0.25, 0.5,
        // 0.75.
        for (int i = n - 1; i >= 0; --i) {
            // Needs at least two steps: with one, this would be 0 / 0 and the pixel not a number.
            pixel[static_cast<size_t>(i)] = static_cast<double>(rest % steps) / (steps - 1);
            rest /= steps;
        }
        out.push_back(pixel);
    }
    return out;
}

// The grid of a kind's input: HSB over hue -pi to pi, chroma and
// lightness 0 to 100.
Pixels InputGrid(ColorSpace kind) {
    Pixels grid = Grid(GetComponentCount(kind), 9);
    // Nine steps move the hue by a quarter of pi, so the grid meets both axes, the diagonals
    // between them, and both ends of the circle. Lab stays normalised to 0 to 1, since that is
    // what the profile converters take as input.
    if (kind == Hsb)
        for (auto& p : grid) p = {p[0] * 2 * kPi - kPi, p[1] * 100, p[2] * 100};
    return grid;
}

// An input pixel on transicc's scale.
std::vector<double> ToTransicc(ColorSpace kind, const std::vector<double>& p) {
    switch (kind) {
        case Gray:
        case Rgb: {
            std::vector<double> out(p);
            for (double& v : out) v *= 255;
            return out;
        }
        case Cmyk: {
            std::vector<double> out(p);
            for (double& v : out) v *= 100;
            return out;
        }
        // Undoes the normalisation: 0.5 in each component becomes L 50, a -0.5, b -0.5.
        case Lab: return {100 * p[0], 255 * p[1] - 128, 255 * p[2] - 128};
        // HSB goes to the tool as Lab, with hue as the angle and chroma as the radius: hue pi / 2,
        // chroma 50, lightness 75 becomes about 75, 0, 50.
        default: return {p[2], p[1] * std::cos(p[0]), p[1] * std::sin(p[0])};
    }
}

// Compares one converted pixel with transicc's.
void ExpectAgrees(ColorSpace to, const float* ours, const std::vector<double>& theirs, const std::string& what) {
    // HSB is compared as Lab because hue is circular and means nothing at chroma 0: -pi and pi are
    // the same colour but would differ by a whole turn as numbers.
    if (to == Lab || to == Hsb) {
        float lab[3] = {ours[0], ours[1], ours[2]};
        if (to == Hsb) HsbToLab(ours, lab);
        double squares = 0;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lab[i], theirs[static_cast<size_t>(i)], 0.01) << what << " component " << i;
            squares += (lab[i] - theirs[static_cast<size_t>(i)]) * (lab[i] - theirs[static_cast<size_t>(i)]);
        }
        // Stricter than the component checks: three components each 0.006 off pass those, but
        // their distance is about 0.0104 and fails here.
        EXPECT_LE(std::sqrt(squares), 0.01) << what;
        return;
    }
    // The converter returns these kinds as 0 to 1, so the tool's values are scaled down. The
    // tolerance of 0.0005 equals 0.05 on the CMYK scale and about 0.13 on the scale to 255.
    const double scale = to == Cmyk ? 100 : 255;
    for (size_t i = 0; i < theirs.size(); ++i)
        EXPECT_NEAR(ours[i], theirs[i] / scale, 0.0005) << what << " component " << i;
}

std::string Describe(const std::vector<double>& p) {
    std::ostringstream out;
    for (double v : p) out << v << ' ';
    return out.str();
}

// Converts the grid through the converter and compares it with transicc
// between the two profile files.
void CheckAgainstTransicc(ColorSpace from, ColorSpace to, int32_t intent, int ccIntent, const std::string& input,
                          const std::string& output, const std::string& label) {
    // Adds the label to each failure reported below, as one test runs this function for many
    // pairs.
    SCOPED_TRACE(label);
    std::shared_ptr<ColorConverter> converter = CreateConverter(from, to, intent);
    const Pixels grid = InputGrid(from);
    const int n = GetComponentCount(from);
    const int m = GetComponentCount(to);
    // The buffers below are sized from n and m, so a mismatch must stop here, before Convert runs
    // over them. The ASSERT leaves only this function, and the caller goes on with its next case.
    ASSERT_EQ(converter->GetSourceComponentCount(), n);
    ASSERT_EQ(converter->GetDestinationComponentCount(), m);
    std::vector<float> in;
    Pixels lines;
    for (const auto& p : grid) {
        for (double v : p) in.push_back(static_cast<float>(v));
        // transicc gets the value the converter sees, rounded to single precision.
        std::vector<double> seen;
        // Matters for the hue, a fraction of pi. The other grid values are multiples of an eighth
        // or of 12.5, which single precision holds exactly.
        for (double v : p) seen.push_back(static_cast<float>(v));
        lines.push_back(ToTransicc(from, seen));
    }
    std::vector<float> out(grid.size() * static_cast<size_t>(m));
    // The third argument is the number of source floats per pixel; n means that the pixels are
    // packed with nothing between them.
    converter->Convert(in.data(), out.data(), n, static_cast<int32_t>(grid.size()));
    // For HSB the tool writes through the Lab profile, so three Lab numbers are read for each
    // pixel.
    const Pixels expected = Transicc(input, output, ccIntent, lines, static_cast<size_t>(to == Hsb ? 3 : m));
    // Keeps the loop from reading past `expected` when the tool failed or wrote too little.
    ASSERT_EQ(expected.size(), grid.size());
    for (size_t i = 0; i < grid.size(); ++i)
        ExpectAgrees(to, out.data() + i * static_cast<size_t>(m), expected[i], Describe(grid[i]));
}

// Each row must name the profiles which the converter of that pair uses by default. CMYK is not
// the same file throughout: CMYK to HSB, Lab to CMYK and HSB to CMYK are checked against the
// generic profile, the other pairs against the coated one.
TEST_F(ColorConverterTest, ProfileConvertersAgreeWithTransicc) {
    const std::string gray = ProfileFile("GenGray.icm");
    const std::string rgb = ProfileFile("sRGB_IEC61966-2-1_noBPC.icc");
    const std::string cmyk = ProfileFile("ISOcoated.icc");
    const std::string generic = ProfileFile("GenCMYK.icm");
    const std::string lab = ProfileFile("GenLab.icm");
    struct Case {
        ColorSpace from, to;
        std::string input, output;
        const char* name;
    } const cases[] = {
        {Cmyk, Gray, cmyk, gray, "CmykToGray"},  {Cmyk, Rgb, cmyk, rgb, "CmykToRgb"},
        {Cmyk, Lab, cmyk, lab, "CmykToLab"},     {Cmyk, Hsb, generic, lab, "CmykToHsb"},
        {Gray, Rgb, gray, rgb, "GrayToRgb"},     {Gray, Cmyk, gray, cmyk, "GrayToCmyk"},
        {Gray, Lab, gray, lab, "GrayToLab"},     {Gray, Hsb, gray, lab, "GrayToHsb"},
        {Rgb, Gray, rgb, gray, "RgbToGray"},     {Rgb, Cmyk, rgb, cmyk, "RgbToCmyk"},
        {Rgb, Lab, rgb, lab, "RgbToLab"},        {Rgb, Hsb, rgb, lab, "RgbToHsb"},
        {Lab, Gray, lab, gray, "LabToGray"},     {Lab, Rgb, lab, rgb, "LabToRgb"},
        {Lab, Cmyk, lab, generic, "LabToCmyk"},  {Hsb, Gray, lab, gray, "HsbToGray"},
        {Hsb, Rgb, lab, rgb, "HsbToRgb"},        {Hsb, Cmyk, lab, generic, "HsbToCmyk"},
    };
    // Intent 4 reaches the engine as -1, which acts as relative colorimetric; transicc numbers
    // that 1.
    for (const Case& c : cases) CheckAgainstTransicc(c.from, c.to, 4, 1, c.input, c.output, c.name);
}

TEST_F(ColorConverterTest, IntentsReachTheEngineShiftedByOne) {
    struct Case {
        int32_t intent;
        int32_t engine;
        // The engine's intents 1 perceptual, 2 saturation, 4 absolute, any
        // other relative colorimetric, as transicc numbers them.
        int ccIntent;
    } const cases[] = {{0, 1, 0}, {1, 2, 2}, {2, 3, 1}, {3, 4, 3}, {4, -1, 1}, {-1, -1, 1}, {9, -1, 1}};
    for (const Case& c : cases) {
        // The number is checked as well as the colours, because perceptual and saturation give the
        // same colours with this profile and a mix-up of the two would go unseen.
        EXPECT_EQ(GetEngineIntent(c.intent), c.engine) << c.intent;
        // The generic CMYK profile's tables differ by intent (its saturation
        // table is its perceptual one).
        CheckAgainstTransicc(Lab, Cmyk, c.intent, c.ccIntent, ProfileFile("GenLab.icm"), ProfileFile("GenCMYK.icm"),
                             "intent " + std::to_string(c.intent));
    }
}

TEST_F(ColorConverterTest, ConvertersBetweenTwoProfiles) {
    // Read from the system's profile folder, not from the test resources, so it has to be
    // installed where the test runs.
    ICCProfile adobe(KvelSys::FileSpec(std::string("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc")));
    ICCProfile cmyk(KvelSys::FileSpec(ProfileFile("ISOcoated.icc")));
    std::shared_ptr<ColorConverter> converter = CreateConverter(adobe, cmyk, 0);
    ASSERT_EQ(converter->GetSourceComponentCount(), 3);
    ASSERT_EQ(converter->GetDestinationComponentCount(), 4);
    // Quarters are exact in single precision, so here the tool can be given the grid values
    // without rounding them first.
    const Pixels grid = Grid(3, 5);
    std::vector<float> in;
    Pixels lines;
    for (const auto& p : grid) {
        for (double v : p) in.push_back(static_cast<float>(v));
        lines.push_back(ToTransicc(Rgb, p));
    }
    std::vector<float> out(grid.size() * 4);
    converter->Convert(in.data(), out.data(), 3, static_cast<int32_t>(grid.size()));
    const Pixels expected =
        Transicc("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc", ProfileFile("ISOcoated.icc"), 0, lines, 4);
    ASSERT_EQ(expected.size(), grid.size());
    for (size_t i = 0; i < grid.size(); ++i) ExpectAgrees(Cmyk, out.data() + i * 4, expected[i], Describe(grid[i]));
    ICCProfile xyz(KvelSys::FileSpec(ProfileFile("GenXYZ.icm")));
    // The refusal comes from the factory itself, before a pixel is converted.
    EXPECT_THROW(CreateConverter(xyz, cmyk, 0), std::logic_error);
}

TEST_F(ColorConverterTest, StrideCopiesTheTrailingValues) {
    std::shared_ptr<ColorConverter> converter = CreateConverter(Cmyk, Rgb, 4);
    // Two pixels of four inks plus one extra value. The stride of 5 counts source floats, so an
    // output pixel takes 3 + (5 - 4) = 4 floats, and the extras land in out[3] and out[7].
    const float in[10] = {0, 0, 0, 0, 0.25f, 1, 0, 0, 0, 0.75f};
    // -1 lies outside 0 to 1, so a slot that Convert left alone would fail the checks.
    float out[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    converter->Convert(in, out, 5, 2);
    float plain[6];
    const float packed[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    // The same colours without extras. The results are compared exactly, because the stride must
    // not change the colour.
    converter->Convert(packed, plain, 4, 2);
    EXPECT_EQ(out[0], plain[0]);
    EXPECT_EQ(out[1], plain[1]);
    EXPECT_EQ(out[2], plain[2]);
    EXPECT_EQ(out[3], 0.25f);
    EXPECT_EQ(out[4], plain[3]);
    EXPECT_EQ(out[5], plain[4]);
    EXPECT_EQ(out[6], plain[5]);
    EXPECT_EQ(out[7], 0.75f);
    // The formula converters keep the rule.
    const float lab[4] = {50, 0, 0, 0.5f};
    float hsb[4];
    CreateConverter(Lab, Hsb, 0)->Convert(lab, hsb, 4, 1);
    EXPECT_EQ(hsb[3], 0.5f);
}

TEST_F(ColorConverterTest, LabAndHsbFormulas) {
    // Hue is atan(b / a) moved into the right quadrant, chroma the length of (a, b), and
    // brightness L. For a = -3, b = -4 that is 0.927 - pi = -2.214 and chroma 5. A neutral colour,
    // with no angle of its own, gets hue pi / 2.
    struct Case {
        float lab[3];
        float hsb[3];
    } const cases[] = {{{50, 0, 0}, {kPi / 2, 0, 50}},
                       {{50, -10, 0}, {kPi, 10, 50}},
                       {{50, 0, -5}, {-kPi / 2, 5, 50}},
                       {{50, -3, -4}, {std::atan(4.0f / 3.0f) - kPi, 5, 50}},
                       {{50, -3, 4}, {std::atan(-4.0f / 3.0f) + kPi, 5, 50}},
                       {{70, 3, 4}, {std::atan(4.0f / 3.0f), 5, 70}},
                       {{20, 8, 0}, {0, 8, 20}}};
    std::shared_ptr<ColorConverter> toHsb = CreateConverter(Lab, Hsb, 0);
    ASSERT_TRUE(dynamic_cast<LabToHsbConverter*>(toHsb.get()));
    for (const Case& c : cases) {
        float out[3];
        toHsb->Convert(c.lab, out, 3, 1);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(out[i], c.hsb[i]) << c.lab[1] << " " << c.lab[2];
    }
    std::shared_ptr<ColorConverter> toLab = CreateConverter(Hsb, Lab, 0);
    ASSERT_TRUE(dynamic_cast<HsbToLabConverter*>(toLab.get()));
    // At hue 0 the cosine is 1 and the sine 0, so the results can be compared exactly.
    const float hsb[3] = {0, 20, 60};
    float lab[3];
    toLab->Convert(hsb, lab, 3, 1);
    EXPECT_EQ(lab[0], 60);
    EXPECT_EQ(lab[1], 20);
    EXPECT_EQ(lab[2], 0);
}

TEST_F(ColorConverterTest, KindsOutsideTheTablesAreRefused) {
    EXPECT_EQ(GetComponentCount(Inks), 78);
    EXPECT_EQ(GetComponentCount(Lab), 3);
    for (int kind : {-1, 6}) {
        // The line after the call is reached only when nothing was thrown. The text is compared
        // too, since several different refusals share the type std::logic_error.
        try {
            GetComponentCount(static_cast<ColorSpace>(kind));
            ADD_FAILURE() << kind;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Unknown color space");
        }
    }
    for (ColorSpace kind : {Hsb, Inks, None}) {
        try {
            GetEngineColorSpace(kind);
            ADD_FAILURE() << kind;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Invalid color space");
        }
    }
    // Both calls must return the same object, not a new one each time.
    EXPECT_EQ(&GetEngineColorSpace(Lab), &GetEngineColorSpace(Lab));
    struct Pair {
        ColorSpace from, to;
    } const refused[] = {{Cmyk, Cmyk}, {Hsb, Inks}, {Inks, Rgb}, {None, Gray}, {Gray, None}, {Lab, Lab}};
    // A kind paired with itself is refused as well, so callers have to skip the conversion
    // themselves when both kinds are equal.
    for (const Pair& p : refused) {
        try {
            CreateConverter(p.from, p.to, 0);
            ADD_FAILURE() << p.from << " " << p.to;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Unimplemented color space.");
        }
    }
    std::shared_ptr<ColorConverter> converter = CreateCmykConverter(Rgb, 0);
    ASSERT_TRUE(dynamic_cast<CmykToRgbConverter*>(converter.get()));
    ASSERT_TRUE(dynamic_cast<CmykConverter*>(converter.get()));
    EXPECT_EQ(converter->GetSourceRanges()[3], ColorConverter::Range(0.0f, 1.0f));
    const auto labRanges = CreateConverter(Rgb, Lab, 0)->GetDestinationRanges();
    EXPECT_EQ(labRanges[0], ColorConverter::Range(0.0f, 100.0f));
    // Narrower than the -128 to 127 that the normalised input can reach.
    EXPECT_EQ(labRanges[1], ColorConverter::Range(-100.0f, 100.0f));
}

TEST_F(ColorConverterTest, OneColorHelpers) {
    const std::vector<float> fromRgb = RgbToCmyk(1, 0, 0);
    float direct[4];
    const float red[3] = {1, 0, 0};
    // Pins the helper to the result of intent 4, compared exactly.
    RgbToCmykConverter(4).Convert(red, direct, 3, 1);
    ASSERT_EQ(fromRgb.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(fromRgb[static_cast<size_t>(i)], direct[i]);
    // White in normalised Lab carries no ink.
    const std::vector<float> fromLab = LabToCmyk(1, 128.0f / 255, 128.0f / 255);
    // 128 / 255 is the neutral point: 255 * (128 / 255) - 128 = 0 for both a and b.
    for (float v : fromLab) EXPECT_NEAR(v, 0, 0.01);
}

TEST_F(ColorConverterTest, AMissingDefaultProfileFailsTheConstructionByName) {
    // Makes sure the singleton exists before the slots are cleared and the resources go away.
    DefaultProfiles::Instance();
    GCSettingsContext& settings = GCSettingsContext::Instance();
    // Empties every source slot, so that a profile set earlier can't hide the missing one.
    for (int32_t slot = 0; slot < GCSettingsContext::kSlotCount; ++slot)
        settings.SetProfile(2, GCSettingsContext::kSource, slot, nullptr, GPathName());
    {
        // In force until the closing brace; the checks inside depend on it.
        kvelcolortest::WithoutResources none;
        EXPECT_FALSE(DefaultProfiles::Instance().GetGrayProfile(kSourceSide));
        for (ColorSpace to : {Rgb, Cmyk, Lab, Hsb}) {
            try {
                CreateConverter(Gray, to, 0);
                ADD_FAILURE() << to;
            } catch (const std::logic_error& error) {
                // The message names both the kind and the side that has no profile, whatever the
                // destination.
                EXPECT_STREQ(error.what(), "<KvelColor::ColorConverter> no default Gray source profile");
            }
        }
        // Other kinds still convert.
        EXPECT_TRUE(CreateConverter(Rgb, Cmyk, 0));
    }
    // With the folder back the shipped profile is installed again.
    EXPECT_TRUE(DefaultProfiles::Instance().GetGrayProfile(kSourceSide));
    EXPECT_TRUE(CreateConverter(Gray, Rgb, 0));
}

}  // namespace

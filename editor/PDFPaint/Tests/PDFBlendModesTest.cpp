// The blend modes against a model of the standard's blend formulas applied
// to complemented values (pdf_blend_model.py, run on python3-numpy), and
// the edge cases of the modes one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "OvTestSupport.h"
#include "PDFBlendModes.h"

namespace {

struct Mode {
    const char* name;
    std::shared_ptr<PDFBlendMode> mode;
};

// In the model's order: the separable modes first.
std::vector<Mode> Modes() {
    return {{"Normal", std::make_shared<PDFBlendNormalSub>()},
            {"Darken", std::make_shared<PDFBlendDarkenSub>()},
            {"Lighten", std::make_shared<PDFBlendLightenSub>()},
            {"Multiply", std::make_shared<PDFBlendMultiplySub>()},
            {"Screen", std::make_shared<PDFBlendScreenSub>()},
            {"Overlay", std::make_shared<PDFBlendOverlaySub>()},
            {"ColorDodge", std::make_shared<PDFBlendColorDodgeSub>()},
            {"ColorBurn", std::make_shared<PDFBlendColorBurnSub>()},
            {"HardLight", std::make_shared<PDFBlendHardLightSub>()},
            {"SoftLight", std::make_shared<PDFBlendSoftLightSub>()},
            {"Difference", std::make_shared<PDFBlendDifferenceSub>()},
            {"Exclusion", std::make_shared<PDFBlendExclusionSub>()},
            {"Hue", std::make_shared<PDFBlendHueSub>()},
            {"Saturation", std::make_shared<PDFBlendSaturationSub>()},
            {"Color", std::make_shared<PDFBlendColorSub>()},
            {"Luminosity", std::make_shared<PDFBlendLuminositySub>()}};
}
constexpr int kSeparableCount = 12;

// Debian's interpreter, which python3-numpy serves.
const char* const kPython = "/usr/bin/python3";

std::string Model() { return ovtest::SourceFile("editor/PDFPaint/Tests/pdf_blend_model.py"); }

bool HaveModel() {
    return ovtest::RunTool({kPython, "-c", "import numpy"}) == 0;
}

std::string Dbl(double v) {
    std::ostringstream out;
    out.precision(17);
    out << v;
    return out.str();
}

constexpr int kInks = 5;

struct Case {
    int mode;
    double share, alpha;
    double source[kInks], backdrop[kInks];
};

}  // namespace

TEST(PDFBlendModesTest, DoubleFormAgreesWithTheStandardsFormulas) {
    if (!HaveModel()) GTEST_SKIP() << "python3-numpy is not installed";
    const std::vector<Mode> modes = Modes();
    std::mt19937 random(20270101);
    std::uniform_real_distribution<double> unit(0, 1);
    // Values on the branch points of the formulas, and anywhere between.
    const double special[] = {0, 1, 0.5, 0.25, 0.75};
    auto value = [&]() {
        const double pick = unit(random);
        if (pick < 0.2) return special[random() % 5];
        return unit(random);
    };
    std::vector<Case> cases;
    const double pairs[][2] = {{1, 1}, {1, 0.4}, {0, 0.7}, {0.5, 1}};
    for (int m = 0; m < static_cast<int>(modes.size()); ++m) {
        for (int n = 0; n < 400; ++n) {
            Case c{m, 0, 0, {}, {}};
            if (n < 4) {
                c.share = pairs[n][0];
                c.alpha = pairs[n][1];
            } else {
                c.share = value();
                c.alpha = value();
            }
            for (int i = 0; i < kInks; ++i) {
                // Now and then an ink the source does not paint.
                c.source[i] = unit(random) < 0.1 ? -1 : value();
                c.backdrop[i] = value();
            }
            cases.push_back(c);
        }
    }
    ovtest::ScratchDir scratch;
    {
        std::ofstream in(scratch.File("cases.txt"));
        for (const Case& c : cases) {
            in << modes[c.mode].name << ' ' << Dbl(c.share) << ' ' << Dbl(c.alpha);
            for (double v : c.source) in << ' ' << Dbl(v);
            for (double v : c.backdrop) in << ' ' << Dbl(v);
            in << '\n';
        }
    }
    ASSERT_EQ(ovtest::RunTool({kPython, Model(), "double", scratch.File("cases.txt"), scratch.File("model.txt")}),
              0);
    std::ifstream model(scratch.File("model.txt"));
    for (const Case& c : cases) {
        double expected[kInks], result[kInks];
        for (double& v : expected) ASSERT_TRUE(model >> v);
        modes[c.mode].mode->Blend(kInks, c.source, c.backdrop, result, c.share, c.alpha);
        for (int i = 0; i < kInks; ++i)
            ASSERT_NEAR(result[i], expected[i], 1e-9)
                << modes[c.mode].name << " ink " << i << " share " << c.share << " alpha " << c.alpha << " source "
                << c.source[i] << " backdrop " << c.backdrop[i];
    }
}

// Where the 8-bit form divides by 128 for the formulas' 2/255: Exclusion,
// and Overlay's shift by 7. It falls short by 1/32640 of the product it
// divides, up to 2 levels (Exclusion of 255 over 255 on the short path is
// 253).
double ShortfallOfEighth(const std::string& mode, int s, int b, bool shortPath) {
    if (mode == "Exclusion") return s * (shortPath ? b : 255 - b) / 32640.0;
    if (mode == "Overlay") return (b >= 128 ? (255 - b) * (255 - s) : s * b) / 32640.0;
    return 0;
}

// Every source level over every backdrop level. On the short path the
// result is the blend value itself: within a level of the formulas, but for
// the division by 128 above. Off it the result is truncated once more, after
// the blend value (itself within a level) is weighted by share × backdrop
// alpha.
TEST(PDFBlendModesTest, EightBitFormIsWithinALevelOverTheWholeGrid) {
    if (!HaveModel()) GTEST_SKIP() << "python3-numpy is not installed";
    const std::vector<Mode> modes = Modes();
    ovtest::ScratchDir scratch;
    const double pairs[][2] = {{1, 1}, {1, 0.5}, {0.6, 1}, {0.35, 0.8}};
    for (const auto& pair : pairs) {
        const std::string out = scratch.File("grid.bin");
        ASSERT_EQ(ovtest::RunTool({kPython, Model(), "grid8", out, Dbl(pair[0]), Dbl(pair[1])}), 0);
        std::ifstream in(out, std::ios::binary);
        std::vector<double> grid(kSeparableCount * 256 * 256);
        in.read(reinterpret_cast<char*>(grid.data()), static_cast<std::streamsize>(grid.size() * sizeof(double)));
        ASSERT_TRUE(in.good());
        const bool shortPath = pair[0] == 1 && pair[1] == 1;
        for (int m = 0; m < kSeparableCount; ++m) {
            int worst = 0;
            for (int s = 0; s < 256; ++s) {
                for (int b = 0; b < 256; ++b) {
                    int16_t source[4] = {int16_t(s), 0, 0, 0}, backdrop[4] = {int16_t(b), 0, 0, 0}, result[4];
                    modes[m].mode->Blend8(4, source, backdrop, result, pair[0], pair[1]);
                    const double expected = grid[(m * 256 + s) * 256 + b];
                    const double shortfall = ShortfallOfEighth(modes[m].name, s, b, shortPath);
                    const double allowed =
                        shortPath ? 1 + shortfall : 1 + pair[0] * pair[1] * (1 + shortfall);
                    const double error = std::fabs(result[0] - expected);
                    if (error > allowed + 1e-9) {
                        ++worst;
                        if (worst <= 5)
                            ADD_FAILURE() << modes[m].name << " share " << pair[0] << " alpha " << pair[1]
                                          << " s " << s << " b " << b << ": " << result[0] << " against "
                                          << expected;
                    }
                }
            }
            EXPECT_EQ(worst, 0) << modes[m].name << " share " << pair[0] << " alpha " << pair[1];
        }
    }
}

// The non-separable modes in 8 bits, over seeded colours, against the
// double form (which follows the standard's formulas, above). Integer
// luminosity loses up to a level, and ClipColor can scale that loss up
// several times when it pulls a colour back into range: a few levels at
// worst, under a level on average.
TEST(PDFBlendModesTest, EightBitNonSeparableModesFollowTheDoubleForm) {
    const std::vector<Mode> modes = Modes();
    std::mt19937 random(7);
    for (int m = kSeparableCount; m < static_cast<int>(modes.size()); ++m) {
        double worst = 0, total = 0;
        int samples = 0;
        for (int n = 0; n < 4000; ++n) {
            const double pairs[][2] = {{1, 1}, {0.5, 0.75}};
            const double share = pairs[n % 2][0], alpha = pairs[n % 2][1];
            int16_t source8[kInks], backdrop8[kInks], result8[kInks];
            double source[kInks], backdrop[kInks], result[kInks];
            for (int i = 0; i < kInks; ++i) {
                source8[i] = static_cast<int16_t>(random() % 256);
                backdrop8[i] = static_cast<int16_t>(random() % 256);
                source[i] = source8[i] / 255.0;
                backdrop[i] = backdrop8[i] / 255.0;
            }
            modes[m].mode->Blend8(kInks, source8, backdrop8, result8, share, alpha);
            modes[m].mode->Blend(kInks, source, backdrop, result, share, alpha);
            for (int i = 0; i < kInks; ++i) {
                const double error = std::fabs(result8[i] - 255 * result[i]);
                worst = std::max(worst, error);
                total += error;
                ++samples;
                // Black and the spot ink do not go through the colour steps.
                if (i >= 3) EXPECT_LE(error, 1) << modes[m].name << " ink " << i;
            }
        }
        EXPECT_LE(worst, 10) << modes[m].name;
        EXPECT_LE(total / samples, 1) << modes[m].name;
    }
}

TEST(PDFBlendModesTest, EdgeCases) {
    const std::vector<Mode> modes = Modes();
    auto byName = [&](const std::string& name) -> PDFBlendMode& {
        for (const Mode& m : modes)
            if (name == m.name) return *m.mode;
        throw std::logic_error(name);
    };
    struct Row {
        const char* mode;
        double share, alpha;
        std::vector<double> source, backdrop, expected;
    };
    const Row rows[] = {
        // Normal with share 1: the source, whatever the backdrop alpha; a
        // not-painted ink takes backdrop alpha × backdrop.
        {"Normal", 1, 0.5, {0.3, -1}, {0.9, 0.8}, {0.3, 0.4}},
        {"Normal", 1, 1, {-1}, {0.8}, {0.8}},
        // Share 0: the backdrop.
        {"Multiply", 0, 0.6, {0.3}, {0.7}, {0.7}},
        {"ColorBurn", 0, 1, {1}, {0.2}, {0.2}},
        {"Hue", 0, 1, {0.1, 0.5, 0.9, 0.2, 0.4}, {0.6, 0.2, 0.3, 0.8, 0.1}, {0.6, 0.2, 0.3, 0.8, 0.1}},
        {"Difference", 0, 1, {0.1, 0.5, 0.9, 0.2, 0.4}, {0.6, 0.2, 0.3, 0.8, 0.1}, {0.6, 0.2, 0.3, 0.8, 0.1}},
        // ColorBurn with a full-ink source: no ink over no ink, full ink
        // over any ink; ColorDodge with a no-ink source the other way.
        {"ColorBurn", 1, 1, {1, 1}, {0, 0.01}, {0, 1}},
        {"ColorDodge", 1, 1, {0, 0}, {1, 0.99}, {1, 0}},
        // Difference of nothing over nothing is full ink; the spot ink is
        // mixed as Normal.
        {"Difference", 1, 1, {0, 0, 0, 0, 0.3}, {0, 0, 0, 0, 0.9}, {1, 1, 1, 1, 0.3}},
        {"Exclusion", 0.5, 1, {0, 0, 0, 0, 0.3}, {0, 0, 0, 0, 0.9}, {0.5, 0.5, 0.5, 0.5, 0.6}},
        // Black: Luminosity keeps the source's, Hue, Saturation and Color
        // the backdrop's; spot inks as Normal.
        {"Luminosity", 1, 1, {0.2, 0.2, 0.2, 0.7, 0.3}, {0.2, 0.2, 0.2, 0.1, 0.9}, {0.2, 0.2, 0.2, 0.7, 0.3}},
        {"Hue", 1, 1, {0.2, 0.2, 0.2, 0.7, 0.3}, {0.2, 0.2, 0.2, 0.1, 0.9}, {0.2, 0.2, 0.2, 0.1, 0.3}},
        {"Saturation", 1, 1, {0.2, 0.2, 0.2, 0.7, 0.3}, {0.2, 0.2, 0.2, 0.1, 0.9}, {0.2, 0.2, 0.2, 0.1, 0.3}},
        {"Color", 1, 1, {0.2, 0.2, 0.2, 0.7, 0.3}, {0.2, 0.2, 0.2, 0.1, 0.9}, {0.2, 0.2, 0.2, 0.1, 0.3}},
        // Fewer than four inks under a mode that needs the process inks:
        // mixed as Normal, nothing read or written past the count.
        {"Hue", 0.5, 1, {0.2, 0.4}, {0.6, 0.8}, {0.4, 0.6}},
        {"Difference", 1, 1, {0.2}, {0.6}, {0.2}},
    };
    for (const Row& row : rows) {
        const int count = static_cast<int>(row.source.size());
        std::vector<double> result(count + 1, 42);
        byName(row.mode).Blend(count, row.source.data(), row.backdrop.data(), result.data(), row.share, row.alpha);
        for (int i = 0; i < count; ++i) EXPECT_NEAR(result[i], row.expected[i], 1e-12) << row.mode << " ink " << i;
        EXPECT_EQ(result[count], 42) << row.mode;
    }

    // 8 bits: Exclusion of 255 over 255 on the short path is 253.
    const int16_t full[4] = {255, 255, 255, 255};
    int16_t out[4];
    byName("Exclusion").Blend8(4, full, full, out, 1, 1);
    EXPECT_EQ(out[0], 253);
    const int16_t none[4] = {0, 0, 0, 0};
    byName("Difference").Blend8(4, none, none, out, 1, 1);
    EXPECT_EQ(out[0], 255);
    const int16_t notPainted[1] = {-1}, backdrop[1] = {201};
    byName("Normal").Blend8(1, notPainted, backdrop, out, 1, 0.5);
    EXPECT_EQ(out[0], 100);

    // The queries.
    for (const Mode& m : modes) {
        const std::string name = m.name;
        EXPECT_EQ(m.mode->IsWhitePreserving(), name != "Difference" && name != "Exclusion") << name;
        EXPECT_EQ(m.mode->IsSeparable(),
                  name != "Hue" && name != "Saturation" && name != "Color" && name != "Luminosity")
            << name;
    }
}

TEST(PDFBlendModesTest, CompensateRemovesTheBackdrop) {
    PDFBlendCompensate compensate;
    EXPECT_TRUE(compensate.IsWhitePreserving());
    EXPECT_TRUE(compensate.IsSeparable());
    struct Row {
        double share, alpha, source, backdrop, expected;
    };
    const Row rows[] = {
        {0.5, 1, 0.6, 0.4, 0.8},   // 2 × source − backdrop
        {0.5, 1, 0.9, 0.2, 1},     // clamped above
        {0.5, 1, 0.1, 0.6, 0},     // clamped below
        {0, 1, 0.3, 0.9, 0.3},     // the source
        {1, 0.7, 0.3, 0.9, 0.3},   // the source
        {0.25, 0.5, -0.5, 0, 0},   // no not-painted replacement: used as it is, clamped
        {0.25, 0.5, 0.5, 0.2, 0.95},
    };
    for (const Row& row : rows) {
        double result = -7;
        compensate.Blend(1, &row.source, &row.backdrop, &result, row.share, row.alpha);
        EXPECT_NEAR(result, row.expected, 1e-12) << row.share << " " << row.source << " " << row.backdrop;
    }
    struct Row8 {
        double share, alpha;
        int16_t source, backdrop, expected;
    };
    const Row8 rows8[] = {{0.5, 1, 150, 100, 200}, {0.5, 1, 230, 50, 255}, {0.5, 1, 20, 150, 0}, {0, 1, 7, 9, 7}};
    for (const Row8& row : rows8) {
        int16_t result = -7;
        compensate.Blend8(1, &row.source, &row.backdrop, &result, row.share, row.alpha);
        EXPECT_EQ(result, row.expected) << row.source << " " << row.backdrop;
    }
}

// The compositing kernels against an independent model of the PDF
// transparency model (compositing_model.py, numpy): 16 blend modes × gray,
// RGB and CMYK × the four compositing operations × overprint off, mode 0
// and mode 1, on random pixels with two spot channels. The model computes
// the standard's results and, where the system keeps a rule of its own,
// that rule's; the test prints those cases and how many pixels they change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GprBlendKernels.h"
#include "OvTestSupport.h"

namespace {

// Reaches the script as its argument and also sizes the block of doubles read back for each case,
// so both sides work on the same number of pixels.
constexpr int32_t kModelPixels = 10000;
// The script is not told this number. The slot layout in ModelPixel has room for exactly two
// spots: a third would draw from the slot of the shape.
constexpr int32_t kModelSpots = 2;
constexpr double kModelSpecials[] = {0.0, 0.5, 1.0, 0.25};

// The SplitMix64 step used as a stateless hash: the same input gives the same bits, in whatever
// order the pixels are visited. The unsigned products wrap modulo 2^64, as the mixing needs.
uint64_t ModelSplitMix64(uint64_t x) {
    uint64_t z = x + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Packs case, pixel and slot into one key: the slot has the low 6 bits, the pixel starts at bit 6
// and the case at bit 40. Slots must stay below 64 or neighbouring pixels would share draws; the
// test uses 0 to 24.
uint64_t ModelRaw(int32_t c, int32_t pixel, int32_t slot) {
    return ModelSplitMix64((static_cast<uint64_t>(c) << 40) + (static_cast<uint64_t>(pixel) << 6) +
                           static_cast<uint64_t>(slot));
}

// One hash in eight (low three bits zero) picks an exact special value with the next two bits, so
// edge cases such as 0 and 1 come up often. Otherwise the top 53 bits are scaled by 2^-53, which
// gives a double from 0 up to but not including 1.
double ModelDraw(int32_t c, int32_t pixel, int32_t slot) {
    const uint64_t z = ModelRaw(c, pixel, slot);
    if ((z & 7) == 0) return kModelSpecials[(z >> 3) & 3];
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

// Each pixel takes eight slots from base: four for process colour (gray uses one of them), two for
// spots, then shape and opacity. Alpha is the shape times the opacity draw, so it never exceeds
// the shape.
void ModelPixel(int32_t c, int32_t pixel, int32_t base, int32_t n, GprPixel& p) {
    p.process.Resize(n);
    p.spots.Resize(kModelSpots);
    for (int32_t k = 0; k < n; ++k) p.process[k] = ModelDraw(c, pixel, base + k);
    for (int32_t k = 0; k < kModelSpots; ++k) p.spots[k] = ModelDraw(c, pixel, base + 4 + k);
    p.shape = ModelDraw(c, pixel, base + 6);
    p.alpha = p.shape * ModelDraw(c, pixel, base + 7);
}

struct ModelCase {
    int32_t index = 0;
    std::string space, operation, rules;
    int32_t overprint = 0, mode = 0, differs = 0;
};

std::string ModelPython() { return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

TEST(GprCompositingModelTest, KernelsAgreeWithTheTransparencyModel) {
    const std::string script = ovtest::SourceFile("engine/RenderingLayer/Tests/Rasters/compositing_model.py");
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    const std::string command = ModelPython() + " '" + script + "' " + std::to_string(kModelPixels);
    // The one stream carries text and then binary: the case lines, a DATA line, and the raw
    // doubles. Both parts are read through the same FILE, so bytes buffered by fgets are still
    // there for fread.
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<ModelCase> cases;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        if (std::strcmp(line, "DATA\n") == 0) break;
        std::istringstream in(line);
        std::string word;
        ModelCase c;
        in >> word >> c.index >> c.space >> c.operation >> c.overprint >> c.mode >> c.differs >> c.rules;
        if (word == "case") cases.push_back(c);
    }
    if (cases.empty()) {
        pclose(pipe);
        GTEST_SKIP() << "the model did not run (numpy missing?)";
    }
    // Three colour spaces, four operations, three overprint settings and 16 blend modes: 576
    // cases.
    ASSERT_EQ(cases.size(), 3u * 4u * 3u * 16u);

    struct Difference {
        int32_t cases = 0;
        int64_t pixels = 0;
        std::set<int32_t> modes;
    };
    std::map<std::string, Difference> differences;
    int32_t failedCases = 0;
    GprPixel b, s, i, r;
    std::vector<double> expected;
    for (const ModelCase& c : cases) {
        const int32_t n = c.space == "gray" ? 1 : c.space == "rgb" ? 3 : 4;
        const int32_t model = c.space == "gray" ? kGprGrayModel : c.space == "rgb" ? kGprRGBModel : kGprCMYKModel;
        // Doubles per pixel in the model's output: process, spots, shape, alpha. A CMYK pixel has
        // 4 + 2 + 2 = 8, a gray one 5.
        const int32_t width = n + kModelSpots + 2;
        expected.resize(static_cast<size_t>(width) * kModelPixels);
        // The blocks carry no label of their own, so they must be read whole and in the order of
        // the case lines.
        ASSERT_EQ(std::fread(expected.data(), sizeof(double), expected.size(), pipe), expected.size()) << c.index;
        GprOverprintInfo overprint;
        overprint.mode = c.overprint;
        // The literals only give the two flag lists their lengths. The pixel loop rewrites the
        // entries in place, after Select has been given the address of this object.
        overprint.processPainted.AppendRange(reinterpret_cast<const uint8_t*>("\0\0\0\0"), n);
        overprint.spotPainted.AppendRange(reinterpret_cast<const uint8_t*>("\0\0"), kModelSpots);
        GprBlendKernels kernels;
        kernels.Select(c.mode, &overprint, model, n);
        double worst = 0;
        int32_t wrong = 0;
        for (int32_t p = 0; p < kModelPixels; ++p) {
            ModelPixel(c.index, p, 0, n, b);
            ModelPixel(c.index, p, 8, n, s);
            ModelPixel(c.index, p, 16, n, i);
            // Slot 24 lies past the three pixels at bases 0, 8 and 16. Its bits 8 to 11 say which
            // process channels are painted, bits 12 and 13 which spots.
            const uint64_t z = ModelRaw(c.index, p, 24);
            for (int32_t k = 0; k < n; ++k) overprint.processPainted[k] = (z >> (8 + k)) & 1;
            for (int32_t k = 0; k < kModelSpots; ++k) overprint.spotPainted[k] = (z >> (12 + k)) & 1;
            if (c.operation == "isolated") {
                kernels.CompositeIsolated(b, s, r);
            } else if (c.operation == "nonisolated") {
                kernels.CompositeNonIsolated(i.alpha, b, s, r);
            } else if (c.operation == "knockout") {
                kernels.CompositeKnockoutIsolated(b, s, r);
            } else {
                kernels.CompositeKnockoutNonIsolated(i, b, s, r);
            }
            const double* e = expected.data() + static_cast<size_t>(width) * p;
            // The largest deviation over all planes decides, so a pixel counts as off once however
            // many of its values miss.
            double error = 0;
            for (int32_t k = 0; k < n; ++k) error = std::fmax(error, std::fabs(r.process[k] - e[k]));
            for (int32_t k = 0; k < kModelSpots; ++k) error = std::fmax(error, std::fabs(r.spots[k] - e[n + k]));
            error = std::fmax(error, std::fabs(r.shape - e[n + kModelSpots]));
            error = std::fmax(error, std::fabs(r.alpha - e[n + kModelSpots + 1]));
            if (!(error <= 1e-12)) ++wrong;
            worst = std::fmax(worst, error);
        }
        if (wrong > 0) {
            ++failedCases;
            // One message per case instead of one per pixel, and not fatal: the loop goes on to
            // the next block.
            ADD_FAILURE() << "case " << c.index << " " << c.space << " " << c.operation << " overprint " << c.overprint
                          << " mode " << c.mode << ": " << wrong << " pixels off, worst " << worst;
        }
        if (c.rules != "-" && c.differs > 0) {
            // Overprint settings and blend modes are merged under one key, so a line of the table
            // can stand for several cases; the set lists a mode once even if it differs under more
            // than one overprint setting.
            Difference& d = differences[c.rules + " " + c.space + " " + c.operation];
            d.cases += 1;
            d.pixels += c.differs;
            d.modes.insert(c.mode);
        }
    }
    pclose(pipe);
    EXPECT_EQ(failedCases, 0);
    // The table of the system's own rules where they change results.
    for (const auto& [what, d] : differences) {
        std::string modes;
        for (int32_t m : d.modes) modes += (modes.empty() ? "" : ",") + std::to_string(m);
        std::printf("own rule %-52s modes %-9s %2d cases, %6lld pixels differ from the standard\n", what.c_str(),
                    modes.c_str(), d.cases, static_cast<long long>(d.pixels));
    }
    // The rules of our own are real differences where the blend function
    // counts, and nowhere else.
    for (const ModelCase& c : cases) {
        if (c.rules == "-") {
            EXPECT_EQ(c.differs, 0) << c.index;
        }
        if (c.rules == "spot-difference-exclusion-normal" && c.operation == "isolated") {
            EXPECT_GT(c.differs, 0);
        }
    }
}

}  // namespace

// The compositing kernels on the cases worked out by hand; the model test
// checks them against the transparency model on random pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GprBlendKernels.h"
#include "RasterTestSupport.h"

namespace {

using rastertest::Near;
using rastertest::Pixel;
using rastertest::Values;

// Marks an expected value that is not compared. NaN is unequal even to itself, so it has to be
// looked for with std::isnan, never with ==.
constexpr double kKernelAny = std::numeric_limits<double>::quiet_NaN();

// Selects which Composite method EdgeCases calls, and with it how much of a case's `initial` pixel
// is read.
enum KernelOperation { kOpIsolated, kOpNonIsolated, kOpKnockout, kOpKnockoutNonIsolated };

// One row of the table: the arguments for Select, the pixels to composite and the flattened
// result.
struct KernelCase {
    std::string name;
    int32_t model;
    int32_t count;  // -1: the model's
    int32_t mode;
    int32_t overprint;  // -1 none
    // One flag for each process component, in order; left empty where the case does not depend on
    // the flags.
    std::vector<uint8_t> processPainted;
    KernelOperation operation;
    // The isolated and the knockout operation do not read it; the non-isolated knockout reads the
    // whole pixel, colours included.
    GprPixel initial;  // the initial backdrop; alpha0 for the non-isolated operation
    GprPixel backdrop;
    GprPixel source;
    // Process, spots, shape, alpha; kKernelAny where the case says nothing.
    std::vector<double> expected;
};

// Fixes the order in which `expected` is written. An RGB pixel with one spot gives six values, as
// in {0.9, 0.1, 0.3, 0.6, 1, 1}: three process, one spot, shape, alpha.
std::vector<double> KernelFlatten(const GprPixel& p) {
    std::vector<double> all = Values(p.process);
    for (double s : Values(p.spots)) all.push_back(s);
    all.push_back(p.shape);
    all.push_back(p.alpha);
    return all;
}

// Blanks the values the case does not compare, so that they don't stand out in the failure
// message. The pass or fail decision is made by KernelSameMasked.
std::vector<double> KernelMasked(std::vector<double> actual, const std::vector<double>& expected) {
    for (size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
        if (std::isnan(expected[i])) actual[i] = kKernelAny;
    }
    return actual;
}

// The lengths are compared first: a result with a component or spot too many or too few fails even
// where values are marked as not compared, and the loop can then index both lists.
bool KernelSameMasked(const std::vector<double>& actual, const std::vector<double>& expected) {
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (std::isnan(expected[i])) continue;
        if (std::fabs(actual[i] - expected[i]) > 1e-12) return false;
    }
    return true;
}

GprPixel KernelOpaque(const std::vector<double>& process, const std::vector<double>& spots = {}) {
    return Pixel(process, spots, 1, 1);
}

// Fills the `initial` column of cases whose operation does not read it.
const GprPixel kKernelNone = Pixel({}, {}, 0, 0);

// The expected values are written out as numbers, not computed by the kernels. Multiply shows why
// the colour model matters: on RGB and gray 0.5 with 0.5 gives 0.25, while on CMYK, and on spots
// of any model here, the complements are multiplied, 1 - 0.5 * 0.5 = 0.75. Modes that can't act on
// a channel fall back to Normal and give the source's value: hue and luminosity on one component,
// difference and exclusion on a spot.
std::vector<KernelCase> KernelCases() {
    // The luminosity of the backdrop {0.1, 0.5, 0.9}: 0.03 + 0.295 + 0.099 = 0.424. Hue with a
    // gray source has no saturation to scale, so all three components become 0, and setting the
    // backdrop's luminosity lifts each of them to this value.
    const double lumB = 0.3 * 0.1 + 0.59 * 0.5 + 0.11 * 0.9;
    // clang-format off
    return {
        {"normal opaque source", kGprRGBModel, -1, 0, -1, {}, kOpIsolated, kKernelNone,
         Pixel({0.2, 0.4, 0.6}, {0.3}, 0.5, 0.5), KernelOpaque({0.9, 0.1, 0.3}, {0.6}), {0.9, 0.1, 0.3, 0.6, 1, 1}},
        {"CMYK multiply is the complement rule", kGprCMYKModel, -1, 1, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.5, 0, 0, 0}, {0.5}), KernelOpaque({0.5, 0, 0, 0}, {0.5}), {0.75, 0, 0, 0, 0.75, 1, 1}},
        {"RGB multiply", kGprRGBModel, -1, 1, -1, {}, kOpIsolated, kKernelNone, KernelOpaque({0.5, 1, 0}), KernelOpaque({0.5, 0.5, 0.5}),
         {0.25, 0.5, 0, 1, 1}},
        {"colour dodge of backdrop 0", kGprGrayModel, -1, 6, -1, {}, kOpIsolated, kKernelNone, KernelOpaque({0}), KernelOpaque({0.7}),
         {0, 1, 1}},
        {"colour dodge at cb >= 1 - cs", kGprGrayModel, -1, 6, -1, {}, kOpIsolated, kKernelNone, KernelOpaque({0.5}),
         KernelOpaque({0.6}), {1, 1, 1}},
        {"CMYK luminosity keeps the source's K", kGprCMYKModel, -1, 15, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.1, 0.2, 0.3, 0.4}), KernelOpaque({0.5, 0.3, 0.2, 0.9}), {kKernelAny, kKernelAny, kKernelAny, 0.9, 1, 1}},
        {"CMYK hue keeps the backdrop's K", kGprCMYKModel, -1, 12, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.1, 0.2, 0.3, 0.4}), KernelOpaque({0.5, 0.3, 0.2, 0.9}), {kKernelAny, kKernelAny, kKernelAny, 0.4, 1, 1}},
        {"CMYK saturation keeps the backdrop's K", kGprCMYKModel, -1, 13, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.1, 0.2, 0.3, 0.4}), KernelOpaque({0.5, 0.3, 0.2, 0.9}), {kKernelAny, kKernelAny, kKernelAny, 0.4, 1, 1}},
        {"CMYK color keeps the backdrop's K", kGprCMYKModel, -1, 14, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.1, 0.2, 0.3, 0.4}), KernelOpaque({0.5, 0.3, 0.2, 0.9}), {kKernelAny, kKernelAny, kKernelAny, 0.4, 1, 1}},
        {"hue on one component is Normal", kGprGrayModel, -1, 12, -1, {}, kOpIsolated, kKernelNone, KernelOpaque({0.3}),
         KernelOpaque({0.8}), {0.8, 1, 1}},
        {"luminosity on one component is Normal", kGprGrayModel, -1, 15, -1, {}, kOpIsolated, kKernelNone, KernelOpaque({0.3}),
         KernelOpaque({0.8}), {0.8, 1, 1}},
        {"difference on a spot channel is Normal", kGprGrayModel, -1, 10, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.3}, {0.3}), KernelOpaque({0.8}, {0.8}), {0.5, 0.8, 1, 1}},
        {"exclusion on a spot channel is Normal", kGprGrayModel, -1, 11, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.5}, {0.3}), KernelOpaque({0.5}, {0.8}), {0.5, 0.8, 1, 1}},
        {"multiply on a spot channel is the complement rule", kGprGrayModel, -1, 1, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.5}, {0.5}), KernelOpaque({0.5}, {0.5}), {0.25, 0.75, 1, 1}},
        {"SetSat of equal components gives 0 before SetLum", kGprRGBModel, -1, 12, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.1, 0.5, 0.9}), KernelOpaque({0.4, 0.4, 0.4}), {lumB, lumB, lumB, 1, 1}},
        {"saturation of a gray backdrop", kGprRGBModel, -1, 13, -1, {}, kOpIsolated, kKernelNone, KernelOpaque({0.5, 0.5, 0.5}),
         KernelOpaque({0.9, 0.1, 0.3}), {0.5, 0.5, 0.5, 1, 1}},
        {"overprint mode 1 keeps zero components", kGprCMYKModel, -1, 0, 1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.2, 0.2, 0.2, 0.2}, {0.7}), KernelOpaque({0, 0.3, 0, 0}, {0.1}), {0.2, 0.3, 0.2, 0.2, 0.7, 1, 1}},
        {"overprint mode 0 follows the painted flags", kGprCMYKModel, -1, 0, 0, {1, 0, 0, 1}, kOpIsolated, kKernelNone,
         KernelOpaque({0.2, 0.2, 0.2, 0.2}, {0.7}), KernelOpaque({0.6, 0.3, 0, 0.9}, {0.1}), {0.6, 0.2, 0.2, 0.9, 0.7, 1, 1}},
        {"multiply ignores overprint", kGprCMYKModel, -1, 1, 0, {1, 0, 0, 0}, kOpIsolated, kKernelNone,
         KernelOpaque({0.5, 0.5, 0.5, 0.5}, {0.5}), KernelOpaque({0.5, 0.5, 0.5, 0.5}, {0.5}),
         {0.75, 0.75, 0.75, 0.75, 0.75, 1, 1}},
        {"a mode out of range is Normal without overprint", kGprCMYKModel, -1, 99, 1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.2, 0.2, 0.2, 0.2}, {0.7}), KernelOpaque({0, 0.3, 0, 0}, {0.1}), {0, 0.3, 0, 0, 0.1, 1, 1}},
        {"source alpha 0 keeps the backdrop's colours", kGprRGBModel, -1, 1, -1, {}, kOpIsolated, kKernelNone,
         Pixel({0.2, 0.3, 0.4}, {0.5}, 0.5, 0.25), Pixel({0.9, 0.9, 0.9}, {0.9}, 0.6, 0),
         {0.2, 0.3, 0.4, 0.5, 0.8, 0.25}},
        {"knockout with half cover is the mean", kGprGrayModel, -1, 1, -1, {}, kOpKnockout, kKernelNone, KernelOpaque({0.2}, {0.2}),
         Pixel({0.8}, {0.6}, 0.5, 0.5), {0.5, 0.4, 1, 1}},
        {"knockout of nothing over nothing is 0", kGprGrayModel, -1, 0, -1, {}, kOpKnockout, kKernelNone,
         Pixel({0.2}, {0.2}, 0, 0), Pixel({0.8}, {0.6}, 0, 0), {0, 0, 0, 0}},
        {"non-isolated multiply over an opaque group backdrop", kGprGrayModel, -1, 1, -1, {}, kOpNonIsolated,
         Pixel({}, {}, 1, 1), Pixel({0.2}, {}, 0, 0), Pixel({0.8}, {}, 1, 0.5), {0.18, 1, 0.5}},
        {"knockout non-isolated opaque source replaces", kGprGrayModel, -1, 1, -1, {}, kOpKnockoutNonIsolated,
         KernelOpaque({0.2}, {0.3}), Pixel({0.5}, {0.5}, 0, 0), KernelOpaque({0.8}, {0.6}), {0.16, 0.72, 1, 1}},
        {"two components: multiply per component", kGprGrayModel, 2, 1, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.5, 0.4}), KernelOpaque({0.5, 0.5}), {0.25, 0.2, 1, 1}},
        {"two components: hue is Normal", kGprGrayModel, 2, 12, -1, {}, kOpIsolated, kKernelNone, KernelOpaque({0.5, 0.4}),
         KernelOpaque({0.1, 0.7}), {0.1, 0.7, 1, 1}},
        {"five components: screen per component", kGprGrayModel, 5, 2, -1, {}, kOpIsolated, kKernelNone,
         KernelOpaque({0.5, 0.5, 0, 1, 0.2}), KernelOpaque({0.5, 0, 0.3, 0.1, 0.5}), {0.75, 0.5, 0.3, 1, 0.6, 1, 1}},
    };
    // clang-format on
}

TEST(GprBlendKernelsTest, EdgeCases) {
    for (const KernelCase& c : KernelCases()) {
        GprOverprintInfo overprint;
        // With mode 1 a source component of 0 keeps the backdrop: {0, 0.3, 0, 0} over four times
        // 0.2 gives {0.2, 0.3, 0.2, 0.2}. With mode 0 the flags decide: {1, 0, 0, 1} takes only
        // the first and last component from the source. Both apply to Normal only; the multiply
        // case and the out-of-range mode 99 come out as if there were no overprint.
        overprint.mode = c.overprint;
        for (uint8_t f : c.processPainted) overprint.processPainted.Append(f);
        // The one spot is flagged as not painted, so in the overprint cases the backdrop's 0.7
        // stays and the source's 0.1 is dropped.
        overprint.spotPainted.Append(0);
        GprBlendKernels kernels;
        // Has to come before any Composite call, as it fixes mode, overprint and component count.
        // A count of 2 or 5 overrides the gray model's single component; -1 leaves the model's
        // own.
        kernels.Select(c.mode, &overprint, c.model, c.count);
        GprPixel r;
        switch (c.operation) {
            // Shape and alpha are united separately from the colours: in the case with source
            // alpha 0, shapes 0.5 and 0.6 give 0.5 + 0.6 - 0.3 = 0.8, while alpha stays 0.25 and
            // the colours stay the backdrop's.
            case kOpIsolated: kernels.CompositeIsolated(c.backdrop, c.source, r); break;
            // Only the alpha of the initial backdrop is needed. In the multiply case it is 1, so
            // the blend counts in full although the group itself has alpha 0: 0.5 * 0.2 + 0.5 *
            // (0.2 * 0.8) = 0.18. The resulting alpha 0.5 leaves the initial backdrop out.
            case kOpNonIsolated: kernels.CompositeNonIsolated(c.initial.alpha, c.backdrop, c.source, r); break;
            // The source replaces what lies below in proportion to its shape: with shape 0.5, 0.2
            // and 0.8 give 0.5, and the spots 0.2 and 0.6 give 0.4. Multiply has no effect there,
            // since there is no initial backdrop to blend with.
            case kOpKnockout: kernels.CompositeKnockoutIsolated(c.backdrop, c.source, r); break;
            case kOpKnockoutNonIsolated:
                // Blends with the initial backdrop, not with what the group has gathered: 0.2 *
                // 0.8 = 0.16 and, for the spot, 1 - 0.7 * 0.4 = 0.72. The backdrop's 0.5 leaves no
                // trace under a source of shape 1.
                kernels.CompositeKnockoutNonIsolated(c.initial, c.backdrop, c.source, r);
                break;
        }
        const std::vector<double> actual = KernelFlatten(r);
        // The streamed part is evaluated only on failure, so Near serves for the message alone.
        EXPECT_TRUE(KernelSameMasked(actual, c.expected))
            << c.name << ": " << Near(KernelMasked(actual, c.expected), c.expected).message();
    }
}

// The backdrop and the source are left as they were; the result is sized
// from the kernels' count and the backdrop's spots, whatever it held.
TEST(GprBlendKernelsTest, ResultIsSizedAndInputsStay) {
    GprBlendKernels kernels;
    // No overprint and no count given, so the four components come from the CMYK model.
    kernels.Select(GprBlendKernels::kScreen, nullptr, kGprCMYKModel);
    const GprPixel b = Pixel({0.1, 0.2, 0.3, 0.4}, {0.5, 0.6}, 1, 1);
    const GprPixel s = Pixel({0.4, 0.3, 0.2, 0.1}, {0.2, 0.1}, 1, 0.5);
    // Starts with seven process values and one spot, both wrong for the result, so that the kernel
    // has to shrink one table and grow the other.
    GprPixel r = Pixel({9, 9, 9, 9, 9, 9, 9}, {9}, 0, 0);
    kernels.CompositeIsolated(b, s, r);
    EXPECT_EQ(r.process.Count(), 4);
    EXPECT_EQ(r.spots.Count(), 2);
    EXPECT_TRUE(Near(Values(b.process), {0.1, 0.2, 0.3, 0.4}));
    EXPECT_TRUE(Near(Values(s.spots), {0.2, 0.1}));
}

}  // namespace

/*
 * Checks how colour functions are sampled, edited and fitted to a channel list: exponential ones,
 * stitched ones and ones the PDF engine evaluates. Small helpers build a function, sample it over
 * a span of parameters and hand back the whole buffer for comparison. Samples lie one after
 * another, with the outputs of one sample side by side, so output k of sample i is at i * outputs
 * + k. The engine tests parse their functions from PDF dictionary text instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "ColorConverter.h"
#include "ColorFunction.h"
#include "GOFunctionTestSupport.h"
#include "KvelPaintTestSupport.h"

namespace {

using namespace KvelPaint;

// The buffer starts as NaN, which compares unequal to everything, so an output that Sample leaves
// unwritten fails a comparison instead of passing by chance.
std::vector<float> SampleAll(const ColorFunction& f, double t0, double t1, int32_t count) {
    std::vector<float> out(static_cast<size_t>(count) * static_cast<size_t>(f.GetOutputCount()),
                           std::numeric_limits<float>::quiet_NaN());
    f.Sample(t0, t1, count, out.data());
    return out;
}

std::shared_ptr<ExponentialColorFunction> Linear(float c0, float c1) {
    return std::make_shared<ExponentialColorFunction>(&c0, &c1, 1, 1.0);
}

// A one-output stitching function of linear segments between the bounds.
std::shared_ptr<StitchingColorFunction> Stitched(const std::vector<double>& bounds,
                                                 const std::vector<std::pair<float, float>>& colours) {
    // The bounds need one entry more than the colours: segment i runs from bounds[i] to bounds[i +
    // 1]. Functions and encode are cleared and refilled together so that they stay the same
    // length.
    auto f = std::make_shared<StitchingColorFunction>(1, 0);
    f->GetFunctions().clear();
    f->GetEncode().clear();
    for (const auto& c : colours) {
        f->GetFunctions().push_back(Linear(c.first, c.second));
        // Encoding to 0..1 makes each segment run its whole blend, from the first colour of the
        // pair to the second.
        f->GetEncode().emplace_back(0.0, 1.0);
    }
    f->GetBounds() = bounds;
    return f;
}

using kvelpainttest::Process;

TEST(ColorFunctionTest, ExponentialSampling) {
    const auto linear = Linear(0, 1);
    // A single sample is taken at the start of the span, 0.3, and the end is ignored.
    EXPECT_EQ(SampleAll(*linear, 0.3, 0.9, 1), std::vector<float>({0.3f}));
    // 0.25 to the power 1.000001 is about 3.5e-7 below 0.25, more than the four float steps
    // EXPECT_FLOAT_EQ allows, so this passes only if an exponent so near 1 is treated as linear.
    ExponentialColorFunction almostLinear(1, 1.000001);
    const std::vector<float> five = SampleAll(almostLinear, 0, 1, 5);
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(five[static_cast<size_t>(i)], i * 0.25f);
    ExponentialColorFunction square(1, 2);
    EXPECT_FLOAT_EQ(SampleAll(square, 0, 1, 3)[1], 0.25f);
    // Outputs clamp to their ranges, parameters to the domain first.
    const float c0[2] = {-0.5f, 0.2f};
    const float c1[2] = {1.5f, 0.4f};
    ExponentialColorFunction wide(c0, c1, 2, 2);
    // Parameter -1 becomes 0 and gives -0.5, clamped to 0. Without the domain clamp the square of
    // -1 would be 1 and give the end colour. Parameter 2 becomes 1 and gives 1.5, clamped to 1.
    EXPECT_EQ(SampleAll(wide, -1, 2, 2), std::vector<float>({0.0f, 0.2f, 1.0f, 0.4f}));
    EXPECT_TRUE(SampleAll(wide, 0, 1, 0).empty());
    EXPECT_FALSE(wide.IsOutputZero(0));
    // An index past the two outputs answers false and does not throw.
    EXPECT_FALSE(wide.IsOutputZero(2));
    // Both ends are -0.5, which clamps to 0, so the output counts as zero.
    EXPECT_TRUE(ExponentialColorFunction(c0, c0, 1, 1).IsOutputZero(0));
}

TEST(ColorFunctionTest, MidpointsAndExponents) {
    // The midpoint m is where the blend is half done, m^n = 0.5. So 0.5 gives n = 1, and 0.3 gives
    // ln 0.5 / ln 0.3, about 0.576.
    EXPECT_LT(std::fabs(ExponentForMidpoint(0.5) - 1), 0.00001);
    EXPECT_NEAR(MidpointForExponent(ExponentForMidpoint(0.3)), 0.3, 1e-6);
    // ln 1 = 0 and ln m for m <= 0: the midpoint stays inside (0, 1).
    for (double m : {1.0, 1.5, 0.0, -1.0, std::nan("")}) {
        const double n = ExponentForMidpoint(m);
        EXPECT_TRUE(std::isfinite(n)) << m;
        EXPECT_GT(n, 0) << m;
    }
}

TEST(ColorFunctionTest, StitchingSegments) {
    const auto f = Stitched({0, 0.5, 1}, {{0, 0.2f}, {0.6f, 1}});
    // The sample on the inner bound comes from the lower segment.
    EXPECT_EQ(SampleAll(*f, 0, 1, 3), std::vector<float>({0, 0.2f, 1}));
    // Outside the domain: the colours at its ends.
    EXPECT_EQ(SampleAll(*f, -1, 2, 4), std::vector<float>({0, 0, 1, 1}));
    // A segment of equal bounds is never sampled.
    const auto gap = Stitched({0, 0.5, 0.5, 1}, {{0, 0.2f}, {0.9f, 0.9f}, {0.6f, 1}});
    // Sample 50 falls on the doubled bound at 0.5. The last segment reaches 0.9 only at 0.875,
    // which steps of 0.01 skip, so a 0.9 here could come only from the empty segment.
    for (float v : SampleAll(*gap, 0, 1, 101)) EXPECT_NE(v, 0.9f);
    // The empty segment is counted too, and a function that is not stitched counts as one segment.
    EXPECT_EQ(CountSegments(*gap), 3);
    EXPECT_EQ(CountSegments(*Linear(0, 1)), 1);

    auto domain = Stitched({0, 0.1, 0.9, 1}, {{0, 0}, {0, 0}, {0, 0}});
    // Bounds outside the new domain move to its nearer end: 0.1 becomes 0.2 and 0.9 becomes 0.8.
    // The outer segments become empty but are not removed.
    domain->SetDomain({0.2, 0.8});
    EXPECT_EQ(domain->GetBounds(), std::vector<double>({0.2, 0.2, 0.8, 0.8}));
    EXPECT_EQ(domain->GetDomain(), ColorFunction::Range(0.2, 0.8));

    StitchingColorFunction even(2, 4);
    EXPECT_EQ(even.GetSegmentCount(), 4u);
    // Nine samples step by 1/8 and the bounds lie 1/4 apart, so even samples fall on bounds and
    // odd ones halfway between. Index 2 * i picks the first of the two outputs.
    const std::vector<float> linear = SampleAll(even, 0, 1, 9);
    // Four segments from 0 to 1: halfway between bounds, full on each bound
    // (from the lower segment).
    for (size_t i = 1; i < 9; ++i) EXPECT_NEAR(linear[2 * i], i % 2 ? 0.5f : 1.0f, 1e-6f) << i;
    EXPECT_EQ(linear[0], 0.0f);
    EXPECT_TRUE(*even.Clone() == even);
    EXPECT_FALSE(*domain == even);
}

TEST(ColorFunctionTest, StitchingWritesExactlyItsSamples) {
    const double third = 1.0 / 3;
    const double seventh = 1.0 / 7;
    std::vector<double> sevenths{0};
    std::vector<std::pair<float, float>> colours;
    for (int i = 1; i <= 7; ++i) {
        sevenths.push_back(i * seventh);
        colours.emplace_back(i * 0.1f, i * 0.1f + 0.05f);
    }
    // Sets the last bound to exactly 1, whatever rounding 7 * (1.0 / 7) brings.
    sevenths.back() = 1;
    const std::shared_ptr<StitchingColorFunction> functions[] = {
        Stitched({0, third, 2 * third, 1}, {{0, 0.3f}, {0.3f, 0.6f}, {0.6f, 1}}), Stitched(sevenths, colours)};
    // The spans start or end on bounds, overhang the domain, lie wholly outside it, have no
    // length, or are so short that neighbouring samples round to the same parameter.
    const std::pair<double, double> spans[] = {{0, 1},         {third, 2 * third}, {-seventh, 1 + third},
                                               {-2, -1},       {2, 3},             {seventh, seventh},
                                               {1 - 1e-15, 1}, {-third, 0.5}};
    for (int32_t count : {1, 2, 3, 7, 10, 21, 99, 1000, 1001, 12345, 1000000}) {
        for (const auto& f : functions) {
            for (const auto& span : spans) {
                // The largest count runs only over the span that overhangs both ends and so
                // crosses every bound. The exact comparison works because both sides hold the same
                // computed value.
                if (count == 1000000 && span.first != -seventh) continue;
                const std::vector<float> out = SampleAll(*f, span.first, span.second, count);
                ASSERT_EQ(out.size(), static_cast<size_t>(count));
                size_t unwritten = 0;
                // A NaN left over is a sample that no segment took, as can happen when rounding at
                // a bound makes two neighbouring segments disagree about it.
                for (float v : out) unwritten += std::isnan(v) ? 1 : 0;
                EXPECT_EQ(unwritten, 0u) << count << " over " << span.first << " to " << span.second;
            }
        }
    }
    // No segments: zeros rather than nothing.
    StitchingColorFunction none(1, 0);
    EXPECT_EQ(SampleAll(none, 0, 1, 3), std::vector<float>({0, 0, 0}));
}

TEST(ColorFunctionTest, FitOutputsToAChannelList) {
    KvelColor::ChannelList four;
    for (int32_t i = 0; i < 4; ++i) four.GetEntries().emplace_back(i, &Process(i));
    const float c0[2] = {0.1f, 0.2f};
    const float c1[2] = {0.8f, 0.9f};
    auto two = std::make_shared<ExponentialColorFunction>(c0, c1, 2, 1.5);
    // The list uses outputs 0 to 3 but the function has two. The missing ones are added with 0 at
    // both ends, and the exponent is kept.
    const std::shared_ptr<ColorFunction> fitted = FitOutputs(four, two);
    ASSERT_EQ(fitted->GetOutputCount(), 4);
    const auto& wide = static_cast<const ExponentialColorFunction&>(*fitted);
    EXPECT_EQ(wide.GetC0(), std::vector<float>({0.1f, 0.2f, 0, 0}));
    EXPECT_EQ(wide.GetC1(), std::vector<float>({0.8f, 0.9f, 0, 0}));
    EXPECT_EQ(wide.GetExponent(), 1.5);
    EXPECT_TRUE(wide.IsOutputZero(3));
    KvelColor::ChannelList all(0);
    // Output 0 already exists, so the same object comes back and not a copy.
    EXPECT_EQ(FitOutputs(all, two).get(), two.get());

    auto stitched = std::make_shared<StitchingColorFunction>(2, 2);
    const std::shared_ptr<ColorFunction> wider = FitOutputs(four, stitched);
    EXPECT_EQ(wider->GetOutputCount(), 4);
    // The segments must be widened along with the stitching function, since they write into the
    // same samples.
    for (const auto& sub : static_cast<const StitchingColorFunction&>(*wider).GetFunctions())
        EXPECT_EQ(sub->GetOutputCount(), 4);
    // Fitting works on a copy; the function passed in keeps its two outputs.
    EXPECT_EQ(stitched->GetOutputCount(), 2);
}

TEST(ColorFunctionTest, ExtractChannels) {
    KvelColor::ChannelList channels;
    channels.GetEntries().emplace_back(1, &Process(0));
    channels.GetEntries().emplace_back(-1, &Process(1));
    const float samples[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    float out[4];
    // Each sample has three values and gives one value per list entry: index 1 picks 0.2 and 0.5,
    // and index -1 has no source and gives 0.
    ExtractChannels(out, samples, 3, 2, channels);
    EXPECT_EQ(std::vector<float>(out, out + 4), std::vector<float>({0.2f, 0, 0.5f, 0}));
    KvelColor::ChannelList all(2);
    // A list made from a single index gives one value per sample, here the third: 0.3 and 0.6.
    ExtractChannels(out, samples, 3, 2, all);
    EXPECT_EQ(std::vector<float>(out, out + 2), std::vector<float>({0.3f, 0.6f}));
    KvelColor::ChannelList past;
    // Index 3 is one past the last of three outputs; it must throw, not read into the next sample.
    past.GetEntries().emplace_back(3, &Process(0));
    EXPECT_THROW(ExtractChannels(out, samples, 3, 2, past), std::logic_error);
}

// RGB to CMYK that only counts its calls.
class CountingConverter : public KvelColor::ColorConverter {
public:
    CountingConverter() : ColorConverter(KvelColor::Rgb, KvelColor::Cmyk) {}
    void Convert(const float*, float* output, int32_t, int32_t count) override {
        ++calls;
        // The fill differs from the zeros the test expects, so a conversion would show in the
        // samples as well as in the count.
        std::fill(output, output + 4 * count, 0.5f);
    }
    int calls = 0;
};

class DefaultColorFunctionTest : public gofntest::FunctionTest {};

TEST_F(DefaultColorFunctionTest, EngineFunctionsAreSampled) {
    const GSharedObject<GOFunction> engine =
        MakeFrom("<< /FunctionType 2 /Domain [0 1] /C0 [0 1] /C1 [1 0] /N 1 /Range [0 1 0 0.5] >>");
    ASSERT_TRUE(engine);
    DefaultColorFunction f(engine, nullptr, false);
    EXPECT_TRUE(f.IsValid());
    EXPECT_EQ(f.GetOutputCount(), 2);
    EXPECT_EQ(f.GetRanges()[1], ColorFunction::Range(0, 0.5));
    // At 0 the second output is 1, which its range cuts to 0.5.
    EXPECT_EQ(SampleAll(f, 0, 1, 2), std::vector<float>({0, 0.5f, 1, 0}));
    DefaultColorFunction inverted(engine, nullptr, true);
    // Inversion comes after the range clamp: the second output at 0 is 1 - 0.5 = 0.5, where
    // inverting first would give 0. At 1 it is 1 - 0 = 1, above the engine's own range.
    EXPECT_EQ(SampleAll(inverted, 0, 1, 2), std::vector<float>({1, 0.5f, 0, 1}));
    EXPECT_TRUE(*f.Clone() == f);
    EXPECT_FALSE(f.IsOutputZero(0));
}

TEST_F(DefaultColorFunctionTest, AFailingFunctionSamplesZeros) {
    // A sampled function without its sample data fails when evaluated.
    const GSharedObject<GOFunction> engine = MakeFrom(
        "<< /FunctionType 0 /Domain [0 1] /Range [0 1 0 1 0 1] /Size [4] /BitsPerSample 8 >>");
    ASSERT_TRUE(engine);
    DefaultColorFunction f(engine, nullptr, false);
    EXPECT_FALSE(f.IsValid());
    // Three range pairs make three outputs, so two samples are six zeros. The failure shows in
    // IsValid, not as an exception.
    EXPECT_EQ(SampleAll(f, 0, 1, 2), std::vector<float>(6, 0.0f));
    // With a converter: zeros too, and nothing unfilled is converted.
    auto converter = std::make_shared<CountingConverter>();
    DefaultColorFunction converted(engine, converter, false);
    // The converter's CMYK side sets the output count, not the three outputs of the engine
    // function.
    EXPECT_EQ(converted.GetOutputCount(), 4);
    EXPECT_EQ(SampleAll(converted, 0, 1, 3), std::vector<float>(12, 0.0f));
    EXPECT_EQ(converter->calls, 0);
}

}  // namespace

/*
 * Checks the stop model of a gradient: a colour function goes in, is split into stops with
 * colours, positions and midpoints, is edited, and comes out again as a colour function. The
 * helpers build sources with cyan on the first output and black on the second, matching the
 * channel list handed to the model. Exponential and stitched sources give stops at once, while an
 * engine function has to be resampled first. The fitting tests cover the step that turns plain
 * samples into segments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "GOFunctionTestSupport.h"
#include "GradientStopModel.h"
#include "KvelPaintTestSupport.h"

namespace {

using namespace KvelPaint;
using kvelpainttest::Process;

// Cyan on output 0, black on output 1.
KvelColor::ChannelList CyanBlack() {
    KvelColor::ChannelList channels;
    channels.GetEntries().emplace_back(0, &Process(0));
    channels.GetEntries().emplace_back(1, &Process(3));
    return channels;
}

// The order of the two values, cyan then black, has to match the output indices in CyanBlack.
std::shared_ptr<ExponentialColorFunction> Segment(float cyan0, float black0, float cyan1, float black1, double n) {
    const float c0[2] = {cyan0, black0};
    const float c1[2] = {cyan1, black1};
    return std::make_shared<ExponentialColorFunction>(c0, c1, 2, n);
}

std::shared_ptr<StitchingColorFunction> TwoSegments(const std::shared_ptr<ColorFunction>& a,
                                                    const std::shared_ptr<ColorFunction>& b,
                                                    std::pair<double, double> secondEncode = {0, 1}) {
    auto f = std::make_shared<StitchingColorFunction>(2, 0);
    f->GetFunctions() = {a, b};
    f->GetBounds() = {0, 0.5, 1};
    // The first segment runs forwards; a second encode of {1, 0} runs the second function from its
    // end colour back to its start.
    f->GetEncode() = {{0, 1}, secondEncode};
    return f;
}

// A model of stops at the positions, all black.
std::unique_ptr<GradientStopModel> StopsAt(const std::vector<double>& positions) {
    auto f = std::make_shared<StitchingColorFunction>(2, 0);
    f->GetFunctions().clear();
    f->GetEncode().clear();
    // Needs at least one position. Each further position adds one segment and one bound, which
    // keeps the bounds one longer than the functions.
    f->GetBounds() = {positions.front()};
    for (size_t i = 1; i < positions.size(); ++i) {
        // Segment i ends in the black value segment i + 1 starts with, so neighbours meet in one
        // stop. Positions 0, 0.5, 1 give black 0.1, 0.2, 0.3, which lets stops be told apart.
        f->GetFunctions().push_back(Segment(0, static_cast<float>(i) / 10, 0, static_cast<float>(i + 1) / 10, 1));
        f->GetEncode().emplace_back(0, 1);
        f->GetBounds().push_back(positions[i]);
    }
    return std::unique_ptr<GradientStopModel>(new GradientStopModel(f, CyanBlack(), 0, 1));
}

TEST(GradientStopModelTest, AnExponentialSourceGivesTwoStops) {
    GradientStopModel model(Segment(0.1f, 0, 0.9f, 1, 1), CyanBlack(), 0, 1);
    EXPECT_TRUE(model.IsValid());
    ASSERT_EQ(model.GetStopCount(), 2u);
    EXPECT_EQ(model.GetStopPosition(0), 0);
    EXPECT_EQ(model.GetStopPosition(1), 1);
    // An exponent of 1 puts the midpoint in the middle of the segment.
    EXPECT_NEAR(model.GetMidpoint(0), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(model.GetStopColor(0).GetValue(Process(0)), 0.1f);
    EXPECT_FLOAT_EQ(model.GetStopColor(1).GetValue(Process(3)), 1.0f);
    const std::shared_ptr<ColorFunction> back = model.CreateColorFunction();
    float samples[2 * 5];
    back->Sample(0, 1, 5, samples);
    // Index 2 * i is the cyan output. It rises from 0.1 to 0.9 in four steps, 0.2 each.
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(samples[2 * i], 0.1f + 0.2f * i, 1e-5f) << i;
}

TEST(GradientStopModelTest, StitchedSegmentsMeetOrJump) {
    // The colours at 0.5 differ by only 0.003 in cyan, near enough to share one stop.
    GradientStopModel meeting(TwoSegments(Segment(0, 0, 0.5f, 0.5f, 1), Segment(0.503f, 0.5f, 1, 1, 1)), CyanBlack(),
                              0, 1);
    EXPECT_EQ(meeting.GetStopCount(), 3u);
    // A difference of 0.1 is a real jump and keeps two stops at the same position, one for each
    // side.
    GradientStopModel jumping(TwoSegments(Segment(0, 0, 0.5f, 0.5f, 1), Segment(0.6f, 0.5f, 1, 1, 1)), CyanBlack(), 0,
                              1);
    ASSERT_EQ(jumping.GetStopCount(), 4u);
    EXPECT_EQ(jumping.GetStopPosition(1), 0.5);
    EXPECT_EQ(jumping.GetStopPosition(2), 0.5);
    // An encode from 1 to 0 turns the midpoint round.
    const double n = ExponentForMidpoint(0.3);
    // The second function goes from 1 to 0.5 and is run backwards, so it starts at 0.5, where the
    // first one ends, and three stops are enough. Its midpoint, 0.3 from its own start, lies 0.7
    // along the reversed segment.
    GradientStopModel reversed(TwoSegments(Segment(0, 0, 0.5f, 0.5f, 1), Segment(1, 1, 0.5f, 0.5f, n), {1, 0}),
                               CyanBlack(), 0, 1);
    ASSERT_EQ(reversed.GetStopCount(), 3u);
    EXPECT_NEAR(reversed.GetMidpoint(1), 0.7, 1e-6);
}

TEST(GradientStopModelTest, Midpoints) {
    std::unique_ptr<GradientStopModel> model = StopsAt({0, 0.5, 1});
    // The midpoint is clamped to 1. The result tells whether anything changed, so setting 1.0
    // again returns false.
    EXPECT_TRUE(model->SetMidpoint(0, 1.5));
    EXPECT_EQ(model->GetMidpoint(0), 1.0);
    EXPECT_FALSE(model->SetMidpoint(0, 1.0));
    // Midpoints are stored relative to their segment, positions are absolute: in the segment from
    // 0.5 to 1, position 0.625 is (0.625 - 0.5) / 0.5 = 0.25.
    EXPECT_TRUE(model->SetMidpointPosition(1, 0.625));
    EXPECT_DOUBLE_EQ(model->GetMidpoint(1), 0.25);
    EXPECT_DOUBLE_EQ(model->GetMidpointPosition(1), 0.625);
    // Three stops have two midpoints between them, so index 2 is a valid stop but not a valid
    // midpoint.
    EXPECT_THROW(model->GetMidpointPosition(2), std::logic_error);
    EXPECT_THROW(model->SetMidpointPosition(2, 0.5), std::logic_error);
    EXPECT_THROW(model->GetStopPosition(3), std::logic_error);
    EXPECT_THROW(model->SetMidpoint(7, 0.5), std::logic_error);
}

TEST(GradientStopModelTest, MovingInsertingAndRemovingStops) {
    std::unique_ptr<GradientStopModel> model = StopsAt({0, 0.25, 0.5, 0.75, 1});
    ASSERT_EQ(model->GetStopCount(), 5u);
    // Stops stay sorted by position. Moving stop 2 to 0.8 takes it past the one at 0.75, and the
    // new index 3 is returned; a caller has to go on with that index.
    EXPECT_EQ(model->SetStopPosition(2, 0.8), 3u);
    EXPECT_EQ(model->GetStopPosition(3), 0.8);
    std::unique_ptr<GradientStopModel> other = StopsAt({0, 0.25, 0.5, 0.75, 1});
    // The position is clamped to 0, and the moved stop lands behind the one already there, at
    // index 1.
    EXPECT_EQ(other->SetStopPosition(2, -0.1), 1u);
    EXPECT_EQ(other->GetStopPosition(1), 0.0);
    EXPECT_EQ(other->GetStopPosition(0), 0.0);

    std::unique_ptr<GradientStopModel> three = StopsAt({0, 0.5, 1});
    // A new stop at an occupied position goes after the existing one, so it becomes stop 2.
    EXPECT_EQ(three->InsertStop(0.5, three->GetStopColor(0)), 2u);
    EXPECT_EQ(three->GetStopCount(), 4u);
    KvelColor::TintList spot;
    spot.GetEntries().emplace_back(0.7f, &Process(1));
    // The stops are now at 0, 0.5, 0.5 and 1, which puts 0.9 at index 3.
    EXPECT_EQ(three->InsertStop(0.9, spot), 3u);
    // The channel list follows the new colour: every stop holds magenta only.
    ASSERT_EQ(three->GetChannels().size(), 1u);
    for (size_t i = 0; i < three->GetStopCount(); ++i) EXPECT_EQ(three->GetStopColor(i).size(), 1u);
    EXPECT_FLOAT_EQ(three->GetStopColor(3).GetValue(Process(1)), 0.7f);

    std::unique_ptr<GradientStopModel> pair = StopsAt({0, 1});
    // A gradient keeps at least two stops; the refused removal leaves the model as it was.
    EXPECT_THROW(pair->RemoveStop(0), std::logic_error);
    EXPECT_EQ(pair->GetStopCount(), 2u);
    // Five stops become four after two insertions and one removal.
    three->RemoveStop(1);
    EXPECT_EQ(three->GetStopCount(), 4u);
    EXPECT_THROW(three->RemoveStop(9), std::logic_error);
}

TEST(GradientStopModelTest, FittingSamples) {
    // A fixed colour is one linear segment.
    const std::shared_ptr<StitchingColorFunction> flat = FitColorFunction(*Segment(0.4f, 0.6f, 0.4f, 0.6f, 3), false);
    EXPECT_EQ(flat->GetSegmentCount(), 1u);
    // Fewer than two samples: one segment of the sample.
    const std::shared_ptr<StitchingColorFunction> one = FitSamples({0, 1}, {0.25f, 0.5f}, 1);
    ASSERT_EQ(one->GetSegmentCount(), 1u);
    float out[2];
    one->Sample(0.7, 0.7, 1, out);
    EXPECT_EQ(out[0], 0.25f);
    EXPECT_EQ(out[1], 0.5f);
    // Even without samples there is one segment, so the result can still be sampled.
    EXPECT_EQ(FitSamples({0, 1}, {}, 0)->GetSegmentCount(), 1u);
    // A curved segment is followed within 0.015.
    const std::shared_ptr<ColorFunction> curve = Segment(0, 1, 1, 0, 2.7);
    const std::shared_ptr<StitchingColorFunction> fitted = FitColorFunction(*curve, false);
    std::vector<float> a(2 * 1024);
    std::vector<float> b(2 * 1024);
    curve->Sample(0, 1, 1024, a.data());
    fitted->Sample(0, 1, 1024, b.data());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.015f) << i;
}

TEST(GradientStopModelTest, OneStopBuildsOneSegment) {
    // A stitching source without segments: one stop, of an empty colour.
    GradientStopModel model(std::make_shared<StitchingColorFunction>(2, 0), CyanBlack(), 0, 1);
    ASSERT_EQ(model.GetStopCount(), 1u);
    // A lone stop has no neighbour to blend to, yet the result gets a segment so that it covers
    // the domain.
    const std::shared_ptr<ColorFunction> function = model.CreateColorFunction();
    ASSERT_EQ(function->GetType(), ColorFunction::Stitching);
    EXPECT_EQ(static_cast<const StitchingColorFunction&>(*function).GetSegmentCount(), 1u);
    // Starts from -1 so that an output left unwritten cannot pass for the expected 0.
    float samples[6] = {-1, -1, -1, -1, -1, -1};
    function->Sample(0, 1, 3, samples);
    for (float v : samples) EXPECT_EQ(v, 0.0f);
}

class GradientStopModelEngineTest : public gofntest::FunctionTest {};

TEST_F(GradientStopModelEngineTest, AModelOfAnEngineFunction) {
    const GSharedObject<GOFunction> engine =
        MakeFrom("<< /FunctionType 2 /Domain [0 1] /C0 [0 1] /C1 [1 0] /N 2.2 >>");
    auto source = std::make_shared<DefaultColorFunction>(engine, nullptr, false);
    GradientStopModel model(source, CyanBlack(), 0, 1);
    // An engine function shows no segments to read stops from, so the model starts invalid and
    // without stops.
    EXPECT_FALSE(model.IsValid());
    EXPECT_EQ(model.GetStopCount(), 0u);
    // Until it is resampled, the model gives back a function equal to its source, so nothing is
    // lost by only opening it.
    const std::shared_ptr<ColorFunction> same = model.CreateColorFunction();
    EXPECT_TRUE(*same == *source);
    // Fits segments to samples of the source. From here on the stops only approximate the engine
    // function, hence the tolerance of 0.015 below.
    model.Resample();
    EXPECT_TRUE(model.IsValid());
    EXPECT_TRUE(model.IsResampled());
    EXPECT_GE(model.GetStopCount(), 2u);
    std::vector<float> expected(2 * 256);
    std::vector<float> got(2 * 256);
    source->Sample(0, 1, 256, expected.data());
    model.Sample(0, 1, 256, got.data());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 0.015f) << i;
    const KvelColor::TintList middle = model.ColorAt(0.5);
    // Cyan runs from 0 to 1 with exponent 2.2, so halfway it is about 0.218 and not 0.5.
    EXPECT_NEAR(middle.GetValue(Process(0)), std::pow(0.5, 2.2), 0.015);
    // A stitching function of it can take more outputs.
    auto stitched = std::make_shared<StitchingColorFunction>(2, 0);
    stitched->GetFunctions() = {source};
    // The engine function is fixed at two outputs, so in the list it gives way to a stitching
    // function with three.
    stitched->SetOutputCount(3);
    ASSERT_EQ(stitched->GetFunctions().size(), 1u);
    EXPECT_EQ(stitched->GetFunctions()[0]->GetType(), ColorFunction::Stitching);
    EXPECT_EQ(stitched->GetFunctions()[0]->GetOutputCount(), 3);
}

}  // namespace

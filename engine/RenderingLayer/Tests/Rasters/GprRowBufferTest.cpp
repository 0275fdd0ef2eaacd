// Row buffers: taking a group's backdrop out and converting rows.
#include <gtest/gtest.h>

#include <vector>

#include "GOSimpleException.h"
#include "GSharedObject.h"
#include "GprColorConversion.h"
#include "GprRaster.h"
#include "GprRowBuffer.h"
#include "RasterTestSupport.h"

namespace {

using rastertest::Near;
using rastertest::ThrownId;
using rastertest::Values;

// The tests fill a row's process, spot, shape and alpha planes by value or from a raster, run one
// operation, and compare the planes with worked numbers. Plane entries count from the start of the
// span, not from x = 0.
class GprRowBufferTest : public rastertest::RasterTest {
protected:
    GprColorSetup ColorSetup(GOColorSpaceResource* space, GprChannelSet* channels) {
        GprColorSetup s;
        s.colorSpace = space;
        s.channels = channels;
        return s;
    }

    // A gray row of these values and alphas (shape 1), one spot each.
    GprRowBuffer GrayRow(const std::vector<double>& values, const std::vector<double>& alphas) {
        GprRowBuffer row(ColorSetup(Gray(), fChannels.Get()));
        const int32_t n = static_cast<int32_t>(values.size());
        // Prepare sizes the planes, so it comes before any write. Gray has one component and
        // fChannels one spot, which is why the pixel index i serves all four planes; a wider space
        // would need i times the component count.
        row.Prepare(0, n, ColorSetup(Gray(), fChannels.Get()));
        for (int32_t i = 0; i < n; ++i) {
            row.Process()[i] = values[static_cast<size_t>(i)];
            row.Spots()[i] = values[static_cast<size_t>(i)];
            row.Shape()[i] = 1;
            row.Alpha()[i] = alphas[static_cast<size_t>(i)];
        }
        return row;
    }

    // Channels() returns a set with count 0, and this handle takes the first reference, which
    // keeps the set alive for the rows built from it.
    GSharedObject<GprChannelSet> fChannels{Channels({"Gold"})};
};

TEST_F(GprRowBufferTest, RemoveBackdrop) {
    // Group alphas 1, 0, 0.5, 0.5; backdrop alphas 0.5, 0.5, 0.5, 0.
    GprRowBuffer group = GrayRow({0.6, 0.6, 0.6, 0.6}, {1, 0, 0.5, 0.5});
    const GprRowBuffer backdrop = GrayRow({0.2, 0.2, 0.2, 0.2}, {0.5, 0.5, 0.5, 0});
    // The expected values follow C + (C - C0) * (a0 / a - a0), with C0 and a0 from the backdrop.
    // Pixel 2 gives 0.6 + 0.4 * (0.5 / 0.5 - 0.5) = 0.8. Pixel 0 has a factor of 0.5 / 1 - 0.5 =
    // 0, and pixel 3 has a0 = 0, so both stay at 0.6. Pixel 1 has group alpha 0, where the
    // division has no value, and must stay as it is.
    group.RemoveBackdrop(backdrop);
    EXPECT_TRUE(Near(Values(group.Process()), {0.6, 0.6, 0.8, 0.6}));
    EXPECT_TRUE(Near(Values(group.Spots()), {0.6, 0.6, 0.8, 0.6}));
    EXPECT_TRUE(Near(Values(group.Alpha()), {1, 0, 0.5, 0.5}));
    EXPECT_TRUE(Near(Values(group.Shape()), {1, 1, 1, 1}));
}

// Counts a converter's calls and maps RGB to gray by the mean.
class MeanConverter : public GprColorConverter {
public:
    explicit MeanConverter(int32_t inputs = 3, int32_t outputs = 1, bool fail = false)
        : fInputs(inputs), fOutputs(outputs), fFail(fail) {}
    int32_t GetInputCount() const override { return fInputs; }
    int32_t GetOutputCount() const override { return fOutputs; }
    // Reads three values per pixel whatever fInputs claims, and appends the mean even when fFail
    // is set, so a failing converter differs from a working one by its return value alone.
    bool ConvertPixels(const double* in, int32_t pixels, GTable<double>& out) const override {
        ++calls;
        for (int32_t p = 0; p < pixels; ++p) {
            out.Append((in[3 * p] + in[3 * p + 1] + in[3 * p + 2]) / 3);
        }
        return !fFail;
    }
    // Mutable because ConvertPixels is const; the tests read it to see whether and how often the
    // converter ran.
    mutable int32_t calls = 0;

private:
    int32_t fInputs, fOutputs;
    bool fFail;
};

TEST_F(GprRowBufferTest, ConvertThroughAConverter) {
    GprRowBuffer row(ColorSetup(RGB(), fChannels.Get()));
    // The span is half-open: 5 to 7 holds pixels 5 and 6, hence six interleaved RGB values and two
    // entries in the other planes.
    row.Prepare(5, 7, ColorSetup(RGB(), fChannels.Get()));
    const double rgb[] = {0.3, 0.6, 0.9, 0, 0, 0.3};
    for (int32_t i = 0; i < 6; ++i) row.Process()[i] = rgb[i];
    row.Spots()[0] = 0.25;
    row.Spots()[1] = 0.75;
    row.Shape()[0] = row.Shape()[1] = 1;
    row.Alpha()[0] = 0.5;
    row.Alpha()[1] = 1;
    MeanConverter converter;
    // The means are (0.3 + 0.6 + 0.9) / 3 = 0.6 and (0 + 0 + 0.3) / 3 = 0.1. Source and
    // destination share one channel set, so spots, shape and alpha must come through unchanged.
    row.ConvertTo(GprSourceObjectContext::Default(), &converter, ColorSetup(Gray(), fChannels.Get()));
    EXPECT_EQ(converter.calls, 1);  // the whole span at once
    EXPECT_EQ(row.ProcessCount(), 1);
    EXPECT_EQ(row.Setup().colorSpace.Get(), Gray());
    EXPECT_TRUE(Near(Values(row.Process()), {0.6, 0.1}));
    EXPECT_TRUE(Near(Values(row.Spots()), {0.25, 0.75}));
    EXPECT_TRUE(Near(Values(row.Alpha()), {0.5, 1}));
    EXPECT_TRUE(Near(Values(row.Shape()), {1, 1}));
    GprPixel pixel;
    // ReadPixel takes the x coordinate, not a plane index: 6 is the second pixel of a span that
    // starts at 5.
    row.ReadPixel(6, pixel);
    EXPECT_TRUE(Near(Values(pixel.process), {0.1}));
    EXPECT_TRUE(Near(Values(pixel.spots), {0.75}));
}

TEST_F(GprRowBufferTest, ConverterThatDoesNotFitIsRefused) {
    const MeanConverter wrongInputs(4, 1), wrongOutputs(3, 3), failing(3, 1, true);
    // Each converter is wrong in one way for RGB to gray: four inputs for three components, three
    // outputs for one, or a false return. A new row per round keeps one refusal from affecting the
    // next.
    for (const MeanConverter* converter : {&wrongInputs, &wrongOutputs, &failing}) {
        GprRowBuffer row(ColorSetup(RGB(), fChannels.Get()));
        row.Prepare(0, 2, ColorSetup(RGB(), fChannels.Get()));
        EXPECT_EQ(
            ThrownId([&] { row.ConvertTo(GprSourceObjectContext::Default(), converter, ColorSetup(Gray(), nullptr)); }),
            1112023);
    }
}

TEST_F(GprRowBufferTest, ZeroWidthSpanConvertsNothing) {
    GprRowBuffer row(ColorSetup(RGB(), fChannels.Get()));
    // Before the first Prepare both ends read -1, which tells an unprepared row from an empty span
    // such as 4 to 4.
    EXPECT_EQ(row.X0(), -1);
    EXPECT_EQ(row.X1(), -1);
    row.Prepare(4, 4, ColorSetup(RGB(), fChannels.Get()));
    EXPECT_EQ(row.Process().Count(), 0);
    EXPECT_EQ(row.Spots().Count(), 0);
    EXPECT_EQ(row.Shape().Count(), 0);
    EXPECT_EQ(row.Alpha().Count(), 0);
    MeanConverter converter(4, 4, true);  // would be refused if it were used
    row.ConvertTo(GprSourceObjectContext::Default(), &converter, ColorSetup(Gray(), fChannels.Get()));
    EXPECT_EQ(converter.calls, 0);
    EXPECT_EQ(row.Process().Count(), 0);
}

}  // namespace

namespace {

// A DeviceN raster of two spot colorants comes out of the conversion in the
// destination's process space with no ink there and its tints in the spot
// channels, and composites so onto a CMYK raster.
TEST_F(GprRowBufferTest, DeviceNRowOfSpotColorants) {
    GOColorSpaceResource* deviceN = DeviceN({"Silver", "Gold"});
    GSharedObject<GprChannelSet> channels(Channels({"Gold", "Silver"}));
    GprRaster source;
    source.InitTransparent({0, 0, 3, 1}, deviceN, channels.Get());
    ASSERT_EQ(source.ProcessCount(), 2);
    // Paints pixels 0 and 1 and leaves pixel 2 transparent, so the row also shows what conversion
    // does to an unpainted pixel. The values follow the DeviceN order: Silver 0.25, Gold 0.75.
    source.PaintSpan(0, 2, 0, rastertest::Colour({0.25, 0.75}, {}), GprPaintParameters(), 0, nullptr);
    GprRowBuffer row(ColorSetup(deviceN, channels.Get()));
    source.ReadRowSpan(0, 3, 0, row);
    row.ConvertTo(GprSourceObjectContext::Default(), nullptr, ColorSetup(CMYK(), channels.Get()));
    EXPECT_TRUE(GprSameColorSpace(row.Setup().colorSpace.Get(), CMYK()));
    EXPECT_EQ(row.ProcessCount(), 4);
    EXPECT_TRUE(Near(Values(row.Process()), std::vector<double>(12, 0.0)));
    // Gold sorts first: Silver's 0.25 goes to spot 1 and Gold's 0.75 to spot 0.
    EXPECT_TRUE(Near(Values(row.Spots()), {0.75, 0.25, 0.75, 0.25, 0, 0}));
    EXPECT_TRUE(Near(Values(row.Shape()), {1, 1, 0}));

    GprRaster page;
    page.InitTransparent({0, 0, 3, 1}, CMYK(), channels.Get());
    // This composites the DeviceN raster itself, not the converted row, so the same move of tints
    // into spots has to happen inside CompositeRaster.
    page.CompositeRaster(source, GprSourceObjectContext::Default(), GprPaintParameters(), 0, nullptr);
    EXPECT_TRUE(Near(rastertest::PixelAt(page, 1, 0), {0, 0, 0, 0, 0.75, 0.25, 1, 1}));
    EXPECT_TRUE(Near(rastertest::PixelAt(page, 2, 0), {0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace

/*
 * Builds the inputs of the raster tests and turns their results into plain vectors of doubles.
 * Tests write colours and pixels as value lists, which Vector copies into component vectors;
 * Values and PixelAt go the other way, and Near compares the outcome with the expected list. The
 * device spaces come from the GOObjectFactory singleton, so repeated calls ask the same factory
 * and the callers get plain pointers.
 */
#include "RasterTestSupport.h"

#include <cmath>
#include <sstream>

#include "GBuffer.h"
#include "GOObjectFactory.h"

namespace rastertest {

GOColorSpaceResource* RasterTest::Gray() const { return GOObjectFactory::GetInstance()->GetDeviceGraySpace(); }
GOColorSpaceResource* RasterTest::RGB() const { return GOObjectFactory::GetInstance()->GetDeviceRGBSpace(); }
GOColorSpaceResource* RasterTest::CMYK() const { return GOObjectFactory::GetInstance()->GetDeviceCMYKSpace(); }

GprChannelSet* RasterTest::Channels(std::initializer_list<const char*> spots) {
    auto* set = new GprChannelSet();
    // Spots are added in list order, with no further data beyond the name.
    for (const char* name : spots) set->AddSpotColorant(GBuffer(name), nullptr, 0);
    return set;
}

std::vector<double> Values(const GprComponentVector& v) { return std::vector<double>(v.Data(), v.Data() + v.Count()); }

GprComponentVector Vector(const std::vector<double>& values) {
    GprComponentVector v;
    // Resize comes first because the loop assigns by index and does not append.
    v.Resize(static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) v[static_cast<int32_t>(i)] = values[i];
    return v;
}

GprPixel Pixel(const std::vector<double>& process, const std::vector<double>& spots, double shape, double alpha) {
    GprPixel p;
    p.process = Vector(process);
    p.spots = Vector(spots);
    p.shape = shape;
    p.alpha = alpha;
    return p;
}

GprChannelValues Colour(const std::vector<double>& process, const std::vector<double>& spots) {
    GprChannelValues c;
    c.process = Vector(process);
    c.spots = Vector(spots);
    return c;
}

std::vector<double> PixelAt(const GprRaster& raster, int32_t x, int32_t y) {
    GprPixel p;
    // ReadPixel wants an index into the raster's planes, so the coordinates are first mapped
    // through the raster's own rectangle.
    raster.ReadPixel(GprRaster::PixelIndex(raster.GetRect(), x, y), p);
    std::vector<double> all = Values(p.process);
    for (double s : Values(p.spots)) all.push_back(s);
    all.push_back(p.shape);
    all.push_back(p.alpha);
    return all;
}

::testing::AssertionResult Near(const std::vector<double>& actual, const std::vector<double>& expected,
                                double tolerance) {
    std::ostringstream text;
    bool same = actual.size() == expected.size();
    // Starting from the size check keeps the loop from reading past the shorter list. A NaN fails
    // too, since its comparison with the tolerance is false.
    for (size_t i = 0; same && i < actual.size(); ++i) {
        same = std::fabs(actual[i] - expected[i]) <= tolerance;
    }
    if (same) return ::testing::AssertionSuccess();
    text << "got";
    for (double v : actual) text << ' ' << v;
    text << ", expected";
    for (double v : expected) text << ' ' << v;
    return ::testing::AssertionFailure() << text.str();
}

}  // namespace rastertest

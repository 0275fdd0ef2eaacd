#pragma once
// What the raster tests share: the object model around each test (that of
// the channel tests), the device spaces, channel sets with spot
// channels, pixels from lists of values, and plane reads.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "GOColorSpaceResource.h"
#include "GprBlendKernels.h"
#include "GprChannelSet.h"
#include "GprChannelTestSupport.h"
#include "GprPixel.h"
#include "GprRaster.h"

namespace rastertest {

class RasterTest : public gprtest::ObjectModelTest {
protected:
    GOColorSpaceResource* Gray() const;
    GOColorSpaceResource* RGB() const;
    GOColorSpaceResource* CMYK() const;
    // A new channel set (count 0: the caller takes the first reference)
    // with spot channels of these names.
    static GprChannelSet* Channels(std::initializer_list<const char*> spots);
};

std::vector<double> Values(const GprComponentVector& v);
GprComponentVector Vector(const std::vector<double>& values);
GprPixel Pixel(const std::vector<double>& process, const std::vector<double>& spots, double shape, double alpha);
GprChannelValues Colour(const std::vector<double>& process, const std::vector<double>& spots);
// Process and spot values, then shape and alpha, of the pixel at (x, y).
std::vector<double> PixelAt(const GprRaster& raster, int32_t x, int32_t y);

// Every value within `tolerance` of the expected one.
::testing::AssertionResult Near(const std::vector<double>& actual, const std::vector<double>& expected,
                                double tolerance = 1e-12);

// The message id of the GException `f` throws, 0 when it throws none.
template <class F>
int32_t ThrownId(F f);

}  // namespace rastertest

#include "GException.h"

template <class F>
int32_t rastertest::ThrownId(F f) {
    try {
        f();
    } catch (const GException& e) {
        return e.GetID();
    }
    return 0;
}

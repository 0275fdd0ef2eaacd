// The entry the rendering converts through, the polygon sink and the
// rendering tools' exception.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GString.h"
#include "ScanTestSupport.h"
#include "VOZOrivuException.h"

namespace ScanTest {
namespace {

using VOZOrivu::Private::RasPath;
using VOZOrivu::Private::ScanConvertOutline;

TEST(ScanConvertOutline, ClipsACopyBeyondTheLimit) {
    const Outline square = Polygon({{-300000, 0}, {-150000, 0}, {0, 0}, {0, 100}, {-150000, 100}, {-300000, 100}});
    const std::vector<OutlineElement> before = square.elements;
    const RessHandle region = ScanConvertOutline(square, kAllRows, ScanParams(0, 0.2f));
    ASSERT_TRUE(region);
    EXPECT_EQ(region->Box(), (RessRect{-262139, 0, 0, 100}));
    ASSERT_EQ(square.elements.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(square.elements[i].x, before[i].x);
        EXPECT_EQ(square.elements[i].y, before[i].y);
    }
    EXPECT_EQ(square.x0, -300000);
    // Within the limit the outline is converted as it is.
    EXPECT_EQ(Describe(ScanConvertOutline(Polygon({{0.5, 0.5}, {4.5, 0.5}, {4.5, 2.5}, {2.5, 2.5}}), kAllRows,
                                          ScanParams(0, 0.2f))),
              Describe(Convert(Polygon({{0.5, 0.5}, {4.5, 0.5}, {4.5, 2.5}, {2.5, 2.5}}), 0)));
}

TEST(RasPath, FillsWhatItIsGivenUnderTheNonzeroRule) {
    // Two overlapping squares fed one point at a time: the same pixels as
    // the nonzero fill of the outline holding them.
    ScanConverter& converter = ScanConverter::Instance();
    RasPath sink(converter, -1, 31, 0, 30);
    ASSERT_EQ(sink.Status(), 0);
    const auto square = [&](double x0, double y0, double x1, double y1, bool clockwise) {
        sink.Moveto(x0, y0);
        if (clockwise) {
            EXPECT_TRUE(sink.Lineto(x1, y0));
            EXPECT_TRUE(sink.Lineto(x1, y1));
            EXPECT_TRUE(sink.Lineto(x0, y1));
        } else {
            EXPECT_TRUE(sink.Lineto(x0, y1));
            EXPECT_TRUE(sink.Lineto(x1, y1));
            EXPECT_TRUE(sink.Lineto(x1, y0));
        }
        sink.Closepath();
    };
    square(0.5, 0.5, 10.5, 10.5, true);
    square(5.5, 5.5, 15.5, 15.5, true);
    sink.Curveto(0, 0, 50, 50, 100, 100);  // not taken: the sink receives polygons
    sink.Flush();
    ASSERT_EQ(sink.Status(), 0);
    const std::string first = Describe(sink.Region());
    EXPECT_EQ(first, Describe(Convert(Polygons({{{0.5, 0.5}, {10.5, 0.5}, {10.5, 10.5}, {0.5, 10.5}},
                                               {{5.5, 5.5}, {15.5, 5.5}, {15.5, 15.5}, {5.5, 15.5}}}),
                                      0)));
    // A second flush adds what came since (drawn the other way round) to
    // the sink's region.
    square(20.5, 20.5, 25.5, 25.5, false);
    sink.Flush();
    ASSERT_TRUE(sink.Region());
    EXPECT_TRUE(sink.Region()->Contains(22, 22));
    EXPECT_TRUE(sink.Region()->Contains(7, 7));
    // Rows outside the band the sink keeps are dropped.
    RasPath band(converter, 4, 8, 5, 7);
    band.Moveto(0.5, 0.5);
    band.Lineto(10.5, 0.5);
    band.Lineto(10.5, 20.5);
    band.Lineto(0.5, 20.5);
    band.Closepath();
    band.Flush();
    EXPECT_EQ(Describe(band.Region()), "4..7:[0,11)");
    // A point the converter cannot take is refused.
    RasPath far(converter, 0, 10, 1, 9);
    far.Moveto(0, 0);
    EXPECT_FALSE(far.Lineto(1e12, 5));
    EXPECT_EQ(far.Status(), 2);
}

TEST(VOZOrivuException, CarriesItsText) {
    const VOZOrivu::Exception failure("Scan-conversion of path failed");
    EXPECT_EQ(failure.Text(), "Scan-conversion of path failed");
    EXPECT_TRUE(failure.GetMessageText() == GString("Scan-conversion of path failed"));
    const VOZOrivu::Exception copy = failure;
    EXPECT_EQ(copy.Text(), failure.Text());
    try {
        throw VOZOrivu::Exception(std::string("Unflattened ") + "text");
    } catch (const GException& engine) {
        EXPECT_TRUE(engine.GetMessageText() == GString("Unflattened text"));
    }
}

}  // namespace
}  // namespace ScanTest

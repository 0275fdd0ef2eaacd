#include "GSampleGrid.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GException.h"

namespace {

GTable<double> GridValues(std::initializer_list<double> values) {
    GTable<double> t;
    for (double v : values) t.Append(v);
    return t;
}

GTable<int32_t> Sizes(std::initializer_list<int32_t> values) {
    GTable<int32_t> t;
    for (int32_t v : values) t.Append(v);
    return t;
}

std::vector<std::vector<double>> Walk(GSampleGrid& grid) {
    std::vector<std::vector<double>> points;
    GTable<double> point;
    while (grid.Next(point)) {
        points.emplace_back(point.Data(), point.Data() + point.Count());
        if (points.size() > 1000) break;  // a runaway walk fails below instead of hanging
    }
    return points;
}

TEST(GSampleGrid, WalksFirstDimensionFastest) {
    GSampleGrid grid(GridValues({0, 1, 0, 10}), Sizes({3, 2}));
    const std::vector<std::vector<double>> expected = {{0, 0},  {0.5, 0},  {1, 0},
                                                       {0, 10}, {0.5, 10}, {1, 10}};
    EXPECT_EQ(Walk(grid), expected);
    GTable<double> point;
    EXPECT_FALSE(grid.Next(point));  // stays over
}

TEST(GSampleGrid, SameCountInEveryDimension) {
    GSampleGrid grid(GridValues({-1, 1, 2, 4}), 3);
    const std::vector<std::vector<double>> expected = {{-1, 2}, {0, 2}, {1, 2}, {-1, 3}, {0, 3},
                                                       {1, 3},  {-1, 4}, {0, 4}, {1, 4}};
    EXPECT_EQ(Walk(grid), expected);
}

TEST(GSampleGrid, LastPointIsExactlyTheMaximum) {
    // Over [0, 0.9] in 4 points, 3 steps of 0.3 end at 0.8999999999999999;
    // the last point must be the maximum itself.
    const double step = 0.9 / 3;
    ASSERT_NE(step * 3, 0.9);
    GSampleGrid grid(GridValues({0, 0.9}), 4);
    const std::vector<std::vector<double>> points = Walk(grid);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[1][0], step);
    EXPECT_EQ(points[2][0], step * 2);
    EXPECT_EQ(points[3][0], 0.9);
}

TEST(GSampleGrid, ReversedDomainRunsDownwards) {
    GSampleGrid grid(GridValues({1, 0}), 3);
    const std::vector<std::vector<double>> expected = {{1}, {0.5}, {0}};
    EXPECT_EQ(Walk(grid), expected);
}

TEST(GSampleGrid, SingleSampleDimensionYieldsItsMaximum) {
    GSampleGrid grid(GridValues({2, 5, 0, 1}), Sizes({1, 2}));
    const std::vector<std::vector<double>> expected = {{5, 0}, {5, 1}};
    EXPECT_EQ(Walk(grid), expected);
}

TEST(GSampleGrid, NoDimensionsIsOnePoint) {
    GSampleGrid grid(GTable<double>(), 7);
    const std::vector<std::vector<double>> points = Walk(grid);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0].empty());
}

TEST(GSampleGrid, DimensionWithoutPointsMeansNoPoints) {
    for (int32_t size : {0, -3}) {
        GSampleGrid grid(GridValues({0, 1, 0, 1}), Sizes({4, size}));
        EXPECT_TRUE(Walk(grid).empty()) << size;
        GTable<double> point;
        EXPECT_FALSE(grid.Next(point));
    }
}

TEST(GSampleGrid, TooFewSizesAreRefused) {
    try {
        GSampleGrid grid(GridValues({0, 1, 0, 1}), Sizes({4}));
        FAIL() << "accepted";
    } catch (const GSimpleException& e) {
        EXPECT_EQ(e.GetID(), 2452);
    }
}

}  // namespace

// The triangle mesh resolver: the sweep over rows, barycentric colours,
// the painting order and the filling of uncovered samples.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ColourValue.h"
#include "Shading.h"
#include "ShadingCoverage.h"
#include "TriangleMeshShadingResolver.h"
#include "VOZOrivuException.h"

using VOZOrivu::Private::GourardShadedTriangle;
using VOZOrivu::Private::Point2D;
using VOZOrivu::Private::TriangleMeshShadingResolver;

// Named, not anonymous: the tests' helpers share one unity file.
namespace meshtest {

const double kIdentity[6] = {1, 0, 0, 1, 0, 0};

struct Mesh {
    std::vector<Point2D> vertices;
    std::vector<float> colours;  // one component a vertex unless said
    std::vector<std::shared_ptr<GourardShadedTriangle>> triangles;

    // A triangle of three new vertices.
    Mesh& Add(Point2D a, Point2D b, Point2D c, std::vector<float> ca, std::vector<float> cb, std::vector<float> cc,
              int32_t order) {
        const uint32_t k = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        for (const std::vector<float>* v : {&ca, &cb, &cc}) colours.insert(colours.end(), v->begin(), v->end());
        triangles.push_back(std::make_shared<GourardShadedTriangle>(k, k + 1, k + 2, order));
        return *this;
    }
    Mesh& Flat(Point2D a, Point2D b, Point2D c, float v, int32_t order) { return Add(a, b, c, {v}, {v}, {v}, order); }

    std::unique_ptr<TriangleMeshShadingResolver> Resolver() {
        return std::make_unique<TriangleMeshShadingResolver>(kIdentity, vertices, colours, triangles);
    }
};

std::vector<float> Row(TriangleMeshShadingResolver& r, int32_t y, int32_t x0, int32_t x1, int32_t components = 1) {
    std::vector<float> out(static_cast<size_t>((x1 - x0) * components), -7.0f);
    r.resolve(y, x0, x1, 1, out.data(), out.data() + out.size(), components);
    return out;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-6) << "sample " << k;
}

// The example triangle: (0, 0), (8, 8), (0, 8) with colours 0, 1, 0.5.
Mesh Example() {
    Mesh m;
    m.Add({0, 0}, {8, 8}, {0, 8}, {0}, {1}, {0.5f}, 1);
    return m;
}


TEST(TriangleMeshShadingResolverTest, RowsOfTriangles) {
    struct Case {
        std::string name;
        Mesh mesh;
        int32_t y, x0, x1;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        // Swept at Y = 3.5: crossings 3.5 and 0, samples 0.5, 1.5, 2.5
        // painted, 3.5 and 4.5 copy 2.5.
        {"the example triangle, row 3", Example(), 3, 0, 5, {0.25f, 0.3125f, 0.375f, 0.375f, 0.375f}},
        {"overlap: the higher order number wins, whatever the list order",
         Mesh().Flat({0, 0}, {10, 0}, {0, 10}, 0.7f, 5).Flat({0, 0}, {10, 0}, {0, 10}, 0.2f, 2), 2, 0, 3,
         {0.7f, 0.7f, 0.7f}},
        {"a span with no covered sample: zeros", Example(), 20, 0, 4, {0, 0, 0, 0}},
        {"gaps interpolate between covered samples",
         Mesh().Flat({0, -10}, {1, 10}, {0, 10}, 0.2f, 1).Flat({4, -10}, {5, 10}, {4, 10}, 0.8f, 2), 0, 0, 5,
         {0.2f, 0.35f, 0.5f, 0.65f, 0.8f}},
        {"uncovered ends copy the nearest covered sample", Mesh().Flat({3, -10}, {4, 10}, {3, 10}, 0.6f, 1), 0, 0, 6,
         {0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}},
        // A row centre on the lowest y makes a triangle active, on the
        // highest removes it.
        {"row centre on the lowest y", Mesh().Flat({0, 2.5}, {10, 2.5}, {0, 6}, 0.4f, 1), 2, 0, 2, {0.4f, 0.4f}},
        {"row centre above the lowest y", Mesh().Flat({0, 2.6}, {10, 2.6}, {0, 6}, 0.4f, 1), 2, 0, 2, {0, 0}},
        {"row centre on the highest y", Mesh().Flat({0, -3}, {10, 2.5}, {0, 2.5}, 0.4f, 1), 2, 0, 2, {0, 0}},
        // Thinner than a row between two row centres: never painted, its
        // area filled from its neighbours.
        {"a thin triangle between row centres", Mesh().Flat({0, 3.6}, {10, 4.4}, {0, 4.4}, 0.9f, 1), 4, 0, 3,
         {0, 0, 0}},
        {"a thin triangle is filled from its neighbours",
         Mesh()
             .Flat({0, 0}, {1, 0}, {0, 10}, 0.1f, 1)
             .Flat({2, 4.6}, {3, 4.6}, {2, 5.4}, 0.9f, 2)
             .Flat({4, -10}, {5, 10}, {4, 10}, 0.5f, 3),
         4, 0, 5, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f}},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TriangleMeshShadingResolver> r = c.mesh.Resolver();
        ExpectNear(Row(*r, c.y, c.x0, c.x1), c.expected);
    }
}

// Coverage is its own flag: a colour whose first component is -1 (a Lab a
// or b at the end of its range) is a colour, not a gap.
TEST(TriangleMeshShadingResolverTest, MinusOneIsAColour) {
    Mesh m;
    m.Add({0, -10}, {3, 10}, {0, 10}, {-1, 0.5f}, {-1, 0.5f}, {-1, 0.5f}, 1);
    m.Add({5, -10}, {6, 10}, {5, 10}, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, 2);
    std::unique_ptr<TriangleMeshShadingResolver> r = m.Resolver();
    // Samples 0..1 are covered by the first triangle (crossings 0 and
    // 1.575), sample 5 by the second; 2..4 interpolate from -1 to 1.
    ExpectNear(Row(*r, 0, 0, 6, 2), {-1, 0.5f, -1, 0.5f, -0.5f, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1, 0.5f});
}

TEST(TriangleMeshShadingResolverTest, SweepOrderDoesNotMatter) {
    Mesh m;
    for (int32_t k = 0; k < 12; ++k) {
        const double y = 2.0 * k;
        m.Add({0, y}, {20, y + 7}, {3, y + 13}, {0.1f * (k % 5)}, {0.5f}, {1}, k);
    }
    Mesh copy = m;
    std::unique_ptr<TriangleMeshShadingResolver> fresh = m.Resolver();
    std::unique_ptr<TriangleMeshShadingResolver> swept = copy.Resolver();
    const std::vector<float> first = Row(*fresh, 10, 0, 20);
    for (int32_t y = 0; y <= 20; ++y) Row(*swept, y, 0, 20);
    EXPECT_EQ(Row(*swept, 10, 0, 20), first);  // after row 20: restarted
    EXPECT_EQ(Row(*swept, 10, 0, 20), first);  // the same row again
    EXPECT_EQ(Row(*swept, 10, 5, 9), std::vector<float>(first.begin() + 5, first.begin() + 9));
}

// Triangles name vertices by index: the lists are taken over, copies and
// conversions keep every triangle's colours, and an index beyond the list
// is refused.
TEST(TriangleMeshShadingResolverTest, ListsAndConversion) {
    Mesh m = Example();
    std::vector<Point2D> vertices = m.vertices;
    std::vector<float> colours = m.colours;
    auto r = std::make_unique<TriangleMeshShadingResolver>(kIdentity, vertices, colours, m.triangles);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(colours.empty());
    EXPECT_EQ(r->ComponentsPerVertex(), 1);
    // One component becomes three: v, 1 - v, 0.5.
    EXPECT_TRUE(r->convertVertexColours(
        [](std::vector<float>& c, int32_t a, int32_t b) {
            EXPECT_EQ(a, 7);
            EXPECT_EQ(b, -2);
            std::vector<float> out;
            for (float v : c) out.insert(out.end(), {v, 1 - v, 0.5f});
            c.swap(out);
        },
        7, -2));
    EXPECT_EQ(r->ComponentsPerVertex(), 3);
    ExpectNear(Row(*r, 3, 1, 3, 3), {0.3125f, 0.6875f, 0.5f, 0.375f, 0.625f, 0.5f});

    Mesh bad = Example();
    bad.triangles.push_back(std::make_shared<GourardShadedTriangle>(0, 1, 3, 2));
    try {
        bad.Resolver();
        ADD_FAILURE() << "no exception";
    } catch (const VOZOrivu::Exception& e) {
        EXPECT_EQ(e.Text(), "Invalid type mesh shading specification");
    }

    // Triangles sharing lowest y and order number count once: the first.
    Mesh twice;
    twice.Flat({0, 0}, {10, 0}, {0, 10}, 0.3f, 4).Flat({0, 0}, {10, 10}, {0, 10}, 0.6f, 4);
    std::unique_ptr<TriangleMeshShadingResolver> once = twice.Resolver();
    EXPECT_EQ(once->Triangles().size(), 1u);
    ExpectNear(Row(*once, 1, 0, 2), {0.3f, 0.3f});
}

// Vertices beyond every number leave their triangles out of the sweep and
// of the coverage; the others paint as before.
TEST(TriangleMeshShadingResolverTest, VerticesThatAreNoNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Mesh m = Example();
    m.Flat({nan, 0}, {8, 8}, {0, 8}, 0.9f, 2).Flat({0, -inf}, {8, 8}, {0, 8}, 0.9f, 3);
    m.Flat({0, 1}, {inf, 8}, {0, 8}, 0.9f, 4).Flat({nan, nan}, {nan, 2}, {1, nan}, 0.9f, 0);
    const int32_t rect[4] = {0, 0, 20, 20};
    const VOZOrivu::Private::RessHandle all = VOZOrivu::Private::triangleCoverage(m.vertices, m.triangles, rect);
    Mesh alone = Example();
    const VOZOrivu::Private::RessHandle one = VOZOrivu::Private::triangleCoverage(alone.vertices, alone.triangles, rect);
    ASSERT_TRUE(all && one);
    EXPECT_EQ(all->Area(), one->Area());
    std::unique_ptr<TriangleMeshShadingResolver> r = m.Resolver();
    EXPECT_EQ(r->Triangles().size(), 1u);
    ExpectNear(Row(*r, 3, 0, 5), {0.25f, 0.3125f, 0.375f, 0.375f, 0.375f});
}

// Through the shading's set operation: the caller's lists are left empty
// and the shading answers clamped runs.
TEST(TriangleMeshShadingResolverTest, SetMesh) {
    const int32_t rect[4] = {0, 0, 10, 10};
    VOZOrivu::Shading shading(1, kIdentity, rect, 1, 0.001f);
    Mesh m = Example();
    shading.setMesh(m.vertices, m.colours, m.triangles);
    EXPECT_TRUE(m.vertices.empty());
    EXPECT_TRUE(m.colours.empty());
    VOZOrivu::ColourValue value;
    shading.getColours(value, 3, 0, 5);
    EXPECT_TRUE(value.isValid());
    EXPECT_EQ(value.runLengths, (std::vector<int32_t>{1, 1, 3}));
    ExpectNear(value.values, {0.25f, 0.3125f, 0.375f});
}

}  // namespace meshtest

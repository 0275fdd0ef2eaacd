// The scan parameters of fills and strokes and the normalised, shared
// stroke parameters.
#include <gtest/gtest.h>

#include <array>

#include "ScanParams.h"

using VOZOrivu::ScanParams;

namespace {
// The factor 2 matters: width 2 is expected as half width 1 below, so the stored half width is not
// scaled by this matrix.
const std::array<double, 6> kMatrix = {{2, 0, 0, -2, 10, 20}};

ScanParams Stroke(double width, int32_t cap, int32_t join, double miter, double phase,
                  const GTable<double>& dashes = GTable<double>(), bool hairline = false) {
    // It begins as a fill with flatness 1, so the later checks for kStroke and 0.2 show that
    // SetStroke replaces both values.
    ScanParams p(ScanParams::kNonZero, 1);
    p.SetStroke(0.2f, width, cap, join, miter, hairline, phase, dashes, kMatrix);
    return p;
}
}  // namespace

TEST(ScanParamsTest, Fill) {
    const ScanParams fill(ScanParams::kEvenOdd, 0.5f);
    // The plain number pins the value of kEvenOdd, so renumbering the constants fails here.
    EXPECT_EQ(fill.kind, 1);
    EXPECT_EQ(fill.flatness, 0.5f);
    EXPECT_FALSE(fill.IsStroke());
    EXPECT_EQ(ScanParams().kind, 0);
}

TEST(ScanParamsTest, StrokeValuesAreNormalised) {
    struct Case {
        const char* name;
        double width;
        int32_t cap, join;
        double miter, phase;
        float halfWidth;
        int16_t wantCap, wantJoin;
        float wantMiter, wantPhase;
    };
    // Out-of-range values are replaced, not always clamped to the nearest valid one: miter limit
    // 0.5 turns into 10, while 1 is kept. Caps are bounded only from below: -1 is raised to 0 but
    // 5 comes through, so a reader of lineCap cannot assume an upper bound.
    const Case cases[] = {
        {"miter limit 0.5 becomes 10", 2, 0, 0, 0.5, 0, 1, 0, 0, 10, 0},
        {"miter limit 1 stays", 2, 0, 0, 1, 0, 1, 0, 0, 1, 0},
        {"cap -1 becomes 0", 2, -1, 1, 4, 0, 1, 0, 1, 4, 0},
        {"cap 5 stays", 2, 5, 2, 4, 0, 1, 5, 2, 4, 0},
        {"join -3 becomes 0", 2, 1, -3, 4, 0, 1, 1, 0, 4, 0},
        {"phase -3 becomes 0", 2, 0, 0, 4, -3, 1, 0, 0, 4, 0},
        {"phase 2.5 stays", 2, 0, 0, 4, 2.5, 1, 0, 0, 4, 2.5f},
        {"width 0 gives half width 0", 0, 0, 0, 4, 0, 0, 0, 0, 4, 0},
        {"width 0.3", 0.3, 0, 0, 4, 0, 0.15f, 0, 0, 4, 0},
    };
    for (const Case& c : cases) {
        const ScanParams p = Stroke(c.width, c.cap, c.join, c.miter, c.phase);
        // An assertion, because the lines below dereference strokeParams.
        ASSERT_TRUE(p.IsStroke()) << c.name;
        EXPECT_EQ(p.kind, ScanParams::kStroke) << c.name;
        EXPECT_EQ(p.flatness, 0.2f) << c.name;
        EXPECT_EQ(p.strokeParams->halfWidth, c.halfWidth) << c.name;
        EXPECT_EQ(p.strokeParams->lineCap, c.wantCap) << c.name;
        EXPECT_EQ(p.strokeParams->lineJoin, c.wantJoin) << c.name;
        EXPECT_EQ(p.strokeParams->miterLimit, c.wantMiter) << c.name;
        EXPECT_EQ(p.strokeParams->dashPhase, c.wantPhase) << c.name;
        EXPECT_EQ(p.strokeParams->matrix, kMatrix) << c.name;
        EXPECT_TRUE(p.strokeParams->dashArray.empty()) << c.name;
        EXPECT_EQ(p.strokeParams->strokeAdjust, 0) << c.name;
    }
}

TEST(ScanParamsTest, DashesHairlineAndSharing) {
    GTable<double> dashes;
    dashes.Append(3);
    dashes.Append(2);
    dashes.Append(0.5);
    const ScanParams p = Stroke(1, 0, 0, 10, 4, dashes, true);
    EXPECT_EQ(p.strokeParams->dashArray, (std::vector<double>{3, 2, 0.5}));
    EXPECT_EQ(p.strokeParams->strokeAdjust, 1);

    // Copies share one record, which lives as long as the last of them.
    std::weak_ptr<const VOZOrivu::StrokeParams> watch;
    {
        ScanParams copy = p;
        ScanParams another;
        another = copy;
        EXPECT_EQ(copy.strokeParams.get(), p.strokeParams.get());
        EXPECT_EQ(another.strokeParams.get(), p.strokeParams.get());
        // The three owners are p, copy and another.
        EXPECT_EQ(p.strokeParams.use_count(), 3);
        ScanParams owner = Stroke(1, 0, 0, 10, 0);
        // A weak pointer adds no owner, so it can watch the record without prolonging its life.
        watch = owner.strokeParams;
        ScanParams keeper = owner;
        // Resetting owner releases one of two references; keeper still holds the record until the
        // block ends.
        owner = ScanParams();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    // The block's copies have given up their references, leaving p alone.
    EXPECT_EQ(p.strokeParams.use_count(), 1);

    // A second SetStroke makes new parameters; copies keep the old ones.
    ScanParams changing = p;
    // At this point changing and p share one record, so writing into it in place would alter p as
    // well. Afterwards p still has 1 / 2 = 0.5 and changing has 4 / 2 = 2.
    changing.SetStroke(0.5f, 4, 1, 1, 2, false, 0, GTable<double>(), kMatrix);
    EXPECT_NE(changing.strokeParams.get(), p.strokeParams.get());
    EXPECT_EQ(p.strokeParams->halfWidth, 0.5f);
    EXPECT_EQ(changing.strokeParams->halfWidth, 2.0f);
}

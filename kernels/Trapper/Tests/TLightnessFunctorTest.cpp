// The lightness functor over fills of CMYK and spot tints whose ink and
// lightness answers the test database computes from the tints.
#include <gtest/gtest.h>

#include <cmath>

#include "TLightnessFunctor.h"
#include "TrapperTestSupport.h"

namespace {
namespace lightness {

using namespace Trapper;
using traptest::RectMap;
using traptest::TintDataBase;
using traptest::Tints;

Tints T(double c, double m, double y, double k, double spot = 0) { return traptest::Cmyk(c, m, y, k, spot); }

using Pair = traptest::TwoFills<TintDataBase>;

// ASSERT_TRUE leaves only the function it stands in, so a refused name marks the test as failed
// while the test that called this helper runs on.
void SetInt(TLightnessFunctor& f, const char* name, int32_t v) { ASSERT_TRUE(f.SetParameter(name, &v)) << name; }
void SetBool(TLightnessFunctor& f, const char* name, bool v) { ASSERT_TRUE(f.SetParameter(name, &v)) << name; }
void SetDouble(TLightnessFunctor& f, const char* name, double v) {
    ASSERT_TRUE(f.SetParameter(name, &v)) << name;
}

// Direction 1 means that the second fill spreads into the first, and 2 that the first spreads into
// the second. Swapping cyan and yellow in the first two cases therefore swaps the code, while
// yellow stays the fill that spreads.
TEST(TrapLightnessFunctor, FlatPairs) {
    struct Case {
        const char* what;
        Tints a, b;
        bool allowPullback;
        bool valid, trap, pullback;
        int32_t direction;
    };
    const Case cases[] = {
        // Each has its own ink: the lighter yellow spreads into cyan.
        {"cyan|yellow", T(100, 0, 0, 0), T(0, 0, 100, 0), true, true, true, false, 1},
        {"yellow|cyan", T(0, 0, 100, 0), T(100, 0, 0, 0), true, true, true, false, 2},
        // Cyan covers the lighter cyan in its only ink, pullback off.
        {"cyan|light cyan", T(100, 0, 0, 0), T(50, 0, 0, 0), false, false, false, false, 0},
        {"equal", T(20, 30, 0, 0), T(20, 30, 0, 0), true, false, false, false, 0},
        {"spot|magenta", T(0, 0, 0, 0, 100), T(0, 100, 0, 0), true, true, true, false, 2},
    };
    for (const Case& k : cases) {
        Pair p;
        p.db.tints[p.a] = k.a;
        p.db.tints[p.b] = k.b;
        TLightnessFunctor f(&p.db);
        SetBool(f, "allowpullback", k.allowPullback);
        TAction d;
        f.Evaluate(d, p.a, p.b, nullptr);
        EXPECT_EQ(d.IsValid(), k.valid) << k.what;
        EXPECT_EQ(d.IsTrap(), k.trap) << k.what;
        EXPECT_EQ(d.IsPullback(), k.pullback) << k.what;
        if (k.valid) { EXPECT_EQ(d.DirectionCode(), k.direction) << k.what; }
    }
}

TEST(TrapLightnessFunctor, PullbackFollowsItsSensitivity) {
    // Yellow against cyan and magenta: yellow spreads; pulling cyan back
    // from the dark side leaves an overlap of lightness 36 against 12,
    // (36 − 12) / 78 = 0.31 of the difference.
    for (int32_t sensitivity : {50, 0}) {
        Pair p;
        p.db.tints[p.a] = T(100, 100, 0, 0);
        p.db.tints[p.b] = T(0, 0, 100, 0);
        TLightnessFunctor f(&p.db);
        // The parameter test below gets a pullback ratio of 20 for a sensitivity of 50 and of 100
        // for 0. The 31 percent worked out above lies between the two, so the same tints give no
        // pullback at 50 and a pullback at 0. The trap and its direction must be the same for
        // both.
        SetInt(f, "pullbackluminancesensitivity", sensitivity);
        TAction d;
        f.Evaluate(d, p.a, p.b, nullptr);
        EXPECT_TRUE(d.flags & TAction::kTrap);
        EXPECT_EQ(d.DirectionCode(), 1);
        EXPECT_EQ((d.flags & TAction::kPullback) != 0, sensitivity == 0);
        if (sensitivity == 0) { EXPECT_EQ(d.pullbackInk, 1); }
    }
}

TEST(TrapLightnessFunctor, ZeroLightnessDifferenceNeverPullsBack) {
    Pair p;
    p.db.tints[p.a] = T(0, 0, 100, 0);
    p.db.tints[p.b] = T(100, 100, 0, 0);
    // Both lightnesses are forced to 50, so a share taken of their difference would divide by 0;
    // the isfinite check at the end catches that. Lightness can't pick a side here, and the
    // expected direction 2 goes from the fill with sequence 0 to the one with sequence 1.
    p.db.fixedLightness[p.a] = p.db.fixedLightness[p.b] = 50;
    p.db.sequence[p.a] = 0;
    p.db.sequence[p.b] = 1;
    TLightnessFunctor f(&p.db);
    SetInt(f, "pullbackluminancesensitivity", 0);
    TAction d;
    f.Evaluate(d, p.a, p.b, nullptr);
    EXPECT_FALSE(d.flags & TAction::kPullback);
    EXPECT_TRUE(d.IsTrap());
    EXPECT_EQ(d.DirectionCode(), 2);
    EXPECT_TRUE(std::isfinite(d.share));
}

TEST(TrapLightnessFunctor, ParametersAndTheirDerivedValues) {
    RectMap map({{0, 0, 10, 10}});
    TintDataBase db(map.graph.get());
    TLightnessFunctor f(&db);
    EXPECT_EQ(f.GetFineCount(), 32);
    EXPECT_EQ(f.GetCoarseCount(), 8);
    EXPECT_EQ(f.GetTrapWindow(), 14.0);
    EXPECT_EQ(f.GetPullbackRatio(), 20.0);
    EXPECT_EQ(f.GetPullbackDelta(), 45.0);
    EXPECT_EQ(f.GetFineSpacing(), 0.1);
    EXPECT_EQ(f.GetCoarseSpacing(), 0.2);
    struct Samples {
        int32_t n, fine, coarse;
    };
    // A request of 8 is raised to 12 and 1 << 30 is cut to 65536, while 40 passes unchanged.
    // GetParameter returns the limited count, not the requested one, and finds it under a name in
    // other case.
    for (const Samples& s : {Samples{8, 12, 2}, Samples{40, 40, 3}, Samples{1 << 30, 65536, 3}}) {
        SetInt(f, "NumSamples", s.n);
        EXPECT_EQ(f.GetFineCount(), s.fine);
        EXPECT_EQ(f.GetCoarseCount(), s.coarse);
        EXPECT_EQ(*static_cast<const int32_t*>(f.GetParameter("numsamples")), s.fine);
    }
    struct Sensitivity {
        int32_t s;
        double ratio, delta;
    };
    // -5 gives the same values as 0, and 150 the same as 100: the input is held to the range 0 to
    // 100.
    for (const Sensitivity& s : {Sensitivity{0, 100, 0}, Sensitivity{-5, 100, 0}, Sensitivity{50, 20, 45},
                                 Sensitivity{100, 0, 85}, Sensitivity{150, 0, 85}}) {
        SetInt(f, "pullbackluminancesensitivity", s.s);
        EXPECT_DOUBLE_EQ(f.GetPullbackRatio(), s.ratio) << s.s;
        EXPECT_DOUBLE_EQ(f.GetPullbackDelta(), s.delta) << s.s;
    }
    // The window is 20 * (100 - s) / 100 with s held to 0 to 100: 30 gives 14, 150 counts as 100
    // and gives 0, -20 counts as 0 and gives 20. Only the first element names its type; the bare
    // braces after it are converted to that type.
    for (auto [s, window] : {std::pair<int32_t, double>{30, 14}, {100, 0}, {150, 0}, {-20, 20}}) {
        SetInt(f, "trapluminancesensitivity", s);
        EXPECT_DOUBLE_EQ(f.GetTrapWindow(), window) << s;
    }
    // A spacing of 0 or less, or not a number, leaves the spacing.
    SetDouble(f, "minsampledistance", 283);
    // SetDouble asserts success, so the setter returns true for these values even though it drops
    // them.
    for (double bad : {0.0, -1.0, std::nan("")}) SetDouble(f, "minsampledistance", bad);
    EXPECT_EQ(f.GetFineSpacing(), 283.0);
    // Setting the spacing also sets the coarse one to four times the fine: 4 * 283 = 1132. The
    // defaults 0.1 and 0.2 do not have this factor.
    EXPECT_EQ(f.GetCoarseSpacing(), 1132.0);
    SetDouble(f, "peekdistance", 283.5);
    EXPECT_EQ(f.GetPeekDistance(), 283.5);
    SetInt(f, "smalldensitydelta", 13);
    EXPECT_EQ(f.GetInkThreshold(), 13.0);
    SetInt(f, "samplesensitivity", 9);
    EXPECT_EQ(*static_cast<const int32_t*>(f.GetParameter("samplesensitivity")), 1);
    struct Type {
        const char* name;
        int32_t type;
    };
    // The two distances report type 0, the same as an unknown name, although SetDouble sets both
    // of them above. A type of 0 is thus no proof that a name can't be set.
    const Type types[] = {{"inkopacitymode", 1},         {"SMALLDENSITYDELTA", 1},   {"allowpullback", 2},
                          {"computetrappaints", 2},      {"allowctpullback", 2},     {"allowtrivialctpullback", 2},
                          {"ctdirection", 1},            {"numsamples", 1},          {"trapluminancesensitivity", 1},
                          {"pullbackluminancesensitivity", 1}, {"samplesensitivity", 1}, {"reportnopactions", 2},
                          {"reportnopactionsforcts", 2}, {"minimumcommonlightnessdelta", 3}, {"peekdistance", 0},
                          {"minsampledistance", 0},      {"nosuchname", 0}};
    for (const Type& t : types) EXPECT_EQ(f.GetParameterType(t.name), t.type) << t.name;
    EXPECT_EQ(f.GetParameter("peekdistance"), nullptr);
    EXPECT_EQ(f.GetParameter("nosuchname"), nullptr);
    bool on = false;
    EXPECT_FALSE(f.SetParameter("reportnopactions", &on));
    EXPECT_FALSE(f.SetParameter("nosuchname", &on));
    EXPECT_STREQ(f.GetName(), "TRP_TLightnessFunctor");
}

TEST(TrapLightnessFunctor, ImageDirectionPutsTheTrapOnTheFlatSide) {
    for (bool imageFirst : {true, false}) {
        Pair p;
        TFillRef image = imageFirst ? p.a : p.b, flat = imageFirst ? p.b : p.a;
        p.db.continuous.insert(image);
        p.db.images.insert(image);
        p.db.tints[image] = T(40, 40, 40, 0);
        p.db.tints[flat] = T(0, 0, 0, 100);
        TLightnessFunctor f(&p.db);
        SetInt(f, "ctdirection", 1);
        TCollapsionList edges(TCollapsion::Boundary(p.Shared(), 0));
        TAction d;
        f.Evaluate(d, p.a, p.b, &edges);
        EXPECT_TRUE(d.IsTrap());
        // The image is the spreading fill in both orders: as the first fill it gives 2, as the
        // second 1.
        EXPECT_EQ(d.DirectionCode(), imageFirst ? 2 : 1);
        EXPECT_GT(d.edgeLength, 100.0f);
    }
}

TEST(TrapLightnessFunctor, AShortEdgeIsSampledOnceAtItsMiddle) {
    Pair p;
    p.db.continuous.insert(p.a);
    p.db.tints[p.a] = T(100, 0, 0, 0);
    p.db.tints[p.b] = T(0, 0, 100, 0);
    TLightnessFunctor f(&p.db);
    // The shared edge lies at x = 100. A spacing of 1000 is longer than the edge, so one place at
    // its middle, y = 50, is left, and a peek distance of 10 puts the samples at x = 90 and x =
    // 110, with 1 allowed for rounding.
    SetDouble(f, "minsampledistance", 1000);
    SetDouble(f, "peekdistance", 10);
    TCollapsionList edges(TCollapsion::Boundary(p.Shared(), 0));
    TAction d;
    f.Evaluate(d, p.a, p.b, &edges);
    // Without a recorded sample the loop below would check nothing and pass.
    ASSERT_FALSE(p.db.samples.empty());
    for (const ADT::TIntPoint& s : p.db.samples) {
        EXPECT_NEAR(s.y, 50, 1);
        EXPECT_TRUE(std::abs(s.x - 90) <= 1 || std::abs(s.x - 110) <= 1) << s.x;
    }
    EXPECT_TRUE(d.IsTrap());
    EXPECT_EQ(d.DirectionCode(), 1);
}

}  // namespace lightness
}  // namespace

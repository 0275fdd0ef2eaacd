// Trap decisions: reset, effective values against the engine parameters,
// comparisons and reversal; and the length conversion of the callback
// interface.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "TAction.h"
#include "TException.h"
#include "TUIInterface.h"

namespace {

using namespace Trapper;

// Starts from an action with every flag bit set and several fields changed, so that a field Reset
// forgets would show up.
TEST(TrapAction, ResetKeepsTheHighBitsAndDecidesNothing) {
    TAction a;
    a.flags = 0xffffffffu;
    a.distance = 5;
    a.pullbackInk = 3;
    a.trapPaintA = 9;
    a.share = 0.25f;
    a.Reset();
    // Bits 23 to 31 survive and bits 0 to 22 are cleared, which includes the no-action bit at 22.
    EXPECT_EQ(a.flags, 0xff800000u);
    EXPECT_FALSE(a.IsValid());
    // Distances use -1 for unset because 0 is a value of its own, as the case "own distance 0"
    // below relies on.
    EXPECT_EQ(a.distance, -1);
    EXPECT_EQ(a.pullbackDistance, -1);
    EXPECT_EQ(a.pullbackInk, 0);
    EXPECT_EQ(a.trapPaintA, 0u);
    EXPECT_EQ(a.trapPaintB, 0u);
    EXPECT_EQ(a.miterLimit, 0.0f);
    EXPECT_EQ(a.share, 1.0f);
    EXPECT_EQ(a.edgeLength, 0.0f);
    EXPECT_EQ(a.intensity, -1.0f);
    // Every shape value falls back to the parameters.
    TEngineParameters p;
    // A new action is used here rather than the reset one, whose high bits are still set.
    const TAction fresh;
    EXPECT_EQ(fresh.flags, 0u);
    EXPECT_EQ(fresh.GetDirection(p), p.defaultDirection);
    EXPECT_EQ(fresh.GetDistance(p), p.trapDistance);
    EXPECT_EQ(fresh.GetPullbackDistance(p), p.pullbackDistance);
    EXPECT_EQ(fresh.GetTruncation(p), p.defaultTruncation);
    EXPECT_EQ(fresh.GetCorners(p), p.defaultCorners);
    EXPECT_EQ(fresh.GetEndCaps(p), p.defaultEndCaps);
    EXPECT_EQ(fresh.GetImageTrapColor(p), p.imageTrapColor);
    EXPECT_EQ(fresh.GetJoinMode(p), p.defaultJoinMode);
    EXPECT_EQ(fresh.GetMiterLimit(p), p.miterLimit);
    EXPECT_EQ(fresh.GetIntensity(p), double(p.trapIntensity));
}

// The setters are applied one after another to the same action, so each expectation depends on the
// calls before it.
TEST(TrapAction, KindBitsAndCodes) {
    TAction a;
    a.SetTrap(true);
    EXPECT_TRUE(a.IsValid());
    EXPECT_TRUE(a.IsTrap());
    a.SetReverse(true);
    // Bits 1 and 3: a reverse trap only.
    EXPECT_EQ(a.flags & 0xfu, 0xbu);
    // The low bits are 1011 in binary at this point: bit 2 is clear, and the action counts as a
    // reverse trap but no longer as a trap.
    EXPECT_FALSE(a.IsTrap());
    EXPECT_TRUE(a.IsReverse());
    // Setting pullback takes the reverse kind away again, and the action is once more both a trap
    // and a pullback.
    a.SetPullback(true);
    EXPECT_FALSE(a.IsReverse());
    EXPECT_TRUE(a.IsPullback());
    EXPECT_TRUE(a.IsTrap());
    a.SetNoAction(true);
    EXPECT_EQ(a.flags & TAction::kNoAction, 1u << 22);
    struct Field {
        int32_t shift;
        std::function<int32_t(const TAction&)> get;
    } fields[] = {
        {4, &TAction::TruncationCode}, {7, &TAction::CornersCode},         {10, &TAction::EndCapsCode},
        {13, &TAction::DirectionCode}, {16, &TAction::ImageTrapColorCode}, {19, &TAction::JoinModeCode},
    };
    // The fields lie three bits apart, so a code ranges from 0 to 7. Code 5 at shift 7 gives 640,
    // and comparing the whole word proves that no neighbouring field changed; 8 would need a
    // fourth bit and throws.
    for (const Field& f : fields) {
        TAction b;
        b.SetCode(f.shift, 5);
        EXPECT_EQ(b.flags, 5u << f.shift);
        EXPECT_EQ(f.get(b), 5);
        EXPECT_THROW(b.SetCode(f.shift, 8), ADT::TAccessException);
    }
}

// The parameters get clearly different values, so that each expected number shows which of them
// was used.
TEST(TrapAction, EffectiveValues) {
    TEngineParameters p;
    p.trapDistance = 200;
    p.pullbackTrapDistance = 150;
    p.pullbackDistance = 9;
    p.capExtension = 2.0;
    p.miterLimit = 3.0;
    // Every getter returns double so that distances, factors and truth values fit one table; a
    // true condition compares as 1. The factors come from the parameters: mitered corners give 3.0
    // + 0.5 = 3.5 and tangential caps 2.0 + 0.5 = 2.5. With a distance of 200 that makes a reach
    // of 700 or 500. The plain "reach" case sets no codes and so also depends on the default
    // corners and caps.
    struct Case {
        const char* what;
        std::function<void(TAction&)> set;
        std::function<double(const TAction&)> get;
        double expected;
    } cases[] = {
        {"normal distance", [](TAction& a) { a.SetTrap(true); }, [&](const TAction& a) { return a.GetDistance(p); },
         200},
        {"pullback distance", [](TAction& a) { a.SetPullback(true); },
         [&](const TAction& a) { return a.GetDistance(p); }, 150},
        {"reverse distance", [](TAction& a) { a.SetReverse(true); },
         [&](const TAction& a) { return a.GetDistance(p); }, 150},
        {"own distance 0", [](TAction& a) { a.distance = 0; }, [&](const TAction& a) { return a.GetDistance(p); },
         0},
        {"pullback width", [](TAction& a) { a.pullbackDistance = 3; },
         [&](const TAction& a) { return a.GetPullbackDistance(p); }, 3},
        {"miter 0.1 unset", [](TAction& a) { a.miterLimit = 0.1f; },
         [&](const TAction& a) { return a.GetMiterLimit(p); }, 3.0},
        {"miter 0.11 own", [](TAction& a) { a.miterLimit = 0.11f; },
         [&](const TAction& a) { return a.GetMiterLimit(p); }, double(0.11f)},
        {"intensity 0 unset", [](TAction& a) { a.intensity = 0; },
         [&](const TAction& a) { return a.GetIntensity(p); }, 1.0},
        {"intensity own", [](TAction& a) { a.intensity = 0.5f; },
         [&](const TAction& a) { return a.GetIntensity(p); }, 0.5},
        {"direction 4 both ways", [](TAction& a) { a.SetDirection(4); },
         [&](const TAction& a) { return a.IsBothWays(p) && a.TrapsInDirection(1, p) && a.TrapsInDirection(2, p); },
         1},
        {"direction 1 only", [](TAction& a) { a.SetDirection(1); },
         [&](const TAction& a) { return a.TrapsInDirection(1, p) && !a.TrapsInDirection(2, p) && !a.IsBothWays(p); },
         1},
        {"distance against the direction", [](TAction& a) { a.SetDirection(1); },
         [&](const TAction& a) { return a.GetDistanceInDirection(2, p) * 1000 + a.GetDistanceInDirection(1, p); },
         9 * 1000 + 200},
        {"corner factor mitered", [](TAction& a) { a.SetCode(TAction::kCornersShift, 2); },
         [&](const TAction& a) { return a.GetCornerFactor(p); }, 3.5},
        {"corner factor beveled", [](TAction& a) { a.SetCode(TAction::kCornersShift, 3); },
         [&](const TAction& a) { return a.GetCornerFactor(p); }, 1.0},
        // Mitered corners (3.5) beat tangential caps (2.5): 700.
        {"reach", [](TAction&) {}, [&](const TAction& a) { return a.GetReach(p); }, 700},
        {"reach round caps, rounded corners",
         [](TAction& a) {
             // Neither rounded corners nor round caps lengthen the reach, so it stays at the
             // distance of 200.
             a.SetCode(TAction::kCornersShift, 1);
             a.SetCode(TAction::kEndCapsShift, 2);
         },
         [&](const TAction& a) { return a.GetReach(p); }, 200},
        {"reach tangential caps only", [](TAction& a) { a.SetCode(TAction::kCornersShift, 1); },
         [&](const TAction& a) { return a.GetReach(p); }, 500},
    };
    // Each case gets a new action, so no setting carries over to the next one.
    for (const Case& c : cases) {
        TAction a;
        c.set(a);
        EXPECT_EQ(c.get(a), c.expected) << c.what;
    }
    TAction huge;
    // 1000000000 × 3.5 is 3500000000, above the 32-bit maximum of 2147483647, so the reach throws
    // instead of wrapping.
    huge.distance = 1000000000;
    EXPECT_THROW(huge.GetReach(p), ADT::TAccessException);
    TEngineParameters far = p;
    // Here the distance is ordinary and the cap extension alone drives the product out of range.
    far.capExtension = 1e12;
    EXPECT_THROW(TAction().GetReach(far), ADT::TAccessException);
}

// Pins down which fields each comparison looks at. Settings cover more than geometry: end caps,
// direction, intensity, the pullback values and the no-action bit break equal settings but leave
// the geometry equal. Share, edge length, trap paints and the image trap colour matter to neither.
TEST(TrapAction, EqualSettingsAndGeometry) {
    TAction base;
    base.SetTrap(true);
    base.distance = 100;
    base.SetCode(TAction::kCornersShift, 2);
    struct Case {
        const char* what;
        std::function<void(TAction&)> change;
        bool settings, geometry;
    } cases[] = {
        {"same", [](TAction&) {}, true, true},
        {"share and edge length",
         [](TAction& a) {
             a.share = 0.5f;
             a.edgeLength = 12;
         },
         true, true},
        {"trap paints", [](TAction& a) { a.trapPaintA = 4; }, true, true},
        {"distance", [](TAction& a) { a.distance = 101; }, false, false},
        {"corners", [](TAction& a) { a.SetCode(TAction::kCornersShift, 3); }, false, false},
        {"end caps", [](TAction& a) { a.SetCode(TAction::kEndCapsShift, 1); }, false, true},
        {"direction", [](TAction& a) { a.SetDirection(1); }, false, true},
        {"intensity", [](TAction& a) { a.intensity = 0.5f; }, false, true},
        {"pullback ink", [](TAction& a) { a.pullbackInk = 2; }, false, true},
        {"pullback distance", [](TAction& a) { a.pullbackDistance = 2; }, false, true},
        {"no action", [](TAction& a) { a.SetNoAction(true); }, false, true},
        {"image trap colour", [](TAction& a) { a.SetCode(TAction::kImageTrapColorShift, 3); }, true, true},
        {"not valid", [](TAction& a) { a.flags &= ~TAction::kValid; }, false, false},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy of the base, so a failure points to the one field named
        // in its text.
        TAction other = base;
        c.change(other);
        EXPECT_EQ(base.HasEqualSettings(other), c.settings) << c.what;
        EXPECT_EQ(base.HasEqualGeometry(other), c.geometry) << c.what;
    }
}

TEST(TrapAction, Reversal) {
    // Indexed by direction: 1 and 2 change places, as do 3 and 4, while 0 stays 0.
    const int32_t reversed[] = {0, 2, 1, 4, 3};
    for (int32_t d = 0; d <= 4; ++d) {
        TAction a;
        a.SetDirection(d);
        a.trapPaintA = 11;
        a.trapPaintB = 22;
        TAction onlyDirection = a;
        // ReverseDirection turns the direction only, whereas Reverse below also swaps the two trap
        // paints.
        onlyDirection.ReverseDirection();
        EXPECT_EQ(onlyDirection.DirectionCode(), reversed[d]);
        EXPECT_EQ(onlyDirection.trapPaintA, 11u);
        a.Reverse();
        EXPECT_EQ(a.DirectionCode(), reversed[d]);
        EXPECT_EQ(a.trapPaintA, 22u);
        EXPECT_EQ(a.trapPaintB, 11u);
        // A second reversal has to bring back the direction it started from.
        a.Reverse();
        EXPECT_EQ(a.DirectionCode(), d);
    }
}

// The table covers ties after scaling as well as before: 4.0 × 0.375 is 1.5 and 4.0 × 0.625 is
// 2.5, and both round to 2. The two 32-bit limits themselves still have to convert.
TEST(TrapUIInterface, LengthConversion) {
    struct Case {
        double scale, value;
        int32_t expected;
    } cases[] = {
        {1.0, 2.5, 2},     {1.0, 3.5, 4},       {1.0, -2.5, -2},   {1.0, 2.4999, 2}, {4.0, 0.375, 2},
        {4.0, 0.625, 2},   {1000.0, 0.2, 200},  {1.0, 0.0, 0},     {2.0, -1.25, -2}, {1.0, 2147483647.0, 2147483647},
        {1.0, -2147483648.0, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        TUIInterface ui(c.scale);
        EXPECT_EQ(ui.ConvertLength(c.value), c.expected) << c.scale << " " << c.value;
    }
    TUIInterface ui;
    // One above the largest accepted value. The following lines try a far larger one, a NaN and an
    // infinity, none of which may reach the integer conversion.
    EXPECT_THROW(ui.ConvertLength(2147483648.0), ADT::TAccessException);
    EXPECT_THROW(ui.ConvertLength(1e12), ADT::TAccessException);
    EXPECT_THROW(ui.ConvertLength(std::numeric_limits<double>::quiet_NaN()), ADT::TAccessException);
    EXPECT_THROW(ui.ConvertLength(std::numeric_limits<double>::infinity()), ADT::TAccessException);
    EXPECT_EQ(ui.Query(), 0);
    // The report calls do nothing in the base class, so Query still answers 0 after them.
    ui.Report1(3);
    ui.Report2(1, 2);
    ui.Report3(1, 2, 3);
    EXPECT_EQ(ui.Query(), 0);
    ui.Flush();
    // The program-wide instances: one for databases, one for engines.
    EXPECT_NE(TUIInterface::DataBaseInterface().get(), TUIInterface::EngineInterface().get());
    // Repeated calls have to return the same object, not an equal new one, because its users share
    // it.
    EXPECT_EQ(TUIInterface::DataBaseInterface().get(), TUIInterface::DataBaseInterface().get());
    EXPECT_EQ(TUIInterface::DataBaseInterface()->GetScale(), 1.0);
}

}  // namespace

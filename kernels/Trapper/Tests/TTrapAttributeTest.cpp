// The element attributes of trap pieces.
#include <gtest/gtest.h>

#include "TTrapAttribute.h"
#include "TrapperTestSupport.h"

namespace {
namespace attributes {

using namespace Trapper;

// Records what the attribute asks of the database. The fixed answer of 0.5 differs from every
// intensity passed in below, so a result of 0.5 proves that the adjusted value was used.
class IntensityDataBase : public traptest::RecordingDataBase {
public:
    double AdjustIntensity(double intensity, const void* element, const void* context) override {
        asked.push_back(intensity);
        lastElement = element;
        lastContext = context;
        return 0.5;
    }
    bool EqualElementAttributes(const GeoMapper::TElementAttribute* a,
                                const GeoMapper::TElementAttribute* b) override {
        ++compared;
        // Equality is pointer identity here, so an attribute equals only itself.
        return a == b;
    }
    std::vector<double> asked;
    const void* lastElement = nullptr;
    const void* lastContext = nullptr;
    int compared = 0;
};

// Builds a valid decision with distinct paints, 11 for a and 22 for b, so that a test can tell
// which fill's paint was taken. Direction 0 leaves the choice to the engine parameters, and a
// negative intensity counts as not set.
TAction Spec(uint32_t bits, int32_t direction = 0, float intensity = -1.0f) {
    TAction a;
    a.flags |= bits | TAction::kValid;
    a.SetDirection(direction);
    a.intensity = intensity;
    a.trapPaintA = 11;
    a.trapPaintB = 22;
    a.pullbackInk = 3;
    return a;
}

TEST(TrapElementAttribute, KindsIntensityAndPaint) {
    IntensityDataBase db;
    TEngineParameters p;
    // Only the addresses matter: they must come back unchanged in the database call.
    const int element = 0, context = 0;
    TElementAttribute both(&element, 7, Spec(TAction::kTrap | TAction::kReverse), &db, p, &context);
    EXPECT_FALSE(both.IsNormalTrap());
    EXPECT_TRUE(both.IsReverseTrap());
    EXPECT_FALSE(both.IsPullbackTrap());
    EXPECT_EQ(both.GetSource(), 7);
    // 1.0 by default: not adjusted.
    EXPECT_TRUE(db.asked.empty());
    struct Case {
        float intensity;
        bool adjusted;
        float result;
    };
    // The first two cases enclose the limit for adjusting: 0.99f is still adjusted, while 0.991f
    // passes through untouched. As a float 0.99 lies slightly above the double 0.99, so the
    // precision of the comparison matters.
    for (const Case& k : {Case{0.99f, true, 0.5f}, Case{0.991f, false, 0.991f}, Case{0.2f, true, 0.5f}}) {
        db.asked.clear();
        TElementAttribute a(&element, 0, Spec(TAction::kTrap, 2, k.intensity), &db, p, &context);
        EXPECT_EQ(!db.asked.empty(), k.adjusted) << k.intensity;
        EXPECT_FLOAT_EQ(a.GetIntensity(), k.result);
        if (k.adjusted) {
            EXPECT_EQ(db.lastElement, &element);
            EXPECT_EQ(db.lastContext, &context);
        }
    }
    // The paint of the spreading fill: b for direction 1, a otherwise.
    for (auto [defaultDirection, paint] : {std::pair<int32_t, TPaintHandle>{1, 22}, {2, 11}}) {
        // The decision has direction 0, so this default decides which fill spreads.
        p.defaultDirection = defaultDirection;
        TElementAttribute a(&element, 0, Spec(TAction::kTrap), &db, p, nullptr);
        EXPECT_EQ(a.GetTrapPaint(), paint);
    }
    p.defaultDirection = 3;
    TElementAttribute pullback(&element, 0, Spec(TAction::kPullback, 0, 0.3f), &db, p, nullptr);
    EXPECT_TRUE(pullback.IsBothWays());
    // The decision's own 0.3 does not count for a pullback, whose effective intensity is full.
    EXPECT_EQ(pullback.GetEffectiveIntensity(), 1.0);
    EXPECT_EQ(pullback.GetPullbackInk(), 3);
    EXPECT_EQ(pullback.GetImageTrapColor(), p.imageTrapColor);
    EXPECT_EQ(pullback.GetJoinMode(), p.defaultJoinMode);
    EXPECT_EQ(pullback.GetReach(), Spec(TAction::kPullback).GetReach(p));
    EXPECT_TRUE(pullback.Compare(&pullback));
    EXPECT_FALSE(pullback.Compare(&both));
    // Compare leaves the verdict to the database both times, even when an attribute is compared
    // with itself.
    EXPECT_EQ(db.compared, 2);
    EXPECT_THROW(TElementAttribute(&element, 0, Spec(TAction::kTrap), nullptr, p, nullptr), ADT::TAccessException);
}

// Opacity is 1 for the transparent attribute and 2 for the opaque one, and a trap counts as
// opaque. A null source element is accepted.
TEST(TrapElementAttribute, TypesAndOpacity) {
    IntensityDataBase db;
    TEngineParameters p;
    GeoMapper::TTransparentElementAttribute transparent;
    GeoMapper::TOpaqueElementAttribute opaque;
    TElementAttribute trap(nullptr, 0, Spec(TAction::kTrap), &db, p, nullptr);
    const GeoMapper::TAttributeBase* all[3] = {&transparent, &opaque, &trap};
    const int32_t opacity[3] = {1, 2, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(all[i]->IsElement());
        EXPECT_FALSE(all[i]->IsGroup());
        // The array holds base pointers, so the cast is needed to reach GetOpacity. It cannot give
        // null, as all three objects are element attributes.
        EXPECT_EQ(dynamic_cast<const GeoMapper::TElementAttribute*>(all[i])->GetOpacity(), opacity[i]);
    }
    EXPECT_EQ(&TRichAttribute::Instance(), &TRichAttribute::Instance());
    EXPECT_EQ(TRichAttribute::Instance().GetOpacity(), 2);
}

}  // namespace attributes
}  // namespace

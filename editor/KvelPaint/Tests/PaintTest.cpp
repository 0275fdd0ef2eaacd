/*
 * Checks what paints share through flat paints: their type, equality, colour space and the path
 * from factory to paint and back. A factory holds editable values and CreatePaint makes a separate
 * paint from them, while CreateFactory starts a new factory from a finished paint. Equality needs
 * the same type first and then leaves the details to the paint's own comparison.
 */
#include <gtest/gtest.h>

#include "Paint.h"
#include "KvelPaintTestSupport.h"

namespace {

using namespace KvelPaint;
using KvelColor::TintList;

using kvelpainttest::Process;

TintList Tints(float cyan, float black) {
    TintList list;
    list.GetEntries().emplace_back(cyan, &Process(0));
    list.GetEntries().emplace_back(black, &Process(3));
    return list;
}

// A paint of another kind that would be equal by colour.
class OtherPaint : public Paint {
public:
    // Claims the linear type and calls itself equal to everything, so a comparison with a flat
    // paint can fail only if the types are compared before IsEqual is asked.
    OtherPaint() : Paint(LinearShading, Transformation()) {}
    std::shared_ptr<PaintFactory> CreateFactory() const override { return nullptr; }
    KvelColor::SeparationSet GetColorSpace() const override { return Tints(0.5f, 0).GetColorSpace(); }
    bool IsEqual(const Paint&) const override { return true; }
};

TEST(PaintTest, TypesOfPaints) {
    EXPECT_EQ(GetType(nullptr), Paint::None);
    EXPECT_EQ(GetType(MakeFlatPaint(Tints(0.5f, 0))), Paint::Flat);
    // The numeric values are pinned, so inserting a kind in the middle of the enumeration fails
    // here.
    EXPECT_EQ(static_cast<int32_t>(Paint::Picture), 9);
    EXPECT_EQ(static_cast<int32_t>(Paint::Pattern), 10);
    EXPECT_EQ(static_cast<int32_t>(Paint::TensorPatchShading), 8);
}

TEST(PaintTest, FlatPaintEquality) {
    const std::shared_ptr<const Paint> paint = MakeFlatPaint(Tints(0.5f, 0.2f));
    EXPECT_TRUE(*paint == *paint);
    // Tints compare with a small tolerance: a difference of 0.000005 is equal, one of 0.0001 is
    // not.
    EXPECT_TRUE(*paint == *MakeFlatPaint(Tints(0.500005f, 0.2f)));
    EXPECT_TRUE(*paint != *MakeFlatPaint(Tints(0.5001f, 0.2f)));
    const OtherPaint other;
    EXPECT_FALSE(*paint == other);
    EXPECT_FALSE(other == *paint);

    FlatPaintFactory turned(Tints(0.5f, 0.2f));
    turned.GetTransformation() = Transformation(0, 1, -1, 0, 1000, 0);
    const std::shared_ptr<const Paint> rotated = turned.CreatePaint();
    EXPECT_TRUE(rotated->GetTransformation() == Transformation(0, 1, -1, 0, 1000, 0));
    // The quarter turn is stored in the paint but left out of flat equality, since a single colour
    // looks the same however it is turned.
    EXPECT_TRUE(*rotated == *paint);
}

TEST(PaintTest, FactoriesRecreateThePaint) {
    FlatPaintFactory made(Tints(0.3f, 1));
    made.GetTransformation() = Transformation::Translation(5, 6);
    const std::shared_ptr<const Paint> paint = made.CreatePaint();
    const std::shared_ptr<PaintFactory> factory = paint->CreateFactory();
    ASSERT_TRUE(factory);
    EXPECT_EQ(factory->GetType(), Paint::Flat);
    const std::shared_ptr<const Paint> again = factory->CreatePaint();
    EXPECT_NE(again.get(), paint.get());
    EXPECT_TRUE(*again == *paint);
    // Compared separately, because equality of flat paints would not notice a lost transformation.
    EXPECT_TRUE(again->GetTransformation() == paint->GetTransformation());
    // Changing the factory afterwards leaves the paints alone.
    static_cast<FlatPaintFactory&>(*factory).GetColor().GetEntries()[0].value = 0.9f;
    EXPECT_TRUE(*again == *paint);
    // The factory does take the new value, so the next paint it makes has cyan 0.9 and differs
    // from the first one's 0.3.
    EXPECT_FALSE(*factory->CreatePaint() == *paint);

    const KvelColor::SeparationSet space = paint->GetColorSpace();
    ASSERT_EQ(space.size(), 2u);
    EXPECT_EQ(&space.GetEntries()[1].GetSeparation(), &Process(3));
}

TEST(PaintTest, ADefaultFactoryMakesAnEmptyColorSpace) {
    const std::shared_ptr<const Paint> paint = FlatPaintFactory().CreatePaint();
    const KvelColor::SeparationSet space = paint->GetColorSpace();
    EXPECT_TRUE(space.empty());
    EXPECT_FALSE(space.IsSparse());
    EXPECT_FALSE(space.IsAll());
    EXPECT_TRUE(paint->GetTransformation() == Transformation());
    const auto& flat = static_cast<const FlatPaint&>(*paint);
    EXPECT_EQ(flat.GetColor().GetAllValue(), 0.0f);
}

}  // namespace

// Appearances: defaults, what capture takes and apply gives by selection,
// copies that share no paint, and paints refitted to an object's box.
#include <gtest/gtest.h>

#include <cmath>

#include "Appearance.h"
#include "ColorFunction.h"
#include "ContentClasses.h"
#include "CopyContext.h"
#include "PathBuilder.h"
#include "PictureTestSupport.h"
#include "ShadingPaint.h"

using namespace KvelDoc;

namespace appearance_test {

// A function-local static is initialized once, so the library is set up on the first call and
// later calls cost nothing. The comma expression just supplies a value to store.
void Ready() {
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
}

KvelColor::ChannelList OneChannel() {
    KvelColor::ChannelList list;
    list.GetEntries().emplace_back(0, &picture_support::Process(0));
    return list;
}

// Goes from 0 to 1 in one component, which matches the single channel of OneChannel.
std::shared_ptr<KvelPaint::ExponentialColorFunction> Ramp() {
    const float c0[] = {0.0f};
    const float c1[] = {1.0f};
    return std::make_shared<KvelPaint::ExponentialColorFunction>(c0, c1, 1, 1.0);
}

// Sets the radii and leaves the centres at the factory's defaults, so the centres seen after a
// refit come from the box.
std::shared_ptr<const KvelPaint::Paint> Circular(int32_t r0, int32_t r1) {
    KvelPaint::CircularShadingPaintFactory factory(OneChannel());
    factory.GetColorFunction() = Ramp();
    factory.GetStartRadius() = r0;
    factory.GetEndRadius() = r1;
    return factory.CreatePaint();
}

std::shared_ptr<const KvelPaint::Paint> Flat(float cyan) {
    KvelColor::TintList tints;
    tints.GetEntries().emplace_back(cyan, &picture_support::Process(0));
    return KvelPaint::MakeFlatPaint(tints);
}

// Returns an object the caller owns; the tests wrap it in a unique_ptr at once.
Path* Square(int32_t x, int32_t y, int32_t size) {
    Ready();
    return new Path(KvelObj::MakeRectanglePath(KvelObj::Rectangle(x, y, size, size)));
}


TEST(AppearanceTest, EdgeCases) {
    Ready();
    // Defaults.
    const Appearance fresh;
    EXPECT_EQ(fresh.GetLineWidth(), 0);
    EXPECT_EQ(fresh.GetLineJoin(), 2);
    EXPECT_EQ(fresh.GetLineCap(), 1);
    EXPECT_EQ(fresh.GetMiterLimit(), 4.0);
    EXPECT_TRUE(fresh.GetDashArray().empty());
    EXPECT_FALSE(fresh.HasFillPaint() || fresh.HasStrokePaint() || fresh.GetTransparency());
    EXPECT_TRUE(fresh.GetFirstFlag() && fresh.GetSecondFlag());
    // Capturing the fill only leaves the stroke settings.
    {
        std::unique_ptr<Path> path(Square(0, 0, 1000));
        path->SetFillPaint(Flat(0.5f));
        path->SetStrokePaint(Flat(1.0f));
        path->SetLineWidth(700);
        Appearance taken;
        // A marker value: had the capture of the fill also taken the stroke settings, the width
        // would be 700 instead of 3.
        taken.SetLineWidth(3);
        taken.Capture(*path, Appearance::kFill);
        ASSERT_TRUE(taken.HasFillPaint());
        EXPECT_TRUE(*taken.GetFillPaint() == *path->FillPaint());
        EXPECT_FALSE(taken.HasStrokePaint());
        EXPECT_EQ(taken.GetLineWidth(), 3);
        taken.Capture(*path, Appearance::kStroke);
        EXPECT_EQ(taken.GetLineWidth(), 700);
        EXPECT_TRUE(taken.HasStrokePaint());
    }
    // Without a transparency a group gets none, a path a default one.
    {
        const Appearance plain;
        CopyContext context(nullptr, 0);
        Group group;
        // Given a transparency first, so that the null below shows that Apply took it away.
        group.SetTransparency(std::make_shared<KvelBlend::Transparency>(KvelBlend::Multiply, 0.5f, 0.5f, false, false,
                                                                       false));
        plain.Apply(group, context, Appearance::kTransparency);
        EXPECT_EQ(group.GetTransparency(), nullptr);
        std::unique_ptr<Path> path(Square(0, 0, 10));
        // Taken away first, so that the default transparency found afterwards must come from
        // Apply.
        path->SetTransparency(nullptr);
        plain.Apply(*path, context, Appearance::kTransparency);
        ASSERT_NE(path->GetTransparency(), nullptr);
        EXPECT_TRUE(path->GetTransparency()->IsEqual(KvelBlend::Transparency()));
    }
    // A circle over 100 x 40: radius 20 at the centre, the order of the radii
    // kept.
    for (const bool shrinking : {false, true}) {
        // The centre is (100 / 2, 40 / 2) and the radius half the shorter side, 40 / 2 = 20. The
        // old radii only decide the direction: the larger becomes 20 and the smaller 0, so 50 to
        // 10 turns into 20 to 0.
        const auto refit = RefitPaint(KvelObj::Rectangle(0, 0, 100, 40), KvelObj::Transformation(),
                                      shrinking ? Circular(50, 10) : Circular(10, 50));
        const auto& c = static_cast<const KvelPaint::CircularShadingPaint&>(*refit);
        EXPECT_EQ(c.GetStartCenter(), KvelObj::Point(50, 20));
        EXPECT_EQ(c.GetEndCenter(), KvelObj::Point(50, 20));
        EXPECT_EQ(c.GetStartRadius(), shrinking ? 20 : 0);
        EXPECT_EQ(c.GetEndRadius(), shrinking ? 0 : 20);
    }
    // A picture stretched over the box whatever its aspect.
    {
        auto picture = picture_support::MakePaint(
            picture_support::MakeSource(3, 1, 1, 0, {0, 0, 0}), 1, false);
        const auto refit = RefitPaint(KvelObj::Rectangle(100, 200, 400, 900),
                                      KvelObj::Transformation(1, 0, 0, 1, 5, 7), picture);
        const KvelObj::Transformation& m = refit->GetTransformation();
        // The matrix scales by the box size, 400 by 900, ignoring the 3 x 1 picture. The offset
        // adds the box origin to the given translation: 100 + 5 = 105 and 200 + 7 = 207.
        EXPECT_EQ(m, KvelObj::Transformation(400, 0, 0, 900, 105, 207));
    }
    // An axis across the box through its centre.
    {
        KvelPaint::LinearShadingPaintFactory factory(OneChannel());
        factory.GetColorFunction() = Ramp();
        // The diagonal axis set here does not survive the refit: the new one runs level from the
        // left edge to the right at half height, 100 / 2 = 50. Its points stay in box coordinates,
        // and the placement is kept apart as the paint's transformation.
        factory.GetEnd() = KvelObj::Point(10, 10);
        const KvelObj::Transformation placed(2, 0, 0, 2, 0, 0);
        const auto refit = RefitPaint(KvelObj::Rectangle(0, 0, 200, 100), placed, factory.CreatePaint());
        const auto& l = static_cast<const KvelPaint::LinearShadingPaint&>(*refit);
        EXPECT_EQ(l.GetStart(), KvelObj::Point(0, 50));
        EXPECT_EQ(l.GetEnd(), KvelObj::Point(200, 50));
        EXPECT_EQ(l.GetTransformation(), placed);
    }
    // An empty rotated box gives the very paint back; a flat paint is kept.
    const auto circle = Circular(0, 10);
    // Comparing shared pointers compares addresses, so this asks for the same object and not for
    // an equal one.
    EXPECT_EQ(RefitPaintToRotatedBox(KvelObj::RotatedRectangle(KvelObj::Rectangle(0, 0, 0, 10), 0.5), circle), circle);
    const auto flat = Flat(0.2f);
    EXPECT_EQ(RefitPaint(KvelObj::Rectangle(0, 0, 5, 5), KvelObj::Transformation(), flat), flat);
    // A rotated box: the circle in the box's own frame, turned with it.
    {
        // acos(0) is a quarter turn. The radius is still 20, from the unrotated 100 x 40 box, and
        // the turn shows in the matrix, whose b is the sine of the angle, 1. A tolerance is needed
        // as the angle is rounded.
        const double angle = std::acos(0.0);
        const auto refit =
            RefitPaintToRotatedBox(KvelObj::RotatedRectangle(KvelObj::Rectangle(0, 0, 100, 40), angle), circle);
        EXPECT_EQ(static_cast<const KvelPaint::CircularShadingPaint&>(*refit).GetEndRadius(), 20);
        EXPECT_NEAR(refit->GetTransformation().b, 1.0, 1e-12);
    }
    // Copies: equal paints, not the same objects.
    {
        Appearance source;
        source.SetFillPaint(Flat(0.3f));
        source.SetStrokePaint(circle);
        source.SetTransparency(std::make_shared<KvelBlend::Transparency>());
        const Appearance copy(source);
        // The pointers must differ while the pointed-to values are equal. A shared object would
        // pass the second check but not the first.
        EXPECT_NE(copy.GetFillPaint(), source.GetFillPaint());
        EXPECT_TRUE(*copy.GetFillPaint() == *source.GetFillPaint());
        EXPECT_NE(copy.GetStrokePaint(), source.GetStrokePaint());
        EXPECT_TRUE(*copy.GetStrokePaint() == *source.GetStrokePaint());
        EXPECT_NE(copy.GetTransparency(), source.GetTransparency());
        EXPECT_TRUE(copy.GetTransparency()->IsEqual(*source.GetTransparency()));
        // Assignment is a path of its own beside the copy constructor and has to make new paints
        // as well.
        Appearance assigned;
        assigned = source;
        EXPECT_NE(assigned.GetFillPaint(), source.GetFillPaint());
        EXPECT_TRUE(*assigned.GetFillPaint() == *source.GetFillPaint());
    }
    EXPECT_FALSE(DashArraysDiffer({1, 2}, {1, 2}));
    EXPECT_TRUE(DashArraysDiffer({1, 2}, {1, 3}));
    // A differing length is enough, even when the shorter array is the beginning of the longer
    // one.
    EXPECT_TRUE(DashArraysDiffer({1}, {1, 1}));
}

// A shading whose domain has no width would divide by zero: the paint is
// kept as it was. One with a domain maps it onto the box.
TEST(AppearanceTest, OtherShadingsMapTheirDomain) {
    Ready();
    // Width 0 takes the branch that hands back the same paint, width 10 the one that builds a
    // mapping.
    for (const double width : {0.0, 10.0}) {
        KvelPaint::DefaultShadingPaintFactory factory(KvelPaint::Paint::FreeFormShading, OneChannel());
        factory.GetBoundingBox() = KvelPaint::PdfRectangle(5, 5, width, 20);
        const auto paint = factory.CreatePaint();
        const auto refit = RefitPaint(KvelObj::Rectangle(100, 0, 50, 40), KvelObj::Transformation(), paint);
        if (width == 0) {
            EXPECT_EQ(refit, paint);
        } else {
            const KvelObj::Transformation& m = refit->GetTransformation();
            // The scale is box size over domain size, 50 / 10 = 5 and 40 / 20 = 2. The offset
            // brings the domain's corner (5, 5) to the box's corner (100, 0): 100 - 5 * 5 = 75 and
            // 0 - 5 * 2 = -10.
            EXPECT_EQ(m, KvelObj::Transformation(5, 0, 0, 2, 100 - 25, -10));
            EXPECT_TRUE(std::isfinite(m.a) && std::isfinite(m.d));
        }
    }
}

// Applying paints refits them to the receiving object's box.
TEST(AppearanceTest, ApplyRefitsToTheObject) {
    Ready();
    Appearance look;
    // This radius says nothing about the result; the refit replaces it by half the side of the
    // receiving object's box.
    look.SetFillPaint(Circular(0, 5));
    look.SetStrokePaint(Flat(1.0f));
    look.SetLineWidth(250);
    std::unique_ptr<Path> path(Square(1000, 2000, 400));
    CopyContext context(nullptr, 0);
    look.Apply(*path, context, Appearance::kFill | Appearance::kStroke);
    const auto& fill = static_cast<const KvelPaint::CircularShadingPaint&>(*path->FillPaint());
    // Asked from the path itself, so the checks state how paint and box relate instead of
    // repeating coordinates. The box is square, so half its width is also half its shorter side.
    const KvelObj::Rectangle box = path->GetBoundingBox(1, 1.0);
    EXPECT_EQ(fill.GetEndRadius(), box.width.value / 2);
    EXPECT_EQ(fill.GetStartCenter(), KvelObj::GetCenter(box));
    EXPECT_EQ(path->GetLineWidth(), 250);
    EXPECT_TRUE(*path->StrokePaint() == *Flat(1.0f));
}

}  // namespace appearance_test

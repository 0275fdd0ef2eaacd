// Fillable objects: the fill paint and rule setters with their reports,
// the fill area built on demand (region step for nonzero fills, the parent
// group's clip), paints following transformations, and the unlink property.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ChangesNotifier.h"
#include "ContentClasses.h"
#include "CopyContext.h"
#include "Paint.h"
#include "PathBuilder.h"
#include "PdfBindings.h"

using namespace KvelDoc;

namespace fillable_test {

// Checks how a fillable object turns its geometry, paint and rule into a fill area, and when that
// area has to be built again. The helpers make polygons and paints and pick the fill compounds out
// of an object's children. A typical test adds a path to a content, gives it geometry and a paint,
// calls UpdateFillArea and then examines the compounds or the bounding box. Other tests clear the
// content's modified mark first and watch which setters raise it again.
KvelObj::Compound* Polygons(const std::vector<std::vector<KvelObj::Point>>& polygons, bool closed = true) {
    // A static local is initialized once, so the geometry library is started by the first call and
    // not again. The comma expression only supplies a value to store.
    static const bool ready = (KvelObj::Initialize(), true);
    (void)ready;
    auto* compound = new KvelObj::Compound;
    for (const auto& points : polygons) {
        KvelObj::PathBuilder builder;
        // Taking the front point requires every polygon to have at least one.
        builder.MoveTo(points.front());
        for (size_t i = 1; i < points.size(); ++i) builder.LineTo(points[i]);
        // Closing joins the last point to the first, while an open outline stays a plain line,
        // which the case without area needs.
        compound->Append(KvelObj::AsOutline(closed ? builder.Close() : builder.Finish()));
    }
    return compound;
}

// Gives the four corners in order, without repeating the first, since Polygons closes the outline.
std::vector<KvelObj::Point> Square(int32_t x, int32_t y, int32_t size) {
    return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}

// Walks the object's children and keeps those that carry every bit of the fill area flag, which is
// why the masked value is compared with the whole constant. Children flagged as content are left
// out, and the cast relies on these two tests. The pointers are borrowed from the object, so fetch
// them again after a rebuild.
std::vector<KvelObj::Compound*> FillArea(Fillable& object) {
    std::vector<KvelObj::Compound*> out;
    for (KvelDB::Object* at = object.head; at != nullptr; at = at->next)
        if ((at->flags & Fillable::kFillArea) == Fillable::kFillArea && (at->flags & KvelDB::kContent) == 0)
            out.push_back(static_cast<KvelObj::Compound*>(at));
    return out;
}

size_t OutlineCount(const KvelObj::Compound& compound) {
    size_t count = 0;
    for (auto at = compound.begin(); at != compound.end(); ++at) ++count;
    return count;
}

// Each call makes a separate paint, so two results are equal in value without being the same
// object.
std::shared_ptr<const KvelPaint::Paint> Flat() { return KvelPaint::MakeFlatPaint(KvelColor::TintList(0.5f)); }

// A paint that is not flat, with a factory that keeps its transformation.
class FillableTestShading : public KvelPaint::Paint {
public:
    explicit FillableTestShading(const KvelPaint::Transformation& m) : Paint(LinearShading, m) {}
    // Only declared here, because its body needs the factory class, whose own CreatePaint needs
    // this class to be complete.
    std::shared_ptr<KvelPaint::PaintFactory> CreateFactory() const override;
    KvelColor::SeparationSet GetColorSpace() const override { return KvelColor::SeparationSet(); }
    // Any two of these count as equal, so a test that wants to see a replaced paint has to compare
    // pointers.
    bool IsEqual(const Paint&) const override { return true; }
};

class FillableTestShadingFactory : public KvelPaint::PaintFactory {
public:
    explicit FillableTestShadingFactory(const KvelPaint::Paint& paint) : PaintFactory(paint) {}
    std::shared_ptr<const KvelPaint::Paint> CreatePaint() const override {
        // Uses the factory's transformation, so a change made to the factory after it was created
        // ends up in the new paint.
        return std::make_shared<FillableTestShading>(GetTransformation());
    }
};

std::shared_ptr<KvelPaint::PaintFactory> FillableTestShading::CreateFactory() const {
    return std::make_shared<FillableTestShadingFactory>(*this);
}

struct ChangeCounter : ContentListener {
    // Adds up the single changes and not the calls, so one notification carrying two changes
    // counts as two.
    void ContentChanged(Content*, const ContentChanges& changes) override { count += changes.GetChanges().size(); }
    size_t count = 0;
};

}  // namespace fillable_test

using namespace fillable_test;

TEST(FillableTest, WithoutAPaintThereIsNoFillArea) {
    Content content;
    auto* path = new Path;
    content.AddObject(path);
    path->AddSourceGeometry(Polygons({Square(0, 0, 1000)}));
    path->UpdateFillArea();
    EXPECT_TRUE(FillArea(*path).empty());
    EXPECT_TRUE(path->GetBoundingBox(2, 1.0).IsEmpty());
    EXPECT_FALSE(path->IsFilled());
}

TEST(FillableTest, InsideAClippingPathNothingIsFilled) {
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    // The flag is set on the group and not on the path, so the path has to consult its parent to
    // know that it is not filled.
    group->SetClippingPath(true);
    auto* path = new Path;
    group->AddObject(path);
    path->AddSourceGeometry(Polygons({Square(0, 0, 1000)}));
    // With geometry and a paint in place, only the clipping group can be the reason for the
    // missing fill.
    path->SetFillPaint(Flat());
    EXPECT_FALSE(path->IsFilled());
    path->UpdateFillArea();
    EXPECT_TRUE(FillArea(*path).empty());
}

TEST(FillableTest, TheRuleOfAnUnfilledObjectChangesQuietly) {
    Content content;
    auto* path = new Path;
    content.AddObject(path);
    // Adding the path may have marked the content already, so the mark is cleared to let the check
    // below see the rule change alone.
    content.GetSource()->ClearChanges(PdfContent::kModified);
    EXPECT_EQ(path->GetFillRule(), Fillable::kEvenOdd);
    path->SetFillRule(Fillable::kNonZero);
    EXPECT_EQ(path->GetFillRule(), Fillable::kNonZero);
    // The rule is stored, but without a paint it affects nothing visible, so the content is not
    // marked.
    EXPECT_FALSE(content.GetSource()->IsModified());
    path->SetFillPaint(Flat());
    // Setting the paint is a change of its own; without this reset the check could not tell it
    // from the rule change.
    content.GetSource()->ClearChanges(PdfContent::kModified);
    path->SetFillRule(Fillable::kEvenOdd);
    EXPECT_TRUE(content.GetSource()->IsModified());
}

TEST(FillableTest, TheSamePaintChangesNothingAnEqualOneReplacesIt) {
    Content content;
    auto* path = new Path;
    content.AddObject(path);
    path->AddSourceGeometry(Polygons({Square(0, 0, 1000)}));
    const auto paint = Flat();
    path->SetFillPaint(paint);
    path->UpdateFillArea();
    content.GetSource()->ClearChanges(PdfContent::kModified);
    // Passing the paint already in use must leave both the content and the built fill area
    // untouched.
    path->SetFillPaint(paint);
    EXPECT_FALSE(content.GetSource()->IsModified());
    EXPECT_FALSE(path->IsFillAreaOutOfDate());
    const auto equal = Flat();
    // Secures the premise of this half: the paints are equal in value, so what follows shows that
    // the setter compares identity.
    ASSERT_TRUE(*equal == *paint);
    path->SetFillPaint(equal);
    EXPECT_TRUE(content.GetSource()->IsModified());
    EXPECT_EQ(path->FillPaint(), equal);
    EXPECT_TRUE(path->IsFillAreaOutOfDate());
    path->UpdateFillArea();
    ASSERT_EQ(FillArea(*path).size(), 1u);
    // The rebuilt compound must hold the very paint just set, not the earlier equal one.
    EXPECT_EQ(FillArea(*path)[0]->GetPaint(), equal);
}

TEST(FillableTest, AShadingFollowsARotationAFlatPaintDoesNot) {
    const KvelObj::Transformation rotation(0, 1, -1, 0, 0, 0);
    {
        Content content;
        auto* path = new Path;
        content.AddObject(path);
        const auto flat = Flat();
        path->SetFillPaint(flat);
        // Even with everything requested, the flat paint stays the same object, since it has no
        // direction to turn.
        path->ApplyTransformation(rotation, Transformable::kEverything);
        EXPECT_EQ(path->FillPaint(), flat);
    }
    Content content;
    auto* path = new Path;
    content.AddObject(path);
    const auto shading = std::make_shared<FillableTestShading>(KvelPaint::Transformation(2, 0, 0, 2, 0, 0));
    path->SetFillPaint(shading);
    // Moving the geometry alone leaves the shading as it is.
    path->ApplyTransformation(rotation, Transformable::kGeometryOnly);
    EXPECT_EQ(path->FillPaint(), shading);
    path->ApplyTransformation(rotation, Transformable::kFillPaint);
    // Paints are shared as const, so following the rotation means putting a new paint in place of
    // the old one.
    ASSERT_NE(path->FillPaint(), shading);
    const auto& m = path->FillPaint()->GetTransformation();
    // The quarter turn (0, 1, -1, 0) combined with the scale of 2 gives (0, 2, -2, 0). The scale
    // is uniform, so this result does not depend on the order in which the two are combined.
    EXPECT_DOUBLE_EQ(m.a, 0);
    EXPECT_DOUBLE_EQ(m.b, 2);
    EXPECT_DOUBLE_EQ(m.c, -2);
    EXPECT_DOUBLE_EQ(m.d, 0);
}

TEST(FillableTest, TheRegionStepOnlyForNonZeroFillsWithArea) {
    const struct {
        int32_t rule;
        bool line;
        size_t outlines;
    } cases[] = {
        {Fillable::kNonZero, false, 1},  // two overlapping squares become one region
        {Fillable::kEvenOdd, false, 2},  // kept as they are
        {Fillable::kNonZero, true, 1},   // a line has no area: clipped as it is
    };
    for (const auto& c : cases) {
        Content content;
        auto* path = new Path;
        content.AddObject(path);
        if (c.line)
            path->AddSourceGeometry(Polygons({{{0, 0}, {1000, 0}}}, false));
        else
            path->AddSourceGeometry(Polygons({Square(0, 0, 1000), Square(500, 500, 1000)}));
        path->SetFillPaint(Flat());
        path->SetFillRule(c.rule);
        path->UpdateFillArea();
        const auto area = FillArea(*path);
        ASSERT_EQ(area.size(), 1u);
        EXPECT_EQ(OutlineCount(*area[0]), c.outlines) << c.rule << c.line;
        EXPECT_EQ(area[0]->flags & 0x400000u, 0u);
        if (!c.line) {
            const KvelObj::Rectangle box = path->GetBoundingBox(2, 1.0);
            // The squares span 0 to 1000 and 500 to 1500, so the box is 1500 a side under both
            // rules. Only the outline count shows whether they were merged.
            EXPECT_EQ(box.width.value, 1500);
            EXPECT_EQ(box.height.value, 1500);
        }
    }
}

TEST(FillableTest, TheFillAreaIsClippedByTheParentGroupsClip) {
    Content content;
    auto* group = new Group;
    content.AddObject(group);
    auto* clip = new Path;
    group->AddObject(clip);
    clip->AddSourceGeometry(Polygons({Square(0, 0, 500)}));
    // This sibling inside the group serves as the group's clip. It covers one quarter of the
    // square added next, so the fill is cut from 1000 to 500 a side.
    clip->SetClippingPath(true);
    auto* path = new Path;
    group->AddObject(path);
    path->AddSourceGeometry(Polygons({Square(0, 0, 1000)}));
    path->SetFillPaint(Flat());
    ChangeCounter counter;
    // Registered after the objects are set up, so the count covers the rebuild alone.
    ChangesNotifier::Instance().RegisterContentListener(&counter, 0x40, IsContent(&content), 0);
    path->UpdateFillArea();
    EXPECT_EQ(counter.count, 1u);
    const KvelObj::Rectangle box = path->GetBoundingBox(2, 1.0);
    EXPECT_EQ(box.width.value, 500);
    EXPECT_EQ(box.height.value, 500);
    // Up to date: rebuilding reports nothing more.
    path->UpdateFillArea();
    EXPECT_EQ(counter.count, 1u);
}

TEST(FillableTest, FillPaintUnlinkReadsFalseAndTravelsWithCopies) {
    Content content;
    auto* path = new Path;
    content.AddObject(path);
    EXPECT_FALSE(path->GetBool(Fillable::FillPaintUnlinkKey()));
    // The key is reported as present before anything was set, so Has cannot tell an explicit value
    // from the default.
    EXPECT_TRUE(path->Has(Fillable::FillPaintUnlinkKey()));
    path->SetBool(Fillable::FillPaintUnlinkKey(), true);
    // Moved away from its even-odd default, so a copy that lost the rule would be noticed.
    path->SetFillRule(Fillable::kNonZero);
    path->SetFillFlag(false);
    path->SetFillPaint(Flat());
    CopyContext context(nullptr, 0);
    std::unique_ptr<ContentObject> copy(path->Clone(context));
    auto& fillable = dynamic_cast<Fillable&>(*copy);
    EXPECT_TRUE(fillable.GetBool(Fillable::FillPaintUnlinkKey()));
    EXPECT_EQ(fillable.GetFillRule(), Fillable::kNonZero);
    EXPECT_FALSE(fillable.GetFillFlag());
    // Compared as pointers: the copy shares the paint instead of duplicating it.
    EXPECT_EQ(fillable.FillPaint(), path->FillPaint());
    // The copy does not count as up to date, so it has to build its own fill area when next asked.
    EXPECT_TRUE(fillable.IsFillAreaOutOfDate());
}

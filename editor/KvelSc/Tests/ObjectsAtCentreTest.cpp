// Picking: the content objects visible in the centre pixel of a 21 x 21
// square, against the cases of opaque and translucent objects and a
// brute-force walk of seeded scenes of rectangles.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "ContentClasses.h"
#include "ConverterScene.h"
#include "ObjectCollector.h"
#include "ObjectsAtCentre.h"
#include "PathBuilder.h"

using namespace KvelSc;

namespace objects_at_centre_test {

// An odd side gives a true centre: pixel 10 has ten pixels on either side.
constexpr int32_t kSide = 21;

// The corners are whole pixels with the far edge left out: a box from 5 to 15 covers pixels 5 to
// 14.
struct PickBox {
    int32_t x0, y0, x1, y1;
    // 0 opaque, 1 opacity 0.5, 2 overprinting spot.
    int32_t kind;
};

// The spot is looked up once and held by the static pointer. Fills and the separation list refer
// to it by address, so both have to get it from here.
const KvelColor::Separation& PickSpot() {
    static const std::shared_ptr<KvelColor::Separation> spot = [] {
        KvelColor::Representation green;
        green.SetCmyk({0.8f, 0.0f, 0.9f, 0.0f});
        return KvelColor::SeparationManager::Instance().GetOrAdd(u"PickGreen", u"PickGreen", -1, KvelColor::Normal, green);
    }();
    return *spot;
}

KvelDoc::Path* PathOf(const PickBox& b, int32_t index) {
    auto* path = new KvelDoc::Path;
    path->AddSourceGeometry(scscene::RectCompound(b.x0, b.y0, b.x1, b.y1, kSide));
    // A tint of its own for every object, so that no two fills batch.
    const float tint = 0.05f + 0.01f * static_cast<float>(index);
    // A sparse list with the spot as its one entry makes the fill overprint. The other two kinds
    // share a flat cyan fill and differ in opacity alone.
    if (b.kind == 2) {
        KvelColor::TintList list;
        list.GetEntries().emplace_back(tint, &PickSpot());
        list.SetSparse(true);
        path->SetFillPaint(KvelPaint::MakeFlatPaint(list));
    } else {
        path->SetFillPaint(scscene::Cmyk(tint, 0, 0, 0));
        if (b.kind == 1) path->SetTransparency(scscene::Blend(0, 0.5f));
    }
    return path;
}

// The page content's objects at the centre, as the trapping query asks.
std::vector<const KvelDoc::ContentObject*> Pick(KvelDoc::FormContent& content) {
    // Collects one pixel, not the whole square, then asks which objects can be seen in it. The
    // result is listed from the bottom up.
    scscene::Ready();
    ConverterGeometry geometry;
    geometry.Set(KvelObj::Rectangle(0, 0, kSide * 1000, kSide * 1000), kSide, kSide, false);
    geometry.SetFlatness(1000.0);
    ObjectCollector collector(geometry, DeviceRectangle{10, 10, 11, 11}, content);
    KvelColor::SeparationSet list;
    KvelColor::EnsureProcessSeparations(list);
    // The spot joins the process inks, so that the list covers every colour the fills of PathOf
    // use.
    list.GetEntries().emplace_back(KvelColor::SeparationSetPolicy::Value{}, &PickSpot());
    return ObjectsAtCentre(list, geometry, collector);
}

}  // namespace objects_at_centre_test

using namespace objects_at_centre_test;

TEST(ObjectsAtCentreTest, UpperOpaqueTranslucentAndEmpty) {
    {
        KvelDoc::FormContent content;
        KvelDoc::Path* lower = PathOf({0, 0, 21, 21, 0}, 0);
        KvelDoc::Path* upper = PathOf({5, 5, 15, 15, 0}, 1);
        content.AddObject(lower);
        content.AddObject(upper);
        // The upper box covers pixel 10 and is opaque, so the lower one must not be reported
        // although it lies there too.
        EXPECT_EQ(Pick(content), (std::vector<const KvelDoc::ContentObject*>{upper}));
    }
    {
        KvelDoc::FormContent content;
        KvelDoc::Path* lower = PathOf({0, 0, 21, 21, 0}, 0);
        KvelDoc::Path* upper = PathOf({5, 5, 15, 15, 1}, 1);
        content.AddObject(lower);
        content.AddObject(upper);
        // Half opacity lets the lower object show through, so both are returned, lower first.
        EXPECT_EQ(Pick(content), (std::vector<const KvelDoc::ContentObject*>{lower, upper}));
    }
    {
        KvelDoc::FormContent content;
        // Ends at 5, well short of the centre pixel, even with a sample of margin around it.
        content.AddObject(PathOf({0, 0, 5, 5, 0}, 0));
        EXPECT_TRUE(Pick(content).empty());
        KvelDoc::FormContent empty;
        EXPECT_TRUE(Pick(empty).empty());
    }
}

TEST(ObjectsAtCentreTest, OneObjectThroughTwoGettersOnce) {
    scscene::Scene scene(kSide, kSide);
    ConverterGeometry geometry = scene.Geometry(kSide, kSide, false);
    // Belongs to no content and is never drawn; only its address is used, as the object that both
    // infos name.
    KvelDoc::Path identity;
    auto a = scene.FillRect(geometry, 0, 0, 21, 21, scscene::Cmyk(0.5f, 0, 0, 0), scscene::Blend(0, 0.5f));
    auto b = scene.FillRect(geometry, 0, 0, 21, 21, scscene::Cmyk(0, 0.5f, 0, 0), scscene::Blend(0, 0.5f));
    // Both fills are translucent, so neither hides the other and both reach the pixel. The shared
    // object still has to appear once.
    a->contentObject = &identity;
    b->contentObject = &identity;
    KvelColor::SeparationSet list;
    KvelColor::EnsureProcessSeparations(list);
    EXPECT_EQ(ObjectsAtCentre(list, geometry, scene), (std::vector<const KvelDoc::ContentObject*>{&identity}));
}

TEST(ObjectsAtCentreTest, AgreesWithBruteForceOnSeededScenes) {
    // A fixed seed gives the same scenes on each run, so a failing scene number can be looked up
    // again.
    std::mt19937 random(20261230);
    std::uniform_int_distribution<int32_t> coordinate(0, kSide), count(0, 7), kind(0, 2);
    for (int32_t scene = 0; scene < 1000; ++scene) {
        KvelDoc::FormContent content;
        std::vector<PickBox> boxes;
        std::vector<const KvelDoc::ContentObject*> objects;
        const int32_t n = count(random);
        for (int32_t i = 0; i < n; ++i) {
            int32_t x0 = coordinate(random), x1 = coordinate(random), y0 = coordinate(random), y1 = coordinate(random);
            if (x0 > x1) std::swap(x0, x1);
            if (y0 > y1) std::swap(y0, y1);
            // Equal coordinates give a box without area, which is skipped. A scene may thus hold
            // fewer than n boxes, while the tint still follows i and stays different for each.
            if (x0 == x1 || y0 == y1) continue;
            const PickBox box{x0, y0, x1, y1, kind(random)};
            KvelDoc::Path* path = PathOf(box, i);
            content.AddObject(path);
            // The two lists grow together, so an index into boxes also finds the path in objects.
            boxes.push_back(box);
            objects.push_back(path);
        }
        // From the topmost object that hides what lies below upward. Picking
        // paints every object in zero colour over all separations, so an
        // overprinting fill hides what lies below it as an opaque one does.
        std::vector<size_t> reaching;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].x0 <= 10 && boxes[i].x1 >= 11 && boxes[i].y0 <= 10 && boxes[i].y1 >= 11) reaching.push_back(i);
        // Stays 0 when no box hides what lies below, and then everything reaching the centre is
        // expected.
        size_t first = 0;
        // Counts down with k - 1 as the index, because an unsigned k cannot go below zero. With
        // reaching kinds 0, 1, 2, 1 the top one is passed over, the spot at index 2 stops the
        // search, and objects 2 and 3 are expected.
        for (size_t k = reaching.size(); k > 0; --k)
            if (boxes[reaching[k - 1]].kind != 1) {
                first = k - 1;
                break;
            }
        std::vector<const KvelDoc::ContentObject*> expected;
        for (size_t k = first; k < reaching.size(); ++k) expected.push_back(objects[reaching[k]]);
        // Lists the boxes from the bottom up, so a failure shows the whole scene.
        std::ostringstream described;
        for (const PickBox& b : boxes) described << " [" << b.x0 << " " << b.y0 << " " << b.x1 << " " << b.y1 << " " << b.kind << "]";
        ASSERT_EQ(Pick(content), expected) << "scene " << scene << described.str();
    }
}

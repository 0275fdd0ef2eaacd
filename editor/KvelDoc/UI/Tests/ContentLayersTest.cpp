// Layers in a viewer: names that replace in place, the same layer added
// again, insertion and removal, and the conversion of input into each
// layer's coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KvelUIMenu.h"
#include "ViewerTestSupport.h"

using docuitest::LoggingScreenLayer;
using docuitest::LoggingWorldLayer;
using docuitest::RecordingViewer;
using Log = std::vector<std::string>;

namespace {

// Checks a viewer's list of named layers through doubles that log when they are attached, detached
// and deleted, and through the viewer's count of rebuilds. Layers are handed over with new:
// replacing or removing one deletes it, so a test's pointer to it is dead afterwards. The later
// tests use the viewer's scale, 100 world units to a pixel on a view 500 pixels high, to follow
// input from pixels to world and invalidation the other way.
TEST(ContentLayersTest, ANameInUseReplacesItsLayerInPlaceAndTheSameLayerIsOnlyToldAgain) {
    Log log;
    RecordingViewer viewer;
    auto* a = new LoggingScreenLayer(&log, "a", false);
    auto* b = new LoggingScreenLayer(&log, "b", false);
    viewer.AddLayer("bottom", a);
    viewer.AddLayer("top", b);
    EXPECT_EQ(a->GetViewer(), &viewer);
    EXPECT_EQ(a->fViewerWhenTold, &viewer);
    EXPECT_EQ(viewer.fRebuilds, 2);

    auto* c = new LoggingScreenLayer(&log, "c", false);
    // Same name, other layer: a is detached and deleted before c is told of its viewer, and c
    // takes the place at the bottom.
    viewer.AddLayer("bottom", c);
    EXPECT_EQ(viewer.GetLayers(), (std::vector<KvelDoc::UI::ContentLayer*>{c, b}));
    EXPECT_EQ(viewer.FindLayer("bottom"), c);
    EXPECT_EQ(viewer.fRebuilds, 3);

    // Told again but not replaced: the log gains one b:attached, no deletion, and nothing is
    // rebuilt.
    viewer.AddLayer("top", b);
    EXPECT_EQ(viewer.fRebuilds, 3);
    EXPECT_EQ(log, Log({"a:attached", "b:attached", "a:detached", "a:deleted", "c:attached", "b:attached"}));

    // Inserting: before a name, at the end without it, and moving the same
    // layer.
    log.clear();
    auto* d = new LoggingScreenLayer(&log, "d", false);
    viewer.InsertLayer("top", "middle", d);
    auto* e = new LoggingScreenLayer(&log, "e", false);
    viewer.InsertLayer("nothing", "last", e);
    EXPECT_EQ(viewer.GetLayers(), (std::vector<KvelDoc::UI::ContentLayer*>{c, d, b, e}));
    // The name is e's own, so e moves from the end to the place before c and is not deleted on the
    // way.
    viewer.InsertLayer("bottom", "last", e);
    EXPECT_EQ(viewer.GetLayers(), (std::vector<KvelDoc::UI::ContentLayer*>{e, c, d, b}));
    auto* f = new LoggingScreenLayer(&log, "f", false);
    // Here the name belongs to c: c is deleted, and f goes before top, not to c's old place, which
    // turns e, c, d, b into e, d, f, b.
    viewer.InsertLayer("top", "bottom", f);
    EXPECT_EQ(viewer.GetLayers(), (std::vector<KvelDoc::UI::ContentLayer*>{e, d, f, b}));
    EXPECT_EQ(log, Log({"d:attached", "e:attached", "e:attached", "c:detached", "c:deleted", "f:attached"}));

    log.clear();
    const int rebuilds = viewer.fRebuilds;
    // An unknown name removes nothing but still causes a rebuild.
    viewer.RemoveLayer("nothing");
    EXPECT_EQ(viewer.fRebuilds, rebuilds + 1);
    viewer.RemoveLayer("middle");
    EXPECT_EQ(viewer.FindLayer("middle"), nullptr);
    viewer.RemoveAllLayers();
    EXPECT_TRUE(viewer.GetLayers().empty());
    EXPECT_EQ(log, Log({"d:detached", "d:deleted", "e:detached", "e:deleted", "f:detached", "f:deleted",
                        "b:detached", "b:deleted"}));
}

TEST(ContentLayersTest, AWorldLayerGetsInputInWorldUnitsAndAScreenLayerInPixels) {
    Log log;
    RecordingViewer viewer;
    auto* world = new LoggingWorldLayer(&log, "world", true);
    auto* screen = new LoggingScreenLayer(&log, "screen", false);
    viewer.AddLayer("world", world);
    viewer.AddLayer("screen", screen);

    // Pixel (v 300, h 40) is world (4,000, 20,000).
    const KvelUI::KvelUIPointD press{300, 40};
    // Points are given as v, h: h 90 gives x 9,000, and v 250 gives y (500 - 250) * 100 = 25,000,
    // since world y grows upwards.
    const KvelUI::KvelUIPointD now{250, 90};
    // Declining does not keep a layer from recording the click, whose pixels reach it unconverted.
    EXPECT_FALSE(screen->MouseClick({press, 0x80000001u, 1, 1}));
    EXPECT_TRUE(world->MouseClick({press, 0x80000001u, 1, 1}));
    ASSERT_EQ(world->fClicks.size(), 1u);
    EXPECT_EQ(world->fClicks[0].point, KvelObj::Point(4000, 20000));
    EXPECT_EQ(world->fClicks[0].modifiers, 0x80000001u);
    EXPECT_EQ(screen->fClicks[0].point.v, 300);
    EXPECT_EQ(screen->fClicks[0].point.h, 40);

    EXPECT_TRUE(world->DragBegin({press, now, 2, 1}));
    ASSERT_EQ(world->fDrags.size(), 1u);
    EXPECT_EQ(world->fDrags[0].start, KvelObj::Point(4000, 20000));
    EXPECT_EQ(world->fDrags[0].current, KvelObj::Point(9000, 25000));
    EXPECT_EQ(world->fDrags[0].modifiers, 2u);

    // Every layer adds to the context menu: none of them answers true.
    KvelUI::KvelUIMenu menu;
    EXPECT_FALSE(screen->SetupContextMenu(menu, press));
    EXPECT_FALSE(world->SetupContextMenu(menu, press));
    EXPECT_EQ(world->fMenuPoints.back(), KvelObj::Point(4000, 20000));
    KvelUI::KvelUIMenuItem item(1);
    EXPECT_FALSE(world->ExecuteContextMenuItem(item));

    // A layer that only draws lets every input fall through.
    class DrawOnly : public KvelDoc::UI::ContentWorldLayer {};
    // Lives on the stack because it is not handed to a viewer; the defaults answer false without
    // one.
    DrawOnly drawOnly;
    EXPECT_FALSE(drawOnly.MouseClick({press, 0, 1, 1}));
    EXPECT_FALSE(drawOnly.MouseTrack({press, 0, 1}));
    EXPECT_FALSE(drawOnly.DragBegin({press, now, 0, 1}));
    KvelUI::KvelUIKeyboardEvent key(KvelSys::Core::FourCharCode("keyd"), 32, 0, u' ', u" ");
    EXPECT_FALSE(drawOnly.KeyDown(key));
}

TEST(ContentLayersTest, InvalidationGoesThroughTheViewerOnlyWhileInstalled) {
    Log log;
    RecordingViewer viewer;
    auto* layer = new LoggingWorldLayer(&log, "layer", false);
    // Without a viewer there is nobody to pass the area on to, so both calls leave no trace.
    layer->Invalidate(KvelUI::MakeRect(1, 2, 3, 4));
    layer->InvalidateAll();
    EXPECT_TRUE(viewer.fInvalidated.empty());
    viewer.AddLayer("layer", layer);
    layer->InvalidateAll();
    ASSERT_EQ(viewer.fInvalidated.size(), 1u);
    EXPECT_EQ(viewer.fInvalidated[0].rect, KvelUI::MakeRect(0, 0, 500, 800));
    EXPECT_EQ(viewer.fInvalidated[0].layer, layer);
    // World (1,000, 10,000) to (3,000, 30,000) is pixels 10..30 across and
    // 200..400 down, widened by one.
    layer->InvalidateWorldRect(KvelObj::Rectangle(1000, 10000, 2000, 20000));
    // The order is top, left, bottom, right. World y 10,000 is v 400 and y 30,000 is v 200, so the
    // higher y becomes the top edge before the margin of one pixel is put on.
    EXPECT_EQ(viewer.fInvalidated[1].rect, KvelUI::MakeRect(199, 9, 401, 31));
    EXPECT_FALSE(layer->ShowsContent(nullptr));
    EXPECT_FALSE(layer->OwnsViewProperties(&viewer.GetViewProperties()));
}

}  // namespace

// The content pane's geometry (fitting an area into the margins, the
// widening of tiny areas, rotation, the scroll bars) and its input: clicks,
// drags, the space bar, child panes and the order in which layers are
// asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "BroadcastParameter.h"
#include "ContentPane.h"
#include "DocUITestSupport.h"
#include "DocumentToolbar.h"
#include "KvelUIApplication.h"
#include "KvelUIPaneScrollBar.h"
#include "KvelUIPaneTestSupport.h"
#include "ViewerTestSupport.h"

using KvelObj::Rectangle;
using KvelSys::Core::FourCharCode;
using Log = std::vector<std::string>;

namespace {

// Logs every input in pixels.
class InputLayer : public KvelDoc::UI::ContentScreenLayer {
public:
    // The handles flag is the layer's answer to both a click and the start of a drag. Flags are
    // set at construction, so they are in place when the pane sorts the layer into a drawing
    // group.
    InputLayer(Log* log, std::string name, bool handles, uint32_t flags = 0)
        : fLog(log), fName(std::move(name)), fHandles(handles) {
        SetFlags(flags);
    }
    bool Click(const KvelDoc::UI::MouseClickParameters<KvelDoc::UI::ScreenCoordinate>& click) override {
        fLog->push_back(fName + ":click " + std::to_string(int(click.point.h)) + "," + std::to_string(int(click.point.v)));
        fModifiers = click.modifiers;
        return fHandles;
    }
    // Coordinates are cut to whole pixels and v is left out, which is enough for the sideways
    // drags below. A layer that answers false here gets neither the moves nor the end.
    bool StartDrag(const KvelDoc::UI::MouseDragParameters<KvelDoc::UI::ScreenCoordinate>& drag) override {
        fLog->push_back(fName + ":begin " + std::to_string(int(drag.start.h)));
        return fHandles;
    }
    void Drag(const KvelDoc::UI::MouseDragParameters<KvelDoc::UI::ScreenCoordinate>& drag) override {
        fLog->push_back(fName + ":move " + std::to_string(int(drag.current.h)));
    }
    void EndDrag(const KvelDoc::UI::MouseDragParameters<KvelDoc::UI::ScreenCoordinate>& drag) override {
        fLog->push_back(fName + ":end " + std::to_string(int(drag.current.h)));
    }
    Log* fLog;
    std::string fName;
    bool fHandles;
    uint32_t fModifiers = 0;
};

KvelUI::KvelUIPointerRecord Pointer(bool down, double h, double v) {
    KvelUI::KvelUIPointerRecord record;
    record.buttonDown = down ? 1 : 0;
    record.h = h;
    record.v = v;
    record.clickCount = 1;
    return record;
}

class ContentPaneTest : public ::testing::Test {
protected:
    ContentPaneTest() : fRoot(kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 1000, 1000))) {}
    ~ContentPaneTest() override { KvelDoc::UI::ClearDocumentToolbar(); }
    KvelDoc::UI::ContentPane* MakePane(int32_t width, int32_t height) {
        auto* pane = new KvelDoc::UI::ContentPane(fRoot.get(), 0, nullptr);
        // MakeRect takes top, left, bottom, right, so the height comes before the width.
        pane->SetFrame(KvelUI::MakeRect(0, 0, height, width));
        return pane;
    }
    docuitest::FactoryFirst fFactory;
    KvelUI::KvelUIApplication fApplication;
    kveluitest::TestRoot fRoot;
};

TEST_F(ContentPaneTest, ANewPaneShowsTheOneInchSquareInsideItsMargins) {
    KvelDoc::UI::ContentPane* pane = MakePane(1000, 1000);
    EXPECT_EQ(pane->GetKind(), FourCharCode("NDca"));
    EXPECT_EQ(pane->GetVisibleWorldRect(), Rectangle(0, 0, 72000, 72000));
    // The margin is 10 pixels on each side, which leaves 980 of 1,000 for 72,000 units.
    EXPECT_DOUBLE_EQ(pane->GetScale(), 980.0 / 72000);
    // World y grows upwards and screen v downwards, so the top left corner of the area is the one
    // with its greatest y.
    const KvelUI::KvelUIPointD topLeft = pane->WorldToScreen(KvelObj::Point(0, 72000));
    const KvelUI::KvelUIPointD bottomRight = pane->WorldToScreen(KvelObj::Point(72000, 0));
    EXPECT_EQ(topLeft.h, 10);
    EXPECT_EQ(topLeft.v, 10);
    EXPECT_EQ(bottomRight.h, 990);
    EXPECT_EQ(bottomRight.v, 990);
    EXPECT_EQ(pane->WorldRectToScreen(Rectangle(0, 0, 72000, 72000)), KvelUI::MakeRect(10, 10, 990, 990));
    EXPECT_EQ(pane->ScreenToWorld({990, 10}), KvelObj::Point(0, 0));
    // 0.001 pixel is about 0.07 units; a length that small comes out as one unit and not as zero.
    EXPECT_EQ(pane->ScreenLengthToWorld(0.001), 1);
    EXPECT_NEAR(pane->WorldLengthToScreen(72000), 980, 1e-9);
    // Far beyond 32-bit pixels at the largest scale: clamped, not wrapped.
    pane->SetVisibleRect(Rectangle(0, 0, 100, 100));
    // At 9.8 pixels a unit the left edge lies near -19.6 thousand million pixels, far beyond what
    // 32 bits hold. Wrapped, it could come out on the wrong side of the pane, which is what the
    // checks of sides rule out.
    const KvelUI::KvelUIRect huge = pane->WorldRectToScreen(Rectangle(-2000000000, -2000000000, 2100000000, 2100000000));
    EXPECT_LT(huge.left, 0);
    EXPECT_GT(huge.right, 1000);
    EXPECT_LT(huge.top, 0);
    EXPECT_GT(huge.bottom, 1000);
}

TEST_F(ContentPaneTest, SmallAreasAreShownAsAskedUpToTheLimitAndTinyOnesWidenedAboutTheirCentre) {
    KvelDoc::UI::ContentPane* pane = MakePane(1000, 1000);
    pane->SetVisibleRect(Rectangle(1000, 1000, 100, 100));
    EXPECT_DOUBLE_EQ(pane->GetScale(), 9.8);
    EXPECT_EQ(pane->GetVisibleWorldRect(), Rectangle(1000, 1000, 100, 100));
    pane->SetVisibleRect(Rectangle(1000, 1000, 50, 50));
    // 50 units would need a scale of 980 / 50 = 19.6. It is held near 9.5 instead, so about 980 /
    // 9.5 = 103 units are shown, and the centre of the area stays put.
    const Rectangle widened = pane->GetVisibleWorldRect();
    EXPECT_NEAR(widened.width, 103, 1);
    EXPECT_NEAR(widened.height, 103, 1);
    EXPECT_EQ(KvelObj::GetCenter(widened), KvelObj::GetCenter(Rectangle(1000, 1000, 50, 50)));
    EXPECT_NEAR(pane->GetScale(), 9.5, 0.1);
    // An area without width or height keeps the view.
    EXPECT_FALSE(pane->SetVisibleRect(Rectangle(0, 0, 0, 500)));
    EXPECT_EQ(pane->GetVisibleWorldRect(), widened);
    EXPECT_FALSE(pane->IsBusy());
}

TEST_F(ContentPaneTest, AtNinetyDegreesThePanesWidthIsComparedWithTheAreasHeight) {
    KvelDoc::UI::ContentPane* pane = MakePane(1000, 500);
    struct Case {
        int32_t rotation;
        double scale;
    };
    // The margins leave 980 by 480 pixels. Upright, 980 / 200 = 4.9 and 480 / 100 = 4.8, so 4.8
    // fits. Turned by 90 or 270 degrees the sides swap: 980 / 100 = 9.8 and 480 / 200 = 2.4, so
    // 2.4 fits.
    for (const Case& c : {Case{0, 4.8}, Case{90, 2.4}, Case{180, 4.8}, Case{270, 2.4}}) {
        // Rotation comes first, because the scale is fitted for the rotation in force when the
        // area is set.
        pane->SetRotation(c.rotation);
        pane->SetVisibleRect(Rectangle(0, 0, 200, 100));
        EXPECT_DOUBLE_EQ(pane->GetScale(), c.scale) << c.rotation;
        // The area lies centred inside the margins whatever the rotation.
        const KvelUI::KvelUIRect shown = pane->WorldRectToScreen(Rectangle(0, 0, 200, 100));
        EXPECT_NEAR((shown.left + shown.right) / 2.0, 500, 1) << c.rotation;
        EXPECT_NEAR((shown.top + shown.bottom) / 2.0, 250, 1) << c.rotation;
        EXPECT_EQ(pane->ScreenToWorld(pane->WorldToScreen(KvelObj::Point(40, 60))), KvelObj::Point(40, 60));
    }
}

TEST_F(ContentPaneTest, TheScrollBarsFollowTheViewAndMoveIt) {
    KvelDoc::UI::ContentPane* pane = MakePane(1000, 1000);
    EXPECT_FALSE(pane->SetVisibleRect(Rectangle(0, 0, 72000, 72000)));
    auto* horizontal = new KvelUI::KvelUIPaneScrollBar(fRoot.get(), 0, 0);
    auto* vertical = new KvelUI::KvelUIPaneScrollBar(fRoot.get(), 0, 1);
    pane->SetHorizontalScrollBar(horizontal);
    pane->SetVerticalScrollBar(vertical);
    // Same area, but true this time: with new bars attached the call is not passed over as
    // unchanged, and the bars show the view afterwards.
    EXPECT_TRUE(pane->SetVisibleRect(Rectangle(0, 0, 72000, 72000)));
    EXPECT_EQ(horizontal->GetValues().total, 40000000);
    EXPECT_EQ(horizontal->GetValues().visible, 72000);
    // The range reaches 10,000,000 units to the left of world 0, so x 0 is position 10,000,000.
    EXPECT_EQ(horizontal->GetValues().position, 10000000);
    // The vertical bar runs against world y: its position is 30,000,000 less the view's lower
    // edge, here 0, and grows as the view moves down.
    EXPECT_EQ(vertical->GetValues().position, 30000000 - 72000 + 72000);
    EXPECT_EQ(horizontal->GetPageStep(), 36000);

    // The bar moved by the user by 7,200 units: the view follows.
    KvelSys::BroadcastSingleParameter<int32_t> moved(10000000 + 7200);
    // The message carries the bar's new position, not a distance: 10,007,200 less 10,000,000 gives
    // x 7,200.
    pane->ListenToMessage(horizontal, FourCharCode("scrh"), &moved);
    EXPECT_EQ(pane->GetVisibleWorldRect(), Rectangle(7200, 0, 72000, 72000));
    KvelSys::BroadcastSingleParameter<int32_t> down(vertical->GetValues().position + 720);
    pane->ListenToMessage(vertical, FourCharCode("scrv"), &down);
    EXPECT_EQ(pane->GetVisibleWorldRect(), Rectangle(7200, -720, 72000, 72000));
    // The arguments are added to the place reached so far: x goes from 7,200 to 7,300 and y stays
    // at -720.
    EXPECT_TRUE(pane->ScrollTo(100, 0));
    EXPECT_EQ(pane->GetVisibleWorldRect(), Rectangle(7300, -720, 72000, 72000));
    EXPECT_FALSE(pane->ScrollBy(5, 5));
    // Let go while the bars still exist, so the pane keeps no pointer to them when the root is
    // taken down.
    pane->SetHorizontalScrollBar(nullptr);
    pane->SetVerticalScrollBar(nullptr);
}

TEST_F(ContentPaneTest, AClickIsOneClickAtThePressAndADragIsNoClick) {
    Log log;
    KvelDoc::UI::ContentPane* pane = MakePane(1000, 1000);
    pane->AddLayer("below", new InputLayer(&log, "below", true));
    // Added later, so it lies on top and is asked first; it declines, and the layer below gets its
    // turn.
    pane->AddLayer("above", new InputLayer(&log, "above", false));
    pane->MouseButton(Pointer(true, 100, 200));
    // One pixel off the press is still a click, and it is reported where the button went down.
    pane->MouseButton(Pointer(false, 101, 201));
    EXPECT_EQ(log, Log({"above:click 100,200", "below:click 100,200"}));

    log.clear();
    pane->MouseButton(Pointer(true, 100, 200));
    // Fifty pixels are enough to make it a drag. The start is reported at the press, 100, and this
    // same move is then passed on as 150 to the layer that accepted.
    pane->MouseMoved(Pointer(true, 150, 200));
    pane->MouseMoved(Pointer(true, 180, 200));
    pane->MouseButton(Pointer(false, 190, 200));
    EXPECT_EQ(log, Log({"above:begin 100", "below:begin 100", "below:move 150", "below:move 180", "below:end 190"}));
    EXPECT_FALSE(pane->IsDragging());
}

TEST_F(ContentPaneTest, TheSpaceBarSetsTheTopBitOfTheModifiersLayersGet) {
    Log log;
    KvelDoc::UI::ContentPane* pane = MakePane(1000, 1000);
    auto* layer = new InputLayer(&log, "layer", true);
    pane->AddLayer("layer", layer);
    KvelUI::KvelUIKeyboardEvent space(FourCharCode("keyd"), 32, 0, u' ', u" ");
    // The key goes through the application and not to the pane, yet the next click there carries
    // the bit, which stays until the key comes up.
    fApplication.ProcessEvent(space);
    pane->MouseButton(Pointer(true, 10, 10));
    pane->MouseButton(Pointer(false, 10, 10));
    EXPECT_EQ(layer->fModifiers & KvelDoc::UI::kSpaceModifier, KvelDoc::UI::kSpaceModifier);
    KvelUI::KvelUIKeyboardEvent up(FourCharCode("keyu"), 32, 0, u' ', u" ");
    fApplication.ProcessEvent(up);
    pane->MouseButton(Pointer(true, 10, 10));
    pane->MouseButton(Pointer(false, 10, 10));
    EXPECT_EQ(layer->fModifiers & KvelDoc::UI::kSpaceModifier, 0u);
}

TEST_F(ContentPaneTest, APressOnAVisibleChildPaneReachesNoLayer) {
    Log log;
    KvelDoc::UI::ContentPane* pane = MakePane(1000, 1000);
    pane->AddLayer("layer", new InputLayer(&log, "layer", true));
    auto* child = new KvelUI::KvelUIPaneScrollBar(pane, 0, 0);
    // A strip from v 900 to 916 over the full width; the presses at h 500, v 910 fall inside it.
    child->SetFrame(KvelUI::MakeRect(900, 0, 916, 1000));
    child->Show();
    pane->MouseButton(Pointer(true, 500, 910));
    pane->MouseMoved(Pointer(true, 520, 910));
    pane->MouseButton(Pointer(false, 520, 910));
    EXPECT_TRUE(log.empty());
    child->Hide();
    pane->MouseButton(Pointer(true, 500, 910));
    pane->MouseButton(Pointer(false, 500, 910));
    EXPECT_EQ(log, Log({"layer:click 500,910"}));
}

TEST_F(ContentPaneTest, ALayerOfItsOwnSplitsTheDrawingGroupsWithoutChangingTheOrder) {
    Log log;
    KvelDoc::UI::ContentPane* pane = MakePane(1000, 1000);
    auto* first = new InputLayer(&log, "first", false);
    auto* own = new InputLayer(&log, "own", false, KvelDoc::UI::ContentLayer::kOwnSubpane);
    auto* last = new InputLayer(&log, "last", false);
    pane->AddLayer("first", first);
    // Taken before the other layers come, to see that the later rebuilds reuse the group and do
    // not make an equal new one.
    const auto kept = pane->GetSubpanes().front();
    pane->AddLayer("own", own);
    pane->AddLayer("last", last);
    // Three groups, not two: first and last cannot share one, since own has to be drawn between
    // them.
    ASSERT_EQ(pane->GetSubpanes().size(), 3u);
    EXPECT_EQ(pane->GetSubpanes()[0]->fLayers, std::vector<KvelDoc::UI::ContentLayer*>({first}));
    EXPECT_EQ(pane->GetSubpanes()[1]->fLayers, std::vector<KvelDoc::UI::ContentLayer*>({own}));
    EXPECT_EQ(pane->GetSubpanes()[2]->fLayers, std::vector<KvelDoc::UI::ContentLayer*>({last}));
    // An unchanged group keeps its object.
    EXPECT_EQ(pane->GetSubpanes()[0], kept);
    pane->RemoveAllLayers();
    EXPECT_TRUE(pane->GetSubpanes().empty());
}

}  // namespace

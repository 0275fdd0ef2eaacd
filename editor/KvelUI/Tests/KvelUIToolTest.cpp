// Pointer tools: presses, moves and releases become mouse-down, click,
// hover and drag calls in the pane's content; a drag beyond the pane's
// edges scrolls it by as far as it lies beyond; the presentation comes from
// the description; a window leaving the list takes the tool out of its
// pane; only the current tool's own destruction leaves no current tool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUICursor.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIPaneTool.h"
#include "KvelUIResourceManager.h"
#include "KvelUITestSupport.h"
#include "KvelUITool.h"
#include "KvelUIWindowList.h"
#include "platform/PlatformRunLoop.h"

using KvelSys::Core::FourCharCode;

namespace tool_test {

// Notes every scroll request and what it came to.
class ScrollingPane : public KvelUI::KvelUIPaneTool {
public:
    explicit ScrollingPane(KvelUI::KvelUIPane* parent) : KvelUIPaneTool(parent, 0, nullptr) {}
    void Draw(const KvelUI::KvelUIRect&) override {}
    bool ScrollBy(int32_t dh, int32_t dv) override {
        // Noted before the base class limits the scroll, so the list holds the distance asked for
        // even when the pane is already at its end.
        requests.emplace_back(dh, dv);
        return KvelUIPaneTool::ScrollBy(dh, dv);
    }
    std::vector<std::pair<int32_t, int32_t>> requests;
};

// Vertical comes first, as in the records, and %g drops trailing zeros, so 10.0 and 20.0 read
// "10,20" in the expected lists.
std::string Format(const char* name, const KvelUI::KvelUIToolRecord& record) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %g,%g", name, record.v, record.h);
    return text;
}

std::string Format(const char* name, const KvelUI::KvelUIToolDragRecord& record) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %g,%g from %g,%g", name, record.v, record.h, record.startV, record.startH);
    return text;
}

// Writes each call it gets as text, so a whole gesture can be compared as one list. The using
// lines open the base's auto-scroll members to the tests.
class GestureTool : public KvelUI::KvelUITool {
public:
    using KvelUITool::IsAutoScrolling;
    using KvelUITool::KvelUITool;
    using KvelUITool::SetAutoScroll;
    // Both hooks share one counter, which tells how many records reached the tool whatever gesture
    // they made.
    void PointerButtonHook(const KvelUI::KvelUIPointerRecord&) override { ++hooks; }
    void PointerMoveHook(const KvelUI::KvelUIPointerRecord&) override { ++hooks; }
    void MouseDown(const KvelUI::KvelUIToolRecord& r) override {
        calls.push_back(Format("down", r) + " x" + std::to_string(r.clickCount));
    }
    void Click(const KvelUI::KvelUIToolRecord& r) override { calls.push_back(Format("click", r)); }
    void MouseMoved(const KvelUI::KvelUIToolRecord& r) override { calls.push_back(Format("hover", r)); }
    void DragStart(const KvelUI::KvelUIToolDragRecord& r) override { calls.push_back(Format("start", r)); }
    void Drag(const KvelUI::KvelUIToolDragRecord& r) override { calls.push_back(Format("drag", r)); }
    void DragEnd(const KvelUI::KvelUIToolDragRecord& r) override {
        calls.push_back(Format("end", r));
        // Read inside the call, since checking after the release could not tell whether scrolling
        // stopped before DragEnd or after it.
        scrollingAtEnd = IsAutoScrolling();
    }
    void PaneChanged(KvelUI::KvelUIPane* pane) override { panes.push_back(pane); }
    void Activate(bool active) override { calls.push_back(active ? "on" : "off"); }
    std::vector<std::string> calls;
    std::vector<KvelUI::KvelUIPane*> panes;
    int hooks = 0;
    // Starts as true so that a DragEnd that never comes fails the check for false.
    bool scrollingAtEnd = true;
};

// A press or release in the pane's view, a move in its content.
struct Step {
    // kMove has the button down and kHover has it up; otherwise the two are the same record.
    enum Kind { kPress, kRelease, kMove, kHover } kind;
    double v, h;
};

KvelUI::KvelUIPointerRecord RecordOf(const Step& step) {
    KvelUI::KvelUIPointerRecord record;
    // The conditional applies to the whole "or": a press and a move give 1, a release and a hover
    // give 0.
    record.buttonDown = step.kind == Step::kPress || step.kind == Step::kMove ? 1 : 0;
    record.v = step.v;
    record.h = step.h;
    record.clickCount = step.kind == Step::kPress ? 1 : 0;
    return record;
}

// Buttons and movement enter the tool by different calls, and the two calls read positions
// differently: the first in the pane's view, the second in its content.
void Play(KvelUI::KvelUITool& tool, const std::vector<Step>& steps) {
    for (const Step& step : steps) {
        const KvelUI::KvelUIPointerRecord record = RecordOf(step);
        if (step.kind == Step::kPress || step.kind == Step::kRelease)
            tool.HandlePointerButton(record);
        else
            tool.HandlePointerMove(record);
    }
}

// The auto-scroller is driven by this thread's run loop, which nothing else in a test turns;
// without pumping, only the step made directly by the drag would happen.
void Pump(int ms) { ovplatform::RunLoop::Current()->RunFor(std::chrono::milliseconds(ms)); }

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 300, 400));
        pane = new ScrollingPane(root.get());
        // 200 wide, 100 high, over content of 1000 by 1000.
        pane->SetFrame(KvelUI::MakeRect(0, 0, 100, 200));
        // Leaves a scroll range of 0 to 900 down (1000 - 100) and 0 to 800 across (1000 - 200).
        pane->SetContentSize(1000, 1000);
    }
    // The current tool is shared by the whole process, so no test may leave its own behind for the
    // next.
    void TearDown() override { KvelUI::KvelUITool::SetCurrentTool(nullptr); }
    kveluitest::TestRoot root;
    ScrollingPane* pane = nullptr;
};

TEST_F(ToolTest, GesturesBecomeCallsWithThePressAsStart) {
    struct Case {
        const char* name;
        int32_t scrollV, scrollH;
        std::vector<Step> steps;
        std::vector<std::string> calls;
    };
    // The first move after a press is reported as the start and only later moves as drags, so
    // press, move, release gives no "drag" line. In the scrolled case the press at 10,20 becomes
    // 40,25 by adding the scroll of 30 and 5, the move at 50,30 is taken as it is, and the release
    // at 20,25 becomes 50,30.
    const std::vector<Case> cases = {
        {"press and release", 0, 0, {{Step::kPress, 10, 20}, {Step::kRelease, 10, 20}},
         {"down 10,20 x1", "click 10,20"}},
        {"drag",
         0,
         0,
         {{Step::kPress, 10, 20}, {Step::kMove, 15, 25}, {Step::kMove, 30, 40}, {Step::kRelease, 31, 41}},
         {"down 10,20 x1", "start 15,25 from 10,20", "drag 30,40 from 10,20", "end 31,41 from 10,20"}},
        {"hover", 0, 0, {{Step::kHover, 5, 6}, {Step::kHover, 7, 8}}, {"hover 5,6", "hover 7,8"}},
        // Presses come in the pane's view, moves in its content: the tool
        // has both in the content.
        {"scrolled pane",
         30,
         5,
         {{Step::kPress, 10, 20}, {Step::kMove, 50, 30}, {Step::kRelease, 20, 25}},
         {"down 40,25 x1", "start 50,30 from 40,25", "end 50,30 from 40,25"}},
        {"second gesture starts afresh",
         0,
         0,
         {{Step::kPress, 1, 1}, {Step::kMove, 2, 2}, {Step::kRelease, 2, 2}, {Step::kPress, 3, 3},
          {Step::kRelease, 3, 3}},
         {"down 1,1 x1", "start 2,2 from 1,1", "end 2,2 from 1,1", "down 3,3 x1", "click 3,3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ScrollTo takes the horizontal position first, whereas the cases list the vertical one
        // first.
        pane->ScrollTo(c.scrollH, c.scrollV);
        GestureTool tool;
        tool.SetPane(pane);
        Play(tool, c.steps);
        EXPECT_EQ(tool.calls, c.calls);
        // Each step must reach exactly one hook, including those that lead to no other call.
        EXPECT_EQ(tool.hooks, static_cast<int>(c.steps.size()));
        EXPECT_FALSE(tool.IsDragging());
    }
}

TEST_F(ToolTest, WithoutAPaneEveryRecordIsIgnored) {
    GestureTool tool;
    Play(tool, {{Step::kPress, 1, 1}, {Step::kMove, 2, 2}, {Step::kRelease, 2, 2}, {Step::kHover, 3, 3}});
    EXPECT_TRUE(tool.calls.empty());
    // Records are dropped before the hooks, not just before the gesture calls.
    EXPECT_EQ(tool.hooks, 0);
}

TEST_F(ToolTest, AutoScrollStepScrollsByHowFarTheDragLiesBeyond) {
    // The pointer is given vertical first but the expected scroll horizontal first, so 130,250
    // over a view 100 high and 200 wide gives 50,30.
    struct Case {
        double v, h;  // in the visible area; truncated in the content
        int32_t dh, dv;
    };
    // Positions lose their fraction in content coordinates, after 400 is added: -0.5 becomes
    // 399.5, then 399, which is 1 above the edge, while 112.7 becomes 512 and stays 12 below. A
    // point exactly on the edge, 100,200, asks for nothing. In the last case the horizontal
    // position is held at 2147483647, and taking off the right edge, 400 + 200, leaves 2147483047;
    // the vertical result is held at INT32_MIN.
    const std::vector<Case> cases = {
        {112, 50, 0, 12},   {-5, 50, 0, -5},   {50, 210, 10, 0},   {50, -3, -3, 0},    {50, 50, 0, 0},
        {100, 200, 0, 0},   {112.7, 50, 0, 12}, {-0.5, 50, 0, -1},  {130, 250, 50, 30},
        // Far beyond any screen: the amounts stay in 32 bits.
        {-1e300, 1e300, 2147483047, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v << "," << c.h);
        // Starts away from the edges, so there is content to scroll to in all four directions.
        pane->ScrollTo(400, 400);
        GestureTool tool;
        tool.SetPane(pane);
        // The press is in the view but the move is in the content, hence the 400 added to the move
        // only.
        Play(tool, {{Step::kPress, 50, 50}, {Step::kMove, 400 + c.v, 400 + c.h}});
        // Drops whatever the setup asked for, so the single request checked below is the step's
        // own.
        pane->requests.clear();
        tool.AutoScrollStep();
        // A step makes its request even when the pointer is inside and the distance is 0,0.
        ASSERT_EQ(pane->requests.size(), 1u);
        EXPECT_EQ(pane->requests[0], std::make_pair(c.dh, c.dv));
    }
}

// The pointer stays 12 pixels below the pane: every step scrolls 12 more,
// until the content ends.
TEST_F(ToolTest, APointerThatStaysBelowKeepsScrollingUntilTheEnd) {
    GestureTool tool;
    tool.SetPane(pane);
    Play(tool, {{Step::kPress, 50, 50}, {Step::kMove, 112, 50}});
    std::vector<int32_t> positions;
    // 900 / 12 = 75 steps reach the end; the other five must leave the position there.
    for (int step = 0; step < 80; ++step) {
        tool.AutoScrollStep();
        positions.push_back(pane->GetScrollV());
    }
    EXPECT_EQ(positions[0], 12);
    EXPECT_EQ(positions[1], 24);
    EXPECT_EQ(positions[2], 36);
    EXPECT_EQ(positions.back(), 900);  // 1000 of content, 100 shown
    // The release lies where the pointer is over the scrolled content.
    Play(tool, {{Step::kRelease, 112, 50}});
    // The release at 112 in the view plus the scroll of 900 gives 1012, while the start stays
    // where the press was in the content.
    EXPECT_EQ(tool.calls.back(), "end 1012,50 from 50,50");
    EXPECT_EQ(pane->GetScrollH(), 0);
}

TEST_F(ToolTest, TheAutoScrollerRunsDuringTheDragAndStopsBeforeDragEnd) {
    GestureTool tool;
    tool.SetAutoScroll(true);
    tool.SetPane(pane);
    Play(tool, {{Step::kPress, 50, 50}, {Step::kMove, 112, 50}});
    EXPECT_TRUE(tool.IsAutoScrolling());
    EXPECT_EQ(pane->GetScrollV(), 12);  // the first step runs at once
    // Waits for the result and not for a fixed time: up to 100 rounds of 20 ms, ending as soon as
    // four steps of 12 have been made.
    for (int round = 0; round < 100 && pane->GetScrollV() < 48; ++round) Pump(20);
    EXPECT_GE(pane->GetScrollV(), 48);
    // Only whole steps of 12 may have happened, however many the run loop managed.
    EXPECT_EQ(pane->GetScrollV() % 12, 0);
    Play(tool, {{Step::kRelease, 112, 50}});
    EXPECT_FALSE(tool.scrollingAtEnd);
    const int32_t stopped = pane->GetScrollV();
    // Gives a scroller that was still running time to show itself.
    Pump(150);
    EXPECT_EQ(pane->GetScrollV(), stopped);
    // A drag that does not ask for it does not scroll.
    GestureTool still;
    still.SetPane(pane);
    // The move is in the content, so `stopped` is added to put the pointer 12 below the view
    // again; only the missing SetAutoScroll differs from the drag above.
    Play(still, {{Step::kPress, 50, 50}, {Step::kMove, stopped + 112.0, 50}});
    EXPECT_FALSE(still.IsAutoScrolling());
    EXPECT_EQ(pane->GetScrollV(), stopped);
}

TEST_F(ToolTest, AToolDestroyedWhileItsAutoScrollerRunsStopsIt) {
    // On the heap, so that it can be destroyed in the middle of a drag, with no release to stop
    // the scroller first.
    auto* tool = new GestureTool;
    tool->SetAutoScroll(true);
    tool->SetPane(pane);
    Play(*tool, {{Step::kPress, 50, 50}, {Step::kMove, 112, 50}});
    ASSERT_TRUE(tool->IsAutoScrolling());
    delete tool;
    const int32_t at = pane->GetScrollV();
    // A scroller left behind would fire in this time, on a deleted tool.
    Pump(150);
    EXPECT_EQ(pane->GetScrollV(), at);
}

TEST_F(ToolTest, DescriptionsGiveImageCursorShortcutAndToolTip) {
    auto& pictures = KvelUI::KvelUIResourceManager::Instance();
    auto* picture = new KvelUI::KvelUIDrawingImage;
    const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    picture->SetPixels(pixels.data(), pixels.size(), KvelUI::KvelUIDrawingImage::kARGB, 16, 16);
    pictures.AddImage(picture, "PencilCursor", "ToolTests");
    // The entry with null names ends the table.
    const KvelUI::KvelUICursorTableEntry cursors[] = {{"PencilCursor", "ToolTests", 1, 14}, {nullptr, nullptr, 0, 0}};
    KvelUI::KvelUICursorManager::Instance().SetUpCursors(cursors);
    // The id is given out at set-up, so the test looks it up and uses it as the expected value.
    const int32_t pencilCursor = KvelUI::KvelUICursorManager::Instance().FindCursorId("PencilCursor", "ToolTests");
    ASSERT_GE(pencilCursor, KvelUI::KvelUICursorManager::kFirstCustomCursor);

    // Strings are found by number, and an entry of 0 ends the table. One entry is numbered with
    // the code 'imag' itself, which the fallback case depends on.
    static const KvelUI::KvelUIStringTableEntry strings[] = {
        {1, "Pencil"}, {2, "ToolTests"}, {3, "PENCIL_TIP"}, {4, "ToolTexts"}, {5, "PencilCursor"},
        {6, "NoSuchPicture"}, {static_cast<int32_t>(FourCharCode("imag")), "Fallback"}, {0, nullptr}};
    // A record's value is an integer, so tables and texts travel as cast pointers and must stay
    // alive while a tool is built from them.
    const intptr_t table = reinterpret_cast<intptr_t>(strings);
    const auto text = [](const char* s) { return reinterpret_cast<intptr_t>(s); };
    const auto wide = [](const char16_t* s) { return reinterpret_cast<intptr_t>(s); };
    const uint32_t strn = FourCharCode("strn");
    // Numbers here are looked up in the 'strn' table: 'imag' 1 gives "Pencil", 'prfx' 2 gives
    // "ToolTests" and 'curs' 5 gives "PencilCursor", which is found as a cursor in that group. The
    // key is the low 16 bits of the 'cmkc' value, 'P'. The record that starts with 7 must be
    // passed over, or its text would replace the help.
    const KvelUI::KvelUIDescriptionRecord byIds[] = {
        {0, strn, table},
        {0, FourCharCode("coll"), 4},
        {0, FourCharCode("imag"), 1},
        {0, FourCharCode("prfx"), 2},
        {0, FourCharCode("cmkc"), 0x10000 | 'P'},
        {0, FourCharCode("cmkm"), 3},
        {0, FourCharCode("curs"), 5},
        {0, FourCharCode("tltp"), 3},
        {7, FourCharCode("tltu"), wide(u"another owner's")},
        {0, 0, 0}};
    // Carries its texts directly and needs no string table; 'tcrs' gives the cursor id itself.
    const KvelUI::KvelUIDescriptionRecord byTexts[] = {{0, FourCharCode("imas"), text("Eraser")},
                                                       {0, FourCharCode("prfs"), text("Erasing")},
                                                       {0, FourCharCode("tcrs"), 7},
                                                       {0, FourCharCode("tlts"), text("ERASE")},
                                                       {0, 0, 0}};
    // There is no image record, so the name comes from the table entry numbered 'imag'. The cursor
    // name is in the table but no such cursor exists, which gives cursor 1. 'tltu' text is used as
    // it stands.
    const KvelUI::KvelUIDescriptionRecord fallbacks[] = {{0, strn, table},
                                                         {0, FourCharCode("curs"), 6},
                                                         {0, FourCharCode("tltu"), wide(u"Zoom in")},
                                                         {0, 0, 0}};
    // An image number that is not in the table gives an empty name and not "Fallback", although
    // the table has that entry. The missing help number still counts as help, under the key
    // UNTITLED. Without a cursor record the cursor is 0, unlike the 1 for a name that is not
    // found.
    const KvelUI::KvelUIDescriptionRecord missingIds[] = {
        {0, strn, table}, {0, FourCharCode("imag"), 99}, {0, FourCharCode("tltp"), 99}, {0, 0, 0}};
    const KvelUI::KvelUIDescriptionRecord none[] = {{0, 0, 0}};
    struct Case {
        const char* name;
        KvelUI::KvelUIDescription description;
        std::string image, group;
        uint32_t cursor;
        char16_t key;
        uint32_t modifiers;
        bool hasHelp;
        KvelSys::Core::uni16string help;
    };
    // A null description must come out the same as one that ends at its first record.
    const std::vector<Case> cases = {
        {"ids", byIds, "Pencil", "ToolTests", static_cast<uint32_t>(pencilCursor), u'P', 3, true,
         u"tool/tltp/PENCIL_TIP"},
        {"texts", byTexts, "Eraser", "Erasing", 7, 0, 0, true, u"tool/tltp/ERASE"},
        {"fallbacks", fallbacks, "Fallback", "", 1, 0, 0, true, u"Zoom in"},
        {"ids not in the table", missingIds, "", "", 0, 0, 0, true, u"tool/tltp/UNTITLED"},
        {"empty", none, "", "", 0, 0, 0, false, u""},
        {"null", nullptr, "", "", 0, 0, 0, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvelUI::KvelUITool tool(c.description);
        EXPECT_EQ(tool.GetImageName(), c.image);
        EXPECT_EQ(tool.GetImageGroup(), c.group);
        EXPECT_EQ(tool.GetCursorID(), c.cursor);
        EXPECT_EQ(tool.GetShortcutKey(), c.key);
        EXPECT_EQ(tool.GetShortcutModifiers(), c.modifiers);
        EXPECT_EQ(tool.HasHelpText(), c.hasHelp);
        EXPECT_EQ(tool.GetHelpText(), c.help);
    }
}

TEST_F(ToolTest, HelpTextAndShortcutSetters) {
    KvelUI::KvelUITool tool;
    tool.SetHelpText(u"Draws freehand");
    EXPECT_TRUE(tool.HasHelpText());
    EXPECT_EQ(tool.GetHelpText(), u"Draws freehand");
    // An empty text takes the help away; it does not count as help that happens to be blank.
    tool.SetHelpText(u"");
    EXPECT_FALSE(tool.HasHelpText());
    tool.SetShortcut(u'E', 2);
    EXPECT_EQ(tool.GetShortcutKey(), u'E');
    EXPECT_EQ(tool.GetShortcutModifiers(), 2u);
}

TEST_F(ToolTest, AWindowLeavingTheListTakesTheToolOutOfItsPane) {
    auto other = kveluitest::MakeTestWindow(KvelUI::MakeRect(0, 500, 100, 700));
    GestureTool tool;
    tool.SetPane(pane);
    tool.SetPane(pane);  // the same pane again is no change
    EXPECT_EQ(tool.panes, (std::vector<KvelUI::KvelUIPane*>{pane}));
    // Removing a window the tool's pane does not belong to must leave the tool alone.
    KvelUI::RemoveWindow(other.get());
    EXPECT_EQ(tool.GetPane(), pane);
    // Takes the window off the list but does not destroy it: `root` still holds it, so `pane` can
    // be set again below.
    KvelUI::RemoveWindow(root.window.get());
    EXPECT_EQ(tool.GetPane(), nullptr);
    EXPECT_EQ(tool.panes, (std::vector<KvelUI::KvelUIPane*>{pane, nullptr}));
    // Other broadcasts and a stray 'pwin' without a window change nothing.
    tool.SetPane(pane);
    // A null parameter names no window, so the tool has nothing to compare and keeps its pane; it
    // still returns true.
    EXPECT_TRUE(tool.ListenToMessage(nullptr, FourCharCode("pwin"), nullptr));
    EXPECT_TRUE(tool.ListenToMessage(nullptr, FourCharCode("rwin"), nullptr));
    EXPECT_EQ(tool.GetPane(), pane);
}

TEST_F(ToolTest, OnlyTheCurrentToolsOwnDestructionLeavesNoCurrentTool) {
    GestureTool current;
    KvelUI::KvelUITool::SetCurrentTool(&current);
    KvelUI::KvelUITool::SetCurrentTool(&current);
    // Setting the current tool again is not skipped: it is told "off" and then "on" once more.
    EXPECT_EQ(current.calls, (std::vector<std::string>{"on", "off", "on"}));
    { GestureTool other; }
    EXPECT_EQ(KvelUI::KvelUITool::GetCurrentTool(), &current);
    {
        GestureTool next;
        // The tool being replaced hears "off" before its successor is destroyed, which leaves
        // `current` with on, off, on, off.
        KvelUI::KvelUITool::SetCurrentTool(&next);
        EXPECT_EQ(current.calls.back(), "off");
        EXPECT_EQ(next.calls, (std::vector<std::string>{"on"}));
    }
    // The earlier tool is not brought back when its successor goes.
    EXPECT_EQ(KvelUI::KvelUITool::GetCurrentTool(), nullptr);
    EXPECT_EQ(current.calls.size(), 4u);  // the gone tool's successor is not told
}

}  // namespace tool_test

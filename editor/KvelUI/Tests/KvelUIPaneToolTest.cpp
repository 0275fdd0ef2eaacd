// The tool pane hands its pointer, modifier and scroll input to the current
// tool, swallows menu commands while the tool drags, and leaves the tool
// without a pane when it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIApplication.h"
#include "KvelUIEvent.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIPaneTool.h"
#include "KvelUITestSupport.h"
#include "KvelUITool.h"

using KvelSys::Core::FourCharCode;

namespace {

// Draw does nothing; the tests drive the pane through its input methods.
class ToolPaneUnderTest : public KvelUI::KvelUIPaneTool {
public:
    explicit ToolPaneUnderTest(KvelUI::KvelUIPane* parent) : KvelUIPaneTool(parent, 0, nullptr) {}
    void Draw(const KvelUI::KvelUIRect&) override {}
};

// Every callback adds a short word to calls, so one comparison checks which calls came and in what
// order.
class RecordingTool : public KvelUI::KvelUITool {
public:
    void MouseDown(const KvelUI::KvelUIToolRecord&) override { calls.push_back("down"); }
    void Click(const KvelUI::KvelUIToolRecord&) override { calls.push_back("click"); }
    void MouseMoved(const KvelUI::KvelUIToolRecord&) override { calls.push_back("hover"); }
    void DragStart(const KvelUI::KvelUIToolDragRecord&) override { calls.push_back("start"); }
    void Drag(const KvelUI::KvelUIToolDragRecord&) override { calls.push_back("drag"); }
    void DragEnd(const KvelUI::KvelUIToolDragRecord& record) override {
        calls.push_back("end");
        // The start the drag reports at its end; the field is -1 until then.
        endStart = record.startH;
    }
    void Scrolled(bool vertical) override { calls.push_back(vertical ? "scrv" : "scrh"); }
    bool ModifiersChanged(uint32_t modifiers) override {
        calls.push_back("mods" + std::to_string(modifiers));
        return true;
    }
    void Activate(bool active) override { calls.push_back(active ? "on" : "off"); }
    bool HandleKey(const KvelUI::KvelUIKeyRecord& key) override {
        calls.push_back("key" + std::to_string(key.keyCode));
        // Accepting one key code lets a test see both answers come back through the pane.
        return key.keyCode == 65;
    }
    std::vector<std::string> calls;
    double endStart = -1;
};

KvelUI::KvelUIPointerRecord ToolPointer(bool down, double h) {
    KvelUI::KvelUIPointerRecord record;
    record.buttonDown = down ? 1 : 0;
    record.h = h;
    return record;
}

class PaneToolTest : public ::testing::Test {
protected:
    void SetUp() override { kveluitest::InstallTestFactory(); }
    // The current tool is shared by the whole program, so it is cleared to keep one test from
    // affecting the next.
    void TearDown() override { KvelUI::KvelUITool::SetCurrentTool(nullptr); }
};

}  // namespace

TEST_F(PaneToolTest, PressesMovesModifiersAndScrollsReachTheCurrentTool) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 100, 200));
    auto* pane = new ToolPaneUnderTest(root.get());
    EXPECT_EQ(pane->GetKind(), FourCharCode("pato"));
    RecordingTool tool;
    tool.SetCursorID(12);
    KvelUI::KvelUITool::SetCurrentTool(&tool);
    // Entering with a button held changes nothing.
    pane->MouseEntered(true, 0);
    EXPECT_EQ(tool.GetPane(), nullptr);
    pane->MouseEntered(false, 0);
    EXPECT_EQ(tool.GetPane(), pane);
    EXPECT_EQ(pane->GetCursorID(), 12u);
    // Drops the calls made while the tool was set and got its pane.
    tool.calls.clear();
    // Down and up at 10 without a move between them is a click. After the press at 20, the first
    // held move starts the drag and the second is the drag itself; the release ends it without a
    // click.
    pane->MouseButton(ToolPointer(true, 10));
    pane->MouseButton(ToolPointer(false, 10));
    pane->MouseButton(ToolPointer(true, 20));
    pane->MouseMoved(ToolPointer(true, 30));
    // A menu command during the drag is swallowed.
    EXPECT_TRUE(pane->HandleCommand(FourCharCode("copy")));
    pane->MouseMoved(ToolPointer(true, 40));
    pane->MouseButton(ToolPointer(false, 40));
    EXPECT_FALSE(pane->HandleCommand(FourCharCode("copy")));
    pane->MouseMoved(ToolPointer(false, 50));
    EXPECT_TRUE(pane->ModifiersChanged(2));
    // Sender and payload are null, so the pane has to go by the code alone.
    pane->ListenToMessage(nullptr, FourCharCode("scrv"), nullptr);
    pane->ListenToMessage(nullptr, FourCharCode("scrh"), nullptr);
    EXPECT_EQ(tool.calls, (std::vector<std::string>{"down", "click", "down", "start", "drag", "end", "hover",
                                                    "mods2", "scrv", "scrh"}));
    // The drag starts where the button went down, at 20, and not at 30 where the first move was
    // seen.
    EXPECT_EQ(tool.endStart, 20);
}

TEST_F(PaneToolTest, TheFocusedPaneBecomesTheToolsPaneAndItsKeysReachTheTool) {
    KvelUI::KvelUIApplication application;
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 100, 200));
    auto* pane = new ToolPaneUnderTest(root.get());
    RecordingTool tool;
    KvelUI::KvelUITool::SetCurrentTool(&tool);
    KvelUI::KvelUIPointerEvent<KvelUI::KvelUIPane> gained(FourCharCode("foin"), pane);
    application.HandleEvent(gained);
    pane->HandleEvent(gained);
    // Focus alone, without the pointer entering, gives the tool its pane.
    EXPECT_EQ(tool.GetPane(), pane);
    tool.calls.clear();
    // The pane returns the tool's answer: 65 is accepted, 66 is not, and both reach the tool.
    EXPECT_TRUE(pane->HandleKeyDown({65, 0}));
    EXPECT_FALSE(pane->HandleKeyDown({66, 0}));
    EXPECT_EQ(tool.calls, (std::vector<std::string>{"key65", "key66"}));
    KvelUI::KvelUITool::SetCurrentTool(nullptr);
    // Without a current tool the same key is refused.
    EXPECT_FALSE(pane->HandleKeyDown({65, 0}));
    delete pane;
}

TEST_F(PaneToolTest, DestroyingThePaneTheToolWorksInLeavesItWithNone) {
    kveluitest::TestRoot root = kveluitest::MakeTestRoot(KvelUI::MakeRect(0, 0, 100, 200));
    auto* worked = new ToolPaneUnderTest(root.get());
    auto* other = new ToolPaneUnderTest(root.get());
    RecordingTool tool;
    KvelUI::KvelUITool::SetCurrentTool(&tool);
    worked->MouseEntered(false, 0);
    // Another tool pane going away must not take the tool's pane from it: a destroyed pane clears
    // that link just when it is the one the tool works in.
    delete other;
    EXPECT_EQ(tool.GetPane(), worked);
    delete worked;
    EXPECT_EQ(tool.GetPane(), nullptr);
    // Without a pane the tool ignores the pointer.
    tool.calls.clear();
    tool.HandlePointerButton(ToolPointer(true, 5));
    EXPECT_TRUE(tool.calls.empty());
}

TEST_F(PaneToolTest, SwitchingToolsDeactivatesTheOldAndAGoneToolLeavesNone) {
    RecordingTool first;
    KvelUI::KvelUITool::SetCurrentTool(&first);
    // Setting the same tool again is not skipped: it is switched off and on, hence "on", "off",
    // "on".
    KvelUI::KvelUITool::SetCurrentTool(&first);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"on", "off", "on"}));
    {
        RecordingTool second;
        KvelUI::KvelUITool::SetCurrentTool(&second);
        EXPECT_EQ(first.calls.back(), "off");
    }
    // The second tool clears itself when it leaves the scope; the first one does not become
    // current again.
    EXPECT_EQ(KvelUI::KvelUITool::GetCurrentTool(), nullptr);
}

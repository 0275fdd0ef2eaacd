// Pointer tools in a real window: a drag held 12 pixels below a tool pane
// scrolls it 12 pixels at each step of the auto-scroller, and the scrolling
// has stopped when the tool hears of the drag's end; destroying a tool that
// is not current leaves the current one working in the pane; the pane hands
// presses, moves, modifier keys and its scroll bar's steps to the tool,
// swallows commands while the tool drags, and its end leaves the tool
// without a pane.
#include "OvGuiTest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIDrawing.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneScrollBar.h"
#include "KvelUIPaneTool.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUITool.h"
#include "KvelUIWindow.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

constexpr int32_t kBand = 12;

// Bands of 12 pixels down its content, blue and white, with a red band
// just below the first screenful; notes where each scroll request left it.
class StripedToolPane : public KvelUI::KvelUIPaneTool {
public:
    explicit StripedToolPane(KvelUI::KvelUIPane* parent) : KvelUIPaneTool(parent, 0, nullptr) {}
    void Draw(const KvelUI::KvelUIRect&) override {
        KvelUI::KvelUIDrawing drawing(this, 2);
        if (!drawing.BeginDrawing()) return;
        const int32_t height = KvelUI::RectHeight(GetFrame()), width = KvelUI::RectWidth(GetFrame());
        const int32_t scroll = GetScrollV();
        for (int32_t top = -(scroll % kBand); top < height; top += kBand) {
            const int32_t band = (top + scroll) / kBand;
            const KvelUI::KvelUIRGBColor blue(0.6f, 0.7f, 1), red(1, 0, 0);
            drawing.SetFillColor(band == 100 / kBand + 1 ? red : band % 2 ? KvelUI::KvelUIRGBColor::White() : blue);
            drawing.FillRect(MakeRect(top, 0, top + kBand, width));
        }
        drawing.EndDrawing();
    }
    bool ScrollBy(int32_t dh, int32_t dv) override {
        const bool moved = KvelUIPaneTool::ScrollBy(dh, dv);
        positions.push_back(GetScrollV());
        return moved;
    }
    std::vector<int32_t> positions;
};

class DraggingTool : public KvelUI::KvelUITool {
public:
    explicit DraggingTool(bool autoScroll) { SetAutoScroll(autoScroll); }
    void MouseDown(const KvelUI::KvelUIToolRecord&) override { calls.push_back("down"); }
    void Click(const KvelUI::KvelUIToolRecord&) override { calls.push_back("click"); }
    void DragStart(const KvelUI::KvelUIToolDragRecord&) override { calls.push_back("start"); }
    void DragEnd(const KvelUI::KvelUIToolDragRecord& record) override {
        calls.push_back("end");
        scrollingAtEnd = IsAutoScrolling();
        endV = record.v;
    }
    std::vector<std::string> calls;
    bool scrollingAtEnd = true;
    double endV = 0;
};

// Writes down every call it gets.
class RecordingTool : public KvelUI::KvelUITool {
public:
    void MouseDown(const KvelUI::KvelUIToolRecord&) override { calls.push_back("down"); }
    void Click(const KvelUI::KvelUIToolRecord&) override { calls.push_back("click"); }
    void MouseMoved(const KvelUI::KvelUIToolRecord&) override { calls.push_back("hover"); }
    void DragStart(const KvelUI::KvelUIToolDragRecord&) override { calls.push_back("start"); }
    void Drag(const KvelUI::KvelUIToolDragRecord&) override { calls.push_back("drag"); }
    void DragEnd(const KvelUI::KvelUIToolDragRecord&) override { calls.push_back("end"); }
    void Scrolled(bool vertical) override { calls.push_back(vertical ? "scrv" : "scrh"); }
    bool ModifiersChanged(uint32_t modifiers) override {
        calls.push_back(modifiers & KvelUI::kModifierShift ? "shift" : "mods");
        return true;
    }
    // The calls since the last look, each run of one call as one.
    std::vector<std::string> Take() {
        std::vector<std::string> runs;
        for (const std::string& call : calls)
            if (runs.empty() || runs.back() != call) runs.push_back(call);
        calls.clear();
        return runs;
    }
    std::vector<std::string> calls;
};

class GuiToolTest : public kveluiguitest::ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("tool"), nullptr);
        window->MoveTo({120, 160});
        window->SetContentSize(300, 200);
        window->Show();
        // 200 wide and 100 high over 1000 pixels of content.
        pane = new StripedToolPane(window->GetContentPane());
        pane->SetFrame(MakeRect(10, 10, 110, 210));
        pane->SetContentSize(200, 1000);
        kveluiguitest::PumpFor(20);
        handle = static_cast<HWND>(pane->GetImp()->GetNativeHandle());
        POINT origin{0, 0};
        ClientToScreen(handle, &origin);
        left = origin.x;
        top = origin.y;
    }
    void TearDown() override {
        KvelUI::KvelUITool::SetCurrentTool(nullptr);
        window.reset();
        ApplicationTest::TearDown();
    }
    // A pointer event at a point of the pane's view, with time for it to
    // come back through the X server.
    void Pointer(int v, int h, DWORD flags) {
        kveluiguitest::SendPointerAt(left + h, top + v, flags);
        kveluiguitest::PumpFor(10);
    }
    // The tool takes the pane it is moved over.
    void Enter(KvelUI::KvelUITool& tool) {
        SetCursorPos(left + 100, top + 30);
        Pointer(30, 100, 0);
        Pointer(31, 101, 0);
        ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return tool.GetPane() == pane; }));
    }
    std::unique_ptr<KvelUI::KvelUIWindow> window;
    StripedToolPane* pane = nullptr;
    HWND handle = nullptr;
    int left = 0, top = 0;
};

TEST_F(GuiToolTest, ADragHeldBelowThePaneScrollsItInStepsUntilTheRelease) {
    DraggingTool tool(true);
    KvelUI::KvelUITool::SetCurrentTool(&tool);
    Enter(tool);
    // Moved there first: a press with a move in it may come back from the X
    // server as a late move, which would start a drag.
    Pointer(50, 100, 0);
    Pointer(50, 100, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return !tool.calls.empty(); }));
    // 12 pixels below the visible area, and held there.
    Pointer(100 + kBand, 100, 0);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return pane->GetScrollV() >= 5 * kBand; }));
    EXPECT_TRUE(ovguitest::SaveScreenshot("tool-autoscroll"));
    Pointer(100 + kBand, 100, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return tool.calls.size() >= 3; }));
    EXPECT_EQ(tool.calls, (std::vector<std::string>{"down", "start", "end"}));
    EXPECT_FALSE(tool.scrollingAtEnd);
    // Every step moved the content by 12 pixels; a late copy of an earlier
    // move from the X server may put a step in which the drag lay inside.
    const std::vector<int32_t> steps = pane->positions;
    int32_t previous = 0, advances = 0;
    for (size_t step = 0; step < steps.size(); ++step) {
        const int32_t by = steps[step] - previous;
        EXPECT_TRUE(by == kBand || by == 0) << "step " << step << " scrolled " << by;
        if (by == kBand) ++advances;
        previous = steps[step];
    }
    EXPECT_GE(advances, 5);
    // The release lies where the pointer is over the scrolled content.
    EXPECT_EQ(tool.endV, 100 + kBand + steps.back());
    // Stopped: more time brings no further step.
    kveluiguitest::PumpFor(60);
    EXPECT_EQ(pane->positions, steps);
    EXPECT_EQ(pane->GetScrollV(), steps.back());
    // The pane shows the scrolled content: the red band has come up by as
    // much as the pane scrolled.
    InvalidateRect(handle, nullptr, FALSE);
    UpdateWindow(handle);
    kveluiguitest::PumpFor(10);
    const kveluiguitest::Shown shown = kveluiguitest::ReadBack(handle);
    const int redTop = 108 - steps.back();
    if (redTop >= 2 && redTop + kBand <= shown.height) {
        EXPECT_EQ(shown.At(100, redTop + 2), 0xFF0000u);
        EXPECT_NE(shown.At(100, redTop - 2), 0xFF0000u);
    }
    EXPECT_TRUE(ovguitest::SaveScreenshot("tool-autoscroll-released"));
}

TEST_F(GuiToolTest, DestroyingAToolThatIsNotCurrentLeavesTheCurrentOne) {
    DraggingTool current(false);
    KvelUI::KvelUITool::SetCurrentTool(&current);
    Enter(current);
    { DraggingTool other(false); }
    ASSERT_EQ(KvelUI::KvelUITool::GetCurrentTool(), &current);
    // The pane still hands its clicks to the current tool.
    Pointer(40, 60, 0);
    Pointer(40, 60, MOUSEEVENTF_LEFTDOWN);
    Pointer(40, 60, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return current.calls.size() >= 2; }));
    EXPECT_EQ(current.calls, (std::vector<std::string>{"down", "click"}));
    EXPECT_TRUE(pane->positions.empty());
}

TEST_F(GuiToolTest, ThePaneHandsItsInputToTheToolAndItsEndLeavesTheToolWithoutAPane) {
    SetForegroundWindow(static_cast<HWND>(window->GetImp()->GetNativeHandle()));
    auto* bar = new KvelUI::KvelUIPaneScrollBar(window->GetContentPane(), 0, 1);
    bar->SetFrame(MakeRect(10, 212, 110, 228));
    bar->SetTarget(pane);
    kveluiguitest::PumpFor(20);
    RecordingTool tool;
    KvelUI::KvelUITool::SetCurrentTool(&tool);
    Enter(tool);
    SetFocus(handle);
    // Moved to the press's place first (a press with a move in it may come
    // back from the X server as a late move, which would start a drag).
    Pointer(40, 60, 0);
    kveluiguitest::PumpUntil([&] { return !tool.calls.empty(); });
    kveluiguitest::PumpFor(20);
    tool.calls.clear();
    // A click.
    Pointer(40, 60, MOUSEEVENTF_LEFTDOWN);
    Pointer(40, 60, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return tool.calls.size() >= 2; }));
    EXPECT_EQ(tool.Take(), (std::vector<std::string>{"down", "click"}));
    // A drag, during which a menu command does not run.
    Sleep(GetDoubleClickTime() + 50);
    Pointer(40, 60, MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return !tool.calls.empty(); }));
    for (int v = 50; v <= 80; v += 10) Pointer(v, 60, 0);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return tool.IsDragging(); }));
    EXPECT_TRUE(pane->HandleCommand(FourCharCode("copy")));
    Pointer(80, 60, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return !tool.calls.empty() && tool.calls.back() == "end"; }));
    EXPECT_EQ(tool.Take(), (std::vector<std::string>{"down", "start", "drag", "end"}));
    EXPECT_FALSE(pane->HandleCommand(FourCharCode("copy")));
    // A move with no button held, then Shift pressed and let go.
    Pointer(70, 90, 0);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return !tool.calls.empty(); }));
    EXPECT_EQ(tool.Take(), std::vector<std::string>{"hover"});
    kveluiguitest::SendKeys({VK_SHIFT});
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return tool.calls.size() >= 2; }));
    EXPECT_EQ(tool.Take(), (std::vector<std::string>{"shift", "mods"}));
    // A click on the bar's lower arrow scrolls the pane, which tells the
    // tool.
    RECT barArea{};
    GetWindowRect(static_cast<HWND>(bar->GetImp()->GetNativeHandle()), &barArea);
    kveluiguitest::ClickAtScreenPoint((barArea.left + barArea.right) / 2, barArea.bottom - 4);
    ASSERT_TRUE(kveluiguitest::PumpUntil([&] { return pane->GetScrollV() > 0; }));
    std::vector<std::string> scrolled = tool.Take();
    EXPECT_NE(std::find(scrolled.begin(), scrolled.end(), "scrv"), scrolled.end());
    EXPECT_TRUE(ovguitest::SaveScreenshot("tool-hand-offs"));
    // The pane goes: the tool works in no pane.
    bar->SetTarget(nullptr);
    delete pane;
    pane = nullptr;
    EXPECT_EQ(tool.GetPane(), nullptr);
}

}  // namespace

// A content pane in a real document window under Wine: its first view of
// the one-inch square inside the margins, its geometry at a real size, its
// scroll bars, and the pointer and keys of the X server reaching its
// layers; and the shared toolbar's button running its provider's command.
#include "OvGuiTest.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "ApplicationFolders.h"
#include "Commands.h"
#include "ContentPane.h"
#include "DocumentToolbar.h"
#include "DocumentWindow.h"
#include "KvelUIDocument.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneScrollBar.h"
#include "KvelUIToolbar.h"
#include "KvelUIWindowImpWin.h"

namespace {

using KvelObj::Rectangle;
using KvelSys::Core::FourCharCode;

// Shared by the layers, the command and the test. It is emptied before each gesture, so that a
// check sees only what that gesture caused, and several gestures wait until something appears in
// it.
std::vector<std::string> gLog;

// Fills the one-inch square in red, in world units, and takes no input.
class SquareLayer : public KvelDoc::UI::ContentWorldLayer {
public:
    // The fill is pure red because RedBox counts only pixels of exactly that colour. The path is
    // 72,000 units on each side, the same square that the test sets as its view.
    void DrawLayer(KvelUI::KvelUIDrawing& drawing, const KvelObj::Rectangle&) override {
        drawing.SetFillColor(KvelUI::KvelUIRGBColor(1, 0, 0));
        drawing.BeginPath(0);
        drawing.MoveTo(0, 0);
        drawing.LineTo(72000, 0);
        drawing.LineTo(72000, 72000);
        drawing.LineTo(0, 72000);
        drawing.ClosePath();
        drawing.EndPath();
        drawing.FillPath(false);
    }
};

// Notes every input in pane pixels and takes it.
class InputLayer : public KvelDoc::UI::ContentScreenLayer {
public:
    // Coordinates are cut to whole pixels so that they can be compared as text with the point that
    // was pressed.
    bool Click(const KvelDoc::UI::MouseClickParameters<KvelDoc::UI::ScreenCoordinate>& click) override {
        gLog.push_back("click " + std::to_string(int(click.point.h)) + "," + std::to_string(int(click.point.v)));
        modifiers = click.modifiers;
        return true;
    }
    // Returning true claims the drag; the moves and the end then come to this layer.
    bool StartDrag(const KvelDoc::UI::MouseDragParameters<KvelDoc::UI::ScreenCoordinate>& drag) override {
        gLog.push_back("begin " + std::to_string(int(drag.start.h)) + "," + std::to_string(int(drag.start.v)));
        return true;
    }
    // A run of moves is logged once, since the number of move messages for one gesture is not
    // fixed. Without this the exact comparison of the drag's log would depend on timing.
    void Drag(const KvelDoc::UI::MouseDragParameters<KvelDoc::UI::ScreenCoordinate>&) override {
        if (gLog.empty() || gLog.back() != "move") gLog.push_back("move");
    }
    void EndDrag(const KvelDoc::UI::MouseDragParameters<KvelDoc::UI::ScreenCoordinate>& drag) override {
        gLog.push_back("end " + std::to_string(int(drag.current.h)));
    }
    uint32_t modifiers = 0;
};

// Registered under the same code that the toolbar button carries as its command, which is the only
// link between the two.
class LoggingCommand : public KvelDoc::UI::DocumentCommand {
public:
    LoggingCommand() : DocumentCommand(FourCharCode("TbCm")) {}
    bool Execute(KvelDoc::UI::DocumentWindow*) override {
        gLog.push_back("command");
        return true;
    }
    bool IsEnabled(KvelDoc::UI::DocumentWindow*) override { return true; }
};

class GuiContentPaneTest : public testing::Test {
protected:
    // The Win32 part is installed before the application is constructed. The log is global and
    // outlives the fixture, so it is emptied here too.
    void SetUp() override {
        KvelUI::InstallWin32UI();
        application = std::make_unique<KvelDoc::UI::Application>();
        application->Initialize();
        application->AppendToChain(&application->GetFirstSubChainCommander());
        application->AppendToChain(&application->GetWindowSubChainCommander());
        gLog.clear();
    }
    // The command goes first, then waiting messages are handled while the toolbar and the
    // application still exist. The toolbar is cleared before the application is finalized and
    // destroyed.
    void TearDown() override {
        KvelDoc::UI::UnregisterDocumentCommand(FourCharCode("TbCm"));
        kveluiguitest::PumpFor(30);
        KvelDoc::UI::ClearDocumentToolbar();
        application->Finalize();
        application.reset();
    }
    std::unique_ptr<KvelDoc::UI::Application> application;
};

HWND HandleOf(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }

// The gestures move the pointer in screen coordinates, while the test thinks in pixels of a pane,
// so each target passes through here.
POINT OnScreen(HWND pane, int h, int v) {
    POINT point{h, v};
    ClientToScreen(pane, &point);
    return point;
}

// The red pixels' bounding box, (left, top, right, bottom) inclusive.
RECT RedBox(const kveluiguitest::Shown& shown) {
    // The box starts inside out, left and top at the far edge and right and bottom at -1, so the
    // first red pixel sets all four sides. With no red at all it stays that way and the checks on
    // it fail.
    RECT box{shown.width, shown.height, -1, -1};
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown.At(x, y) == 0xff0000) {
                box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x), box.bottom = std::max<LONG>(box.bottom, y);
            }
    return box;
}

// One long scenario on a single window. Later steps rely on the state left by earlier ones, so a
// step that scrolls, rotates or resizes the pane puts the view back before the next begins.
TEST_F(GuiContentPaneTest, APaneInADocumentWindowShowsMovesAndTakesInputThroughItsLayers) {
    // The toolbar's button of a provider, with the command it runs.
    KvelDoc::UI::RegisterDocumentCommand(std::make_shared<LoggingCommand>());
    // Provider, item and command share one code: the toolbar asks this provider for the item, and
    // the button it makes then sends the command of the same code.
    KvelDoc::UI::RegisterToolbarItemProvider(
        FourCharCode("TbCm"), new KvelDoc::UI::CommandToolbarItem([](uint32_t code) {
            auto* button = new KvelUI::KvelUIToolbarIconButton(code);
            button->SetCommand(code);
            button->SetLabel(u"Run");
            return button;
        }),
        0);
    // Makes this button the toolbar's only default item, which is why the last step can ask for
    // the button at index 0.
    KvelDoc::UI::SetDefaultToolbarItems({FourCharCode("TbCm")});

    auto* document = new KvelUI::KvelUIDocumentOnDisk(u"Square");
    auto* window = new KvelDoc::UI::DocumentWindow(0, FourCharCode("cont"), nullptr);
    window->SetDocument(document);
    window->MoveTo({110, 20});
    window->SetContentSize(580, 580);
    KvelUI::KvelUIPane* root = window->GetContentPane();
    auto* pane = new KvelDoc::UI::ContentPane(root, 0, nullptr);
    pane->SetFrame(KvelUI::MakeRect(0, 0, 540, 540));
    pane->Show();
    auto* horizontal = new KvelUI::KvelUIPaneScrollBar(root, 0, 0);
    // MakeRect takes top, left, bottom, right. This bar lies in the 16 pixels below the 540-pixel
    // pane and the vertical one in the 16 pixels to its right; both fit in the content size of
    // 580.
    horizontal->SetFrame(KvelUI::MakeRect(540, 0, 556, 540));
    horizontal->Show();
    auto* vertical = new KvelUI::KvelUIPaneScrollBar(root, 0, 1);
    vertical->SetFrame(KvelUI::MakeRect(0, 540, 540, 556));
    vertical->Show();
    pane->SetHorizontalScrollBar(horizontal);
    pane->SetVerticalScrollBar(vertical);
    pane->SetView(Rectangle(0, 0, 72000, 72000), 0);
    pane->SetWindow(window);
    window->SetContentViewer(pane);
    auto* input = new InputLayer;
    pane->AddLayer("input", input);
    // Added after the input layer and so lying above it. A click meets this layer first and has to
    // pass through it, because it takes no input.
    pane->AddLayer("square", new SquareLayer);
    window->Show();
    window->Activate();
    // The real pointer and keys go to whatever window is in front, so this one is brought there
    // before any gesture.
    SetForegroundWindow(static_cast<HWND>(window->GetImp()->GetNativeHandle()));
    kveluiguitest::PumpFor(40);
    const HWND paneHandle = HandleOf(*pane);
    ASSERT_NE(paneHandle, nullptr);

    // The one-inch square fitted inside 10-pixel margins.
    EXPECT_EQ(pane->GetVisibleWorldRect(), Rectangle(0, 0, 72000, 72000));
    // Forces a fresh paint, so that the pixels read back are those of the current view.
    InvalidateRect(paneHandle, nullptr, TRUE);
    kveluiguitest::PumpFor(20);
    const RECT box = RedBox(kveluiguitest::ReadBack(paneHandle));
    // The 540-pixel pane less 10 on each side leaves 520 pixels for the square. It covers pixels
    // 10 to 529, as the right and bottom of the box are inclusive; one pixel of tolerance allows
    // for blended edges.
    EXPECT_NEAR(box.left, 10, 1);
    EXPECT_NEAR(box.top, 10, 1);
    EXPECT_NEAR(box.right, 529, 1);
    EXPECT_NEAR(box.bottom, 529, 1);
    ovguitest::SaveScreenshot("square");

    // The scroll bars hold the view and move it; the bars' own messages
    // while the pane sets them change nothing.
    EXPECT_EQ(horizontal->GetValues().visible, pane->ScreenRectToWorld(KvelUI::MakeRect(10, 10, 530, 530)).width);
    EXPECT_EQ(pane->GetVisibleWorldRect(), Rectangle(0, 0, 72000, 72000));
    const int32_t before = horizontal->GetValues().position;
    // The bar is 540 pixels long and 16 high, so this point is 8 pixels from its right end and
    // halfway down, on the arrow that scrolls to the right.
    const POINT arrow = OnScreen(HandleOf(*horizontal), 532, 8);
    kveluiguitest::RunGestureUntil(
        "xdotool mousemove " + std::to_string(arrow.x) + " " + std::to_string(arrow.y) + " click 1",
        [&] { return pane->GetVisibleWorldRect().x != 0; });
    EXPECT_GT(horizontal->GetValues().position, before);
    // The bar's position counts in world units and need not be 0 when the view starts at 0, so the
    // view's x is compared with the change in position. The width must stay the same: scrolling
    // does not zoom.
    EXPECT_EQ(pane->GetVisibleWorldRect().x, horizontal->GetValues().position - before);
    EXPECT_EQ(pane->GetVisibleWorldRect().width, 72000);
    pane->SetView(Rectangle(0, 0, 72000, 72000), 0);
    kveluiguitest::PumpFor(20);

    // A click: one at the press, through the draw-only layer above.
    gLog.clear();
    const POINT at = OnScreen(paneHandle, 200, 150);
    kveluiguitest::RunGestureUntil(
        "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1",
        [] { return !gLog.empty(); });
    // The comparison is exact, so a second click or the start of a drag would fail it as well.
    EXPECT_EQ(gLog, std::vector<std::string>({"click 200,150"}));

    // Press, move, release: a drag and no click.
    gLog.clear();
    const POINT to = OnScreen(paneHandle, 300, 220);
    // The pointer moves in two steps with pauses, so that moves arrive while the button is down.
    // The wait ends only when the last entry is the end of the drag.
    kveluiguitest::RunGestureUntil("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) +
                                       " mousedown 1 sleep 0.2 mousemove " + std::to_string(at.x + 30) + " " +
                                       std::to_string(at.y + 20) + " sleep 0.1 mousemove " + std::to_string(to.x) +
                                       " " + std::to_string(to.y) + " sleep 0.2 mouseup 1",
                                   [] { return !gLog.empty() && gLog.back().rfind("end", 0) == 0; });
    // The drag begins at the point of the press, 200,150, and not at the point where the movement
    // was noticed. It ends at 200 + 100 = 300.
    EXPECT_EQ(gLog, std::vector<std::string>({"begin 200,150", "move", "end 300"}));
    ovguitest::SaveScreenshot("dragged");

    // The space bar held: bit 31 of the modifiers.
    gLog.clear();
    // Earlier clicks stored their modifiers here too, so a stale value must not satisfy the check.
    input->modifiers = 0;
    pane->GiveFocus();
    // Key messages go to the Win32 window that has the focus, so the native focus is set as well
    // as the framework's.
    SetFocus(paneHandle);
    kveluiguitest::PumpFor(10);
    kveluiguitest::RunGestureUntil("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) +
                                       " keydown space sleep 0.2 click 1 sleep 0.2 keyup space",
                                   [] { return !gLog.empty(); });
    EXPECT_EQ(input->modifiers & KvelDoc::UI::kSpaceModifier, KvelDoc::UI::kSpaceModifier);

    // A press on a visible child pane reaches no layer.
    auto* child = new KvelUI::KvelUIPaneScrollBar(pane, 0, 0);
    child->SetFrame(KvelUI::MakeRect(480, 100, 496, 400));
    child->Show();
    kveluiguitest::PumpFor(20);
    gLog.clear();
    // The middle of the child, which spans 100 to 400 across and 480 to 496 down in the pane's own
    // pixels.
    const POINT onChild = OnScreen(paneHandle, 250, 488);
    // The condition is never true, so the gesture is given its full time. Stopping early would
    // prove nothing when the expected result is that no entry appears.
    kveluiguitest::RunGestureUntil(
        "xdotool mousemove " + std::to_string(onChild.x) + " " + std::to_string(onChild.y) + " click 1",
        [] { return false; }, 150);
    EXPECT_TRUE(gLog.empty());

    // At a real size of 1,000 pixels: 9.8 pixels a unit for 100 units, 50
    // widened to about 103; at 90 degrees the width meets the height.
    pane->SetFrame(KvelUI::MakeRect(0, 0, 1000, 1000));
    pane->SetVisibleRect(Rectangle(0, 0, 100, 100));
    EXPECT_DOUBLE_EQ(pane->GetScale(), 9.8);
    // Fitting 50 units into 980 pixels would take 19.6 pixels a unit; a width of about 103 means
    // roughly 9.5 instead.
    pane->SetVisibleRect(Rectangle(0, 0, 50, 50));
    EXPECT_NEAR(pane->GetVisibleWorldRect().width, 103, 1);
    // Now 500 high and 1,000 wide, leaving 480 by 980 inside the margins. Turned by 90 degrees,
    // the 200 units of width meet the 480 pixels (2.4) and the 100 units of height the 980 (9.8);
    // the smaller scale wins. Unrotated it would be 4.8.
    pane->SetFrame(KvelUI::MakeRect(0, 0, 500, 1000));
    pane->SetRotation(90);
    pane->SetVisibleRect(Rectangle(0, 0, 200, 100));
    EXPECT_DOUBLE_EQ(pane->GetScale(), 2.4);
    pane->SetRotation(0);
    pane->SetFrame(KvelUI::MakeRect(0, 0, 540, 540));
    pane->SetView(Rectangle(0, 0, 72000, 72000), 0);

    // The shared toolbar's button runs its provider's command.
    gLog.clear();
    auto* toolbarImp = KvelDoc::UI::GetDocumentToolbar()->GetImp();
    // The shared toolbar has a native control for a given window, so the handle is asked for with
    // this window.
    const HWND toolbar = static_cast<HWND>(toolbarImp->GetPlatformToolbar(window));
    ASSERT_NE(toolbar, nullptr);
    RECT button{};
    // The rectangle comes in the toolbar's own client coordinates, hence the conversion of its
    // centre below. A failed call would leave it at zero and send the click to the corner, so the
    // test stops here instead.
    ASSERT_TRUE(SendMessageW(toolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button)));
    POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ClientToScreen(toolbar, &centre);
    kveluiguitest::RunGestureUntil(
        "xdotool mousemove " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " click 1",
        [] { return !gLog.empty(); });
    EXPECT_EQ(gLog, std::vector<std::string>({"command"}));
    ovguitest::SaveScreenshot("toolbar");

    // The pane lets go of its scroll bars, and the window of its viewer and document, before
    // TearDown takes the toolbar and the application away.
    pane->SetHorizontalScrollBar(nullptr);
    pane->SetVerticalScrollBar(nullptr);
    window->SetContentViewer(nullptr);
    window->SetDocument(nullptr);
    kveluiguitest::PumpFor(30);
}

}  // namespace

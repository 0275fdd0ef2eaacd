// Scroll bars and scroll views over native SCROLLBAR controls: the
// automatic bar appears and goes, keys and the control's notifications
// scroll the content, values without a range disable the control.
#include "OvGuiTest.h"

#include <memory>
#include <vector>

#include "BroadcastParameter.h"
#include "KvelUIEvent.h"
#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneButton.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneScrollView.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIWindow.h"
#include "KvelUIWindowList.h"
#include "Listener.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIScrollValues;
using KvelUI::MakeRect;

// Drives a scroll view in a real window and checks that the content's offset, the bar's values and
// the native control agree. Input comes in as key events handed to the view, as WM_VSCROLL
// messages sent to the control's parent, and as wheel turns, real or sent to another window. A
// listener on the bar records the positions it broadcasts. Changes of content size are followed by
// pumping messages before the results are read.
class ScrollPositions : public KvelSys::Listener {
public:
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        // The cast gives null for a missing payload or one of another type, so only "scrv"
        // messages carrying an int32_t are recorded.
        auto* position = dynamic_cast<KvelSys::BroadcastSingleParameter<int32_t>*>(payload);
        if (code == FourCharCode("scrv") && position) positions.push_back(position->GetValue());
        return true;
    }
    std::vector<int32_t> positions;
};

class GuiScrollViewTest : public kveluiguitest::ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        window = std::make_unique<KvelUI::KvelUIWindow>(0, FourCharCode("scrl"), nullptr);
        window->SetContentSize(400, 400);
        window->Show();
        view = new KvelUI::KvelUIPaneScrollView(window->GetContentPane(), 0, nullptr);
        content = new KvelUI::KvelUIPaneContaining(view, MakeRect(0, 0, 1, 1));
        view->SetContent(content, true);
        // MakeRect takes top, left, bottom, right: the view is 200 wide and 300 high, which leaves
        // the content area below 300 free for the wheel test's buttons.
        view->SetFrame(MakeRect(0, 0, 300, 200));
        kveluiguitest::PumpFor(5);
    }
    void TearDown() override {
        // The window goes before the base class tears down its own setup; view and content are
        // plain pointers that must not be used after this.
        window.reset();
        ApplicationTest::TearDown();
    }
    static HWND Handle(KvelUI::KvelUIPane& pane) { return static_cast<HWND>(pane.GetImp()->GetNativeHandle()); }
    bool Key(uint32_t code, uint32_t modifiers) {
        // Handed straight to the view, so the result does not depend on which window has the
        // focus.
        KvelUI::KvelUIKeyboardEvent event(FourCharCode("keyd"), code, modifiers, 0, {});
        view->HandleEvent(event);
        return event.IsHandled();
    }
    // A notification of the control, sent the way Windows does: to the
    // control's parent with the control as lParam.
    void Notify(KvelUI::KvelUIPane& bar, WORD code) {
        const HWND handle = Handle(bar);
        SendMessageW(GetParent(handle), WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(handle));
    }
    std::unique_ptr<KvelUI::KvelUIWindow> window;
    KvelUI::KvelUIPaneScrollView* view = nullptr;
    KvelUI::KvelUIPane* content = nullptr;
};

TEST_F(GuiScrollViewTest, AutomaticBarComesAndGoesWithTheContent) {
    KvelUI::KvelUIPaneScrollBar* bar = view->GetVerticalScrollBar();
    content->SetContentSize(100, 500);
    kveluiguitest::PumpFor(5);
    // Read only after pumping, and taken from the content's frame, as this height is the page size
    // the control should report.
    const int32_t visible = KvelUI::RectHeight(content->GetFrame());
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_TRUE(IsWindowVisible(Handle(*bar)));
    EXPECT_TRUE(IsWindowEnabled(Handle(*bar)));
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_PAGE | SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(Handle(*bar), SB_CTL, &info));
    // The control's range includes its last value, so 500 pixels of content run from 0 to 499.
    EXPECT_EQ(499, info.nMax);
    EXPECT_EQ(UINT(visible), info.nPage);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), KvelUI::RectWidth(bar->GetFrame()));
    // A height of 100 fits into the 300 pixel view, so the bar has to go again.
    content->SetContentSize(100, 100);
    kveluiguitest::PumpFor(5);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(IsWindowVisible(Handle(*bar)));
    // Nothing to scroll: the control is disabled, the stored values hold.
    EXPECT_FALSE(IsWindowEnabled(Handle(*bar)));
    EXPECT_EQ(0, bar->GetValues().position);
    EXPECT_EQ(KvelUI::RectHeight(content->GetFrame()), bar->GetValues().visible);
}

TEST_F(GuiScrollViewTest, KeysAndNotificationsScroll) {
    content->SetContentSize(100, 1000);
    kveluiguitest::PumpFor(5);
    KvelUI::KvelUIPaneScrollBar* bar = view->GetVerticalScrollBar();
    ScrollPositions heard;
    bar->AddListener(&heard);
    EXPECT_TRUE(Key(VK_NEXT, 0));
    // The key started from position 0, so one page down must land exactly on the page step.
    const int32_t page = bar->GetPageStep();
    EXPECT_EQ(page, content->GetScrollV());
    // With Control held the view leaves the key unhandled, and the position must not move.
    EXPECT_FALSE(Key(VK_NEXT, KvelUI::kModifierControl));
    EXPECT_EQ(page, content->GetScrollV());
    EXPECT_EQ(page, GetScrollPos(Handle(*bar), SB_CTL));
    // Drops what the key press broadcast, so the list compared below holds the notifications'
    // positions alone.
    heard.positions.clear();
    Notify(*bar, SB_LINEDOWN);
    EXPECT_EQ(page + 10, content->GetScrollV());
    Notify(*bar, SB_PAGEUP);
    EXPECT_EQ(10, content->GetScrollV());
    // Ending a scroll and the top and bottom codes keep the position, yet
    // broadcast it again.
    Notify(*bar, SB_ENDSCROLL);
    Notify(*bar, SB_TOP);
    Notify(*bar, SB_BOTTOM);
    // Line down gives page + 10, page up takes the page off again and leaves 10, and the three
    // codes after it each repeat 10.
    EXPECT_EQ((std::vector<int32_t>{page + 10, 10, 10, 10, 10}), heard.positions);
    EXPECT_EQ(10, content->GetScrollV());
    Notify(*bar, SB_LINEUP);
    Notify(*bar, SB_LINEUP);  // the control keeps 0
    EXPECT_EQ(0, content->GetScrollV());
    EXPECT_TRUE(Key(VK_END, 0));
    // Fetched after the key. The furthest position is the total less the visible part, not the
    // total itself.
    const KvelUIScrollValues values = bar->GetValues();
    EXPECT_EQ(values.total - values.visible, content->GetScrollV());
    // The listener is a local while the bar lives until TearDown, so it must be taken off before
    // it goes out of scope.
    bar->RemoveListener(&heard);
}

// A real wheel turn over the view, while another window has the focus,
// scrolls the view; the window's default button shows as the default.
TEST_F(GuiScrollViewTest, TheWheelScrollsWhatIsUnderThePointerAndTheDefaultButtonShows) {
    window->MoveTo({100, 100});
    content->SetContentSize(1000, 1000);
    auto* first = new KvelUI::KvelUIPaneButton(window->GetContentPane(), 41, u"First");
    auto* second = new KvelUI::KvelUIPaneButton(window->GetContentPane(), 42, u"Second");
    first->SetFrame(MakeRect(320, 10, 346, 100));
    second->SetFrame(MakeRect(320, 110, 346, 200));
    first->Show();
    second->Show();
    KvelUI::KvelUIWindow other(KvelUI::kWindowClassPalette | 4, FourCharCode("othr"), nullptr);
    other.MoveTo({150, 650});
    other.SetContentSize(200, 150);
    other.Show();
    kveluiguitest::PumpFor(20);
    SetFocus(static_cast<HWND>(other.GetImp()->GetNativeHandle()));
    kveluiguitest::PumpFor(10);

    // The finder maps screen points to the listed windows there.
    const KvelUI::KvelUIRect viewFrame = view->GetScreenFrame();
    const int x = viewFrame.left + 50, y = viewFrame.top + 50;
    // Points are given as {vertical, horizontal}, hence y before x, the reverse of SetCursorPos
    // below.
    EXPECT_EQ(KvelUI::WindowAtScreenPoint({y, x}), window.get());
    EXPECT_EQ(KvelUI::WindowAtScreenPoint({other.GetContentRect().top + 20, other.GetContentRect().left + 20}),
              &other);
    // 1000 across and 700 down lies outside both windows, so the finder has nothing to return.
    EXPECT_EQ(KvelUI::WindowAtScreenPoint({700, 1000}), nullptr);

    SetCursorPos(x, y);
    kveluiguitest::PumpFor(10);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // A negative turn scrolls down; mouseData is unsigned, so the value needs the cast.
    input.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    SendInput(1, &input, sizeof(INPUT));
    // SendInput only queues the turn, so the messages need time to arrive before the offset is
    // read.
    kveluiguitest::PumpFor(30);
    Sleep(30);
    kveluiguitest::PumpFor(30);
    EXPECT_EQ(content->GetScrollV(), 10);

    // Part of a notch does nothing; a tilt to the right moves right.
    const HWND otherHandle = static_cast<HWND>(other.GetImp()->GetNativeHandle());
    // 119 is one short of WHEEL_DELTA, which is 120, so the content stays at 10.
    SendMessageW(otherHandle, WM_MOUSEWHEEL, MAKEWPARAM(0, 119), MAKELPARAM(x, y));
    EXPECT_EQ(content->GetScrollV(), 10);
    EXPECT_EQ(SendMessageW(otherHandle, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(x, y)), 0);
    EXPECT_EQ(content->GetScrollV(), 0);
    // Two notches at 10 pixels each make 20.
    EXPECT_EQ(SendMessageW(otherHandle, WM_MOUSEHWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA), MAKELPARAM(x, y)), 0);
    EXPECT_EQ(content->GetScrollH(), 20);
    // Not while a modal session keeps the window disabled.
    const HWND handle = static_cast<HWND>(window->GetImp()->GetNativeHandle());
    EnableWindow(handle, FALSE);
    // Turned downwards on purpose: the content is already at 0, where an upward turn would change
    // nothing even if it were let through.
    SendMessageW(otherHandle, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(x, y));
    EXPECT_EQ(content->GetScrollV(), 0);
    EnableWindow(handle, TRUE);

    // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so this one style bit tells the two apart.
    auto isDefault = [](KvelUI::KvelUIPane* button) {
        return (GetWindowLongW(Handle(*button), GWL_STYLE) & BS_DEFPUSHBUTTON) != 0;
    };
    window->SetDefaultButton(41);
    EXPECT_TRUE(isDefault(first));
    EXPECT_FALSE(isDefault(second));
    // Naming another button must also take the style off the previous one, so both are checked
    // again.
    window->SetDefaultButton(42);
    EXPECT_FALSE(isDefault(first));
    EXPECT_TRUE(isDefault(second));
    kveluiguitest::PumpFor(10);
    EXPECT_TRUE(ovguitest::SaveScreenshot("wheel-and-default-button"));
}

}  // namespace

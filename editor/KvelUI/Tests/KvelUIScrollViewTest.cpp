// Scroll bars over a target pane and the scroll view that shows them only
// while needed and scrolls by keys, wheel and drag hovering.
#include <gtest/gtest.h>

#include "KvelUIEvent.h"
#include "KvelUIPaneScrollView.h"
#include "KvelUIScrollTestSupport.h"
#include "KvelUITestSupport.h"

namespace scroll_view_test {

using KvelUI::KvelUIPane;
using KvelUI::KvelUIPaneContaining;
using KvelUI::KvelUIPaneScrollBar;
using KvelUI::KvelUIPaneScrollView;
using KvelUI::KvelUIScrollValues;
using KvelUI::MakeRect;
using kveluitest::BarRecordOf;

class ScrollViewTest : public ::testing::Test {
protected:
    // The factory goes in before the root is made, so that panes built from here on get the test
    // parts.
    void SetUp() override {
        kveluitest::InstallTestFactory();
        root = kveluitest::MakeTestRoot(MakeRect(0, 0, 400, 400));
    }
    // A view 300 high and 200 wide whose content is width × height.
    KvelUIPaneScrollView* MakeView(int32_t width, int32_t height) {
        auto* view = new KvelUIPaneScrollView(root.get(), 0, nullptr);
        // This first frame is only a placeholder, since the view lays its content out again as
        // bars come and go.
        content = new KvelUIPaneContaining(view, MakeRect(0, 0, 1, 1));
        view->SetContent(content, true);
        view->SetFrame(MakeRect(0, 0, 300, 200));
        // The content size is set last, when the view has its final frame, so the bars are judged
        // against the real visible area.
        content->SetContentSize(width, height);
        return view;
    }
    // Hands the event straight to the pane and returns whether the pane took it, which tells a
    // scroll key from one that is passed over.
    static bool Key(KvelUIPane& pane, uint32_t code, uint32_t modifiers) {
        KvelUI::KvelUIKeyboardEvent event(KvelUI::FourCharCode("keyd"), code, modifiers, 0, {});
        pane.HandleEvent(event);
        return event.IsHandled();
    }
    kveluitest::TestRoot root;
    // Set by MakeView; it stays null in tests that build their own panes.
    KvelUIPane* content = nullptr;
};

TEST_F(ScrollViewTest, BarStepsAndValuesStayInRange) {
    KvelUIPaneScrollBar bar(root.get(), 0, 1);
    // The order is total, visible, position, so the highest position is 1000 - 300 = 700.
    bar.SetValues({1000, 300, 0});
    bar.Step(0);
    EXPECT_EQ(0, bar.GetValues().position);
    bar.Step(5);
    EXPECT_EQ(700, bar.GetValues().position);
    bar.Step(1);  // the imp keeps the end
    EXPECT_EQ(700, bar.GetValues().position);
    // One line back, from 700 to 690.
    bar.Step(2);
    EXPECT_EQ(690, bar.GetValues().position);
    bar.Step(4);
    EXPECT_EQ(0, bar.GetValues().position);
    // Visible ≥ total: position 0 whatever was asked, the bar disabled, and
    // a total 0 never reaches the imp as a negative range.
    bar.SetValues({300, 300, 50});
    EXPECT_EQ((KvelUIScrollValues{300, 300, 0}), bar.GetValues());
    EXPECT_FALSE(bar.IsEnabled());
    // The negative total and visible come back as 0. Nothing is left to scroll then, so the asked
    // position 7 becomes 0 too.
    bar.SetValues({-5, -1, 7});
    EXPECT_EQ((KvelUIScrollValues{0, 0, 0}), bar.GetValues());
}

TEST_F(ScrollViewTest, BarTakesStepsFromTargetAndScrollsIt) {
    auto* target = new KvelUIPaneContaining(root.get(), MakeRect(0, 0, 100, 100));
    target->SetContentSize(100, 1000);
    KvelUIPaneScrollBar bar(root.get(), 0, 1);
    struct Case {
        uint32_t step;
        int32_t expected;
    };
    // Steps of 0 and 70000 are not taken over and the bar works with 10, while 7 is used as it is.
    // The target is set again in each round so that the bar meets the new step.
    for (const Case& c : {Case{0, 10}, Case{70000, 10}, Case{7, 7}}) {
        target->SetArrowSteps(10, c.step);
        bar.SetTarget(target);
        EXPECT_EQ(c.expected, bar.GetLineStep()) << c.step;
        // A page is the full visible height of the target, here 100.
        EXPECT_EQ(100, bar.GetPageStep());
    }
    // Having a bar attached is what makes the target scroll by wheel; detaching it at the end of
    // the test turns that off again.
    EXPECT_TRUE(target->WheelScrolls());
    EXPECT_EQ((KvelUIScrollValues{1000, 100, 0}), bar.GetValues());
    // One page forward, and the target has to follow the bar.
    bar.Step(3);
    EXPECT_EQ(100, target->GetScrollV());
    // The target scrolling itself moves the bar.
    target->ScrollTo(0, 250);
    EXPECT_EQ(250, bar.GetValues().position);
    bar.SetTarget(nullptr);
    EXPECT_FALSE(target->WheelScrolls());
}

TEST_F(ScrollViewTest, TargetDeletedFirstLeavesBarSafe) {
    auto* target = new KvelUIPaneContaining(root.get(), MakeRect(0, 0, 100, 100));
    KvelUIPaneScrollBar bar(root.get(), 0, 0);
    bar.SetTarget(target);
    // The bar still points at the target here and has to forget it during the deletion, or the
    // update and the key below would reach a deleted pane.
    delete target;
    EXPECT_EQ(nullptr, bar.GetTarget());
    bar.UpdateFromTarget();
    EXPECT_FALSE(Key(bar, 40, 0));
}

TEST_F(ScrollViewTest, AutomaticBarShowsOnlyWhileNeeded) {
    // 500 is more than the view's height of 300, so the vertical bar is needed; the width of 100
    // fits into 200.
    KvelUIPaneScrollView* view = MakeView(100, 500);
    KvelUIPaneScrollBar* vertical = view->GetVerticalScrollBar();
    EXPECT_TRUE(vertical->IsVisible());
    const int32_t withBar = content->GetFrame().right;
    EXPECT_FALSE(view->GetHorizontalScrollBar()->IsVisible());
    content->SetContentSize(100, 200);
    EXPECT_FALSE(vertical->IsVisible());
    EXPECT_EQ(withBar + 16, content->GetFrame().right);  // the bar's width comes back
    // Never: hidden however large; always: shown however small.
    view->SetVerticalScrollBarMode(KvelUI::kScrollBarNever);
    content->SetContentSize(100, 900);
    EXPECT_FALSE(vertical->IsVisible());
    view->SetHorizontalScrollBarMode(KvelUI::kScrollBarAlways);
    EXPECT_TRUE(view->GetHorizontalScrollBar()->IsVisible());
}

TEST_F(ScrollViewTest, KeysStepTheBars) {
    KvelUIPaneScrollView* view = MakeView(1000, 1000);
    KvelUIPaneScrollBar* vertical = view->GetVerticalScrollBar();
    // Read from the bar instead of written as a number, because both directions overflow here and
    // the horizontal bar takes some of the height.
    const int32_t page = vertical->GetPageStep();
    EXPECT_TRUE(Key(*view, 34, 0));  // Page Down
    EXPECT_EQ(page, content->GetScrollV());
    // With Shift or Control held, Page Down is left unhandled and the position must not move.
    EXPECT_FALSE(Key(*view, 34, KvelUI::kModifierShift));
    EXPECT_FALSE(Key(*view, 34, KvelUI::kModifierControl));
    EXPECT_EQ(page, content->GetScrollV());
    EXPECT_TRUE(Key(*view, 40, 0));
    EXPECT_EQ(page + 10, content->GetScrollV());
    EXPECT_TRUE(Key(*view, 35, 0));  // End
    // The last position is total minus visible, the point where the end of the content meets the
    // end of the view.
    EXPECT_EQ(vertical->GetValues().total - vertical->GetValues().visible, content->GetScrollV());
    EXPECT_TRUE(Key(*view, 36, 0));  // Home
    EXPECT_EQ(0, content->GetScrollV());
    // The right arrow goes to the horizontal bar and moves it by one line of 10.
    EXPECT_TRUE(Key(*view, 39, 0));
    EXPECT_EQ(10, content->GetScrollH());
    EXPECT_FALSE(Key(*view, 65, 0));
}

TEST_F(ScrollViewTest, WheelAndAutoScrollMoveWithinRange) {
    KvelUIPaneScrollView* view = MakeView(100, 1000);
    KvelUIPaneScrollBar* vertical = view->GetVerticalScrollBar();
    // Starts from the bar's own values, so only the position changes and the range stays as the
    // content set it.
    KvelUIScrollValues values = vertical->GetValues();
    values.position = 25;
    vertical->SetValues(values);
    KvelUI::KvelUIPointerRecord wheel;
    wheel.wheelAxis = 1;
    // A positive delta scrolls back: 3 lines of 10 from position 25 would give -5, which is held
    // at 0.
    wheel.wheelDelta = 3;
    EXPECT_TRUE(view->MouseWheel(wheel));
    EXPECT_EQ(0, vertical->GetValues().position);
    EXPECT_FALSE(view->MouseWheel(wheel));  // already at the top
    // Two lines forward, from 0 to 20.
    wheel.wheelDelta = -2;
    EXPECT_TRUE(view->MouseWheel(wheel));
    EXPECT_EQ(20, content->GetScrollV());
    wheel.wheelAxis = 0;  // the horizontal bar is hidden
    EXPECT_FALSE(view->MouseWheel(wheel));
    // Hovering in the bottom margin scrolls a line down; the middle does not.
    const KvelUI::KvelUIRect& frame = content->GetFrame();
    // Points give the vertical coordinate first, as MakeRect does. This one is 3 above the bottom
    // edge and moves the bar from 20 to 30; the one 2 below the top edge moves it back to 20.
    EXPECT_TRUE(view->AutoScroll({double(frame.bottom - 3), double(frame.left + 20)}));
    EXPECT_EQ(30, vertical->GetValues().position);
    EXPECT_TRUE(view->AutoScroll({double(frame.top + 2), double(frame.left + 20)}));
    EXPECT_EQ(20, vertical->GetValues().position);
    EXPECT_FALSE(view->AutoScroll({double(frame.top + 100), double(frame.left + 20)}));
}

}  // namespace scroll_view_test

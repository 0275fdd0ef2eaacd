// Layouts over real panes: pane leaves made by the containers, cards
// shown one at a time, the scroll view's parts.
#include <gtest/gtest.h>

#include <memory>

#include "KvelUIBoxLayout.h"
#include "KvelUIGridLayout.h"
#include "KvelUIOtherLayouts.h"
#include "KvelUIPaneContaining.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUIYesNoLayout.h"
#include "KvelUITestSupport.h"

namespace layout_panes_test {

using KvelUI::KvelUIPane;
using KvelUI::KvelUIPaneContaining;
using KvelUI::KvelUIRect;
using KvelUI::MakeRect;
using kveluitest::RecordOf;

class LayoutPanesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
    }
    // A pane whose own minimum is width × height.
    KvelUIPane* Pane(int32_t width, int32_t height) {
        auto* pane = new KvelUIPaneContaining(root.get(), MakeRect(0, 0, 1, 1));
        RecordOf(*pane).fNatural = MakeRect(0, 0, height, width);
        return pane;
    }
    kveluitest::TestRoot root;
};

TEST_F(LayoutPanesTest, ContainersWrapPanesInLeaves) {
    KvelUIPane* a = Pane(30, 10);
    KvelUIPane* b = Pane(20, 8);
    KvelUIPane* c = Pane(10, 6);
    KvelUI::KvelUIBoxLayout row(0, 2, 4);
    row.AddPane(a, 0, 0, 1);
    row.AddPane(b, 1, 0, 0);
    row.SetFrame(0, 0, 100, 30);
    EXPECT_EQ(MakeRect(10, 2, 20, 32), a->GetFrame());  // centred vertically at 10 high
    EXPECT_EQ(MakeRect(2, 36, 28, 98), b->GetFrame());
    KvelUI::KvelUIGridLayout grid(2, 1, 0, 0);
    grid.SetPane(0, 0, c, 1, 1);
    grid.SetPane(5, 0, c, 0, 0);  // outside: discarded
    grid.AddSpanningPane(1, 0, 0, 0, c, 0, 0);
    int32_t w = 0, h = 0;
    grid.GetMinimumSize(w, h);
    EXPECT_EQ(20, w);  // two columns of weight 1 at a unit of 10
    EXPECT_EQ(6, h);
    // A guide row made of panes: the label fills the column at its height.
    auto guide = KvelUI::KvelUIGuideLayout::CreateGuide(0, 5);
    KvelUIPane* label = Pane(40, 10);
    KvelUIPane* content = Pane(50, 20);
    KvelUI::KvelUIGuideLayout line(guide, label, content, 1);
    line.SetFrame(0, 100, 200, 20);
    EXPECT_EQ(MakeRect(105, 0, 115, 40), label->GetFrame());
    EXPECT_EQ(MakeRect(100, 45, 120, 95), content->GetFrame());
    KvelUI::KvelUIBorderLayout border(3, 5);
    border.SetCenterPane(Pane(40, 20), 0, 0);
    border.GetMinimumSize(w, h);
    EXPECT_EQ(46, w);
    EXPECT_EQ(26, h);
}

TEST_F(LayoutPanesTest, CardsShowOneAtATime) {
    KvelUI::KvelUICardLayout cards;
    KvelUIPane* tall = Pane(30, 80);
    KvelUIPane* wide = Pane(60, 20);
    cards.AddCard(1, nullptr);
    EXPECT_EQ(nullptr, cards.GetCard(1));
    cards.AddCard(1, tall);
    cards.AddCard(2, wide);
    EXPECT_TRUE(tall->IsVisible());
    EXPECT_FALSE(wide->IsVisible());
    EXPECT_EQ(1, cards.GetCurrentCard());
    cards.SetFrame(5, 6, 70, 90);
    EXPECT_EQ(MakeRect(6, 5, 96, 75), tall->GetFrame());
    cards.ShowCard(2);
    EXPECT_EQ(MakeRect(6, 5, 96, 75), wide->GetFrame());
    EXPECT_FALSE(tall->IsVisible());
    EXPECT_TRUE(wide->IsVisible());
    // The current card or an unknown id: nothing.
    cards.ShowCard(2);
    cards.ShowCard(9);
    EXPECT_EQ(2, cards.GetCurrentCard());
    int32_t w = 0, h = 0;
    cards.GetMinimumSize(w, h);
    EXPECT_EQ(60, w);
    EXPECT_EQ(80, h);  // as tall as the tallest card, the short one shown
    cards.SetSizeByCurrentCard(true);
    cards.GetMinimumSize(w, h);
    EXPECT_EQ(20, h);
    EXPECT_FALSE(cards.HasHeightForWidth());
    EXPECT_EQ(-1, cards.GetHeightForWidth(50));
    cards.RemoveCard(2);
    EXPECT_EQ(nullptr, cards.GetCard(2));
    cards.GetMinimumSize(w, h);
    EXPECT_EQ(0, h);
    cards.SetFrame(0, 0, 1, 1);  // no current card: nothing
    EXPECT_EQ(MakeRect(6, 5, 96, 75), wide->GetFrame());
}

TEST_F(LayoutPanesTest, ScrollViewParts) {
    KvelUI::KvelUIScrollViewLayout empty;
    int32_t w = -1, h = -1;
    empty.GetMinimumSize(w, h);
    EXPECT_EQ(0, w);
    EXPECT_EQ(0, h);
    KvelUI::KvelUIScrollViewLayout view;
    view.fContent = Pane(300, 400);
    view.GetMinimumSize(w, h);
    EXPECT_EQ(100, w);
    EXPECT_EQ(100, h);
    view.fHeader = Pane(250, 18);
    view.fCorner = Pane(1, 1);
    view.fHorizontalScrollBar = Pane(40, 15);
    view.SetVerticalScrollBar(Pane(15, 40));
    EXPECT_TRUE(view.fCorner->IsVisible());
    view.fHorizontalScrollValue = 30;
    view.GetMinimumSize(w, h);
    EXPECT_EQ(115, w);
    EXPECT_EQ(18 + 100 + 15, h);
    view.SetUseContentHeight(true);
    view.fContentWidthFromContent = true;
    view.GetMinimumSize(w, h);
    EXPECT_EQ(315, w);
    EXPECT_EQ(18 + 400 + 15, h);
    view.SetFrame(10, 20, 200, 150);
    EXPECT_EQ(MakeRect(20, -20, 38, 195), view.fHeader->GetFrame());  // scrolled by 30
    EXPECT_EQ(MakeRect(38, 10, 155, 195), view.fContent->GetFrame());
    EXPECT_EQ(MakeRect(155, 10, 170, 195), view.fHorizontalScrollBar->GetFrame());
    EXPECT_EQ(MakeRect(38, 195, 155, 210), view.fVerticalScrollBar->GetFrame());
    EXPECT_EQ(MakeRect(20, 195, 38, 210), view.fCorner->GetFrame());
    view.SetVerticalScrollBar(nullptr);
    EXPECT_FALSE(view.fCorner->IsVisible());
}

}  // namespace layout_panes_test

namespace layout_panes_test {

TEST_F(LayoutPanesTest, AnswerButtonsSitRightInAFixedOrder) {
    KvelUI::KvelUIYesNoLayout answers;
    KvelUIPane* cancel = Pane(70, 20);
    KvelUIPane* yes = Pane(60, 20);
    KvelUIPane* check = Pane(90, 16);
    answers.SetCancelButton(cancel);
    answers.SetYesButton(yes);
    answers.AddAccessoryPane(check, 1);
    int32_t w = 0, h = 0;
    answers.GetMinimumSize(w, h);
    // 90 + 5 + 60 + 12 + 70: the spacer of minimum 0 takes no gap here.
    EXPECT_EQ(237, w);
    EXPECT_EQ(20, h);
    answers.SetFrame(0, 200, 400, 30);
    // The spacer takes 158 and a gap on each side; the grid's row keeps
    // its natural height at the top of the row.
    EXPECT_EQ(MakeRect(207, 0, 223, 90), check->GetFrame());
    EXPECT_EQ(MakeRect(200, 258, 220, 318), yes->GetFrame());
    EXPECT_EQ(MakeRect(200, 330, 220, 400), cancel->GetFrame());
}

}  // namespace layout_panes_test

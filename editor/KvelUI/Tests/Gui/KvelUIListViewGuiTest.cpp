// A list view in a real window: the native vertical bar's notifications
// scroll the rows, and the pooled row panes are re-bound, not remade.
#include "OvGuiTest.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "KvelUIGuiPaneTestSupport.h"
#include "KvelUIPaneListView.h"
#include "KvelUIPaneWindowPane.h"
#include "KvelUIValueModels.h"
#include "KvelUIWindow.h"

namespace {

using KvelSys::Core::FourCharCode;
using KvelUI::MakeRect;

class GuiRowText : public KvelUI::KvelUIStringModel {
public:
    explicit GuiRowText(KvelSys::Core::uni16string value) : fValue(std::move(value)) {}
    KvelSys::Core::uni16string GetValue() override { return fValue; }

private:
    KvelSys::Core::uni16string fValue;
};

// Owns its row models for its whole life; GetItem lends a raw pointer, and at() throws if asked
// for an index past the last row.
class GuiRows : public KvelUI::KvelUIListModel {
public:
    explicit GuiRows(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) {
            const std::string digits = std::to_string(i);
            // Decimal digits widen unit by unit to UTF-16, so row 12 carries the text "12" and a
            // pane's text tells which row it is bound to.
            fItems.push_back(std::make_unique<GuiRowText>(KvelSys::Core::uni16string(digits.begin(), digits.end())));
        }
    }
    uint32_t GetSize() override { return uint32_t(fItems.size()); }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems.at(index).get(); }

private:
    std::vector<std::unique_ptr<GuiRowText>> fItems;
};

// Cells 18 high whose text is the row's string.
class GuiCellRenderer : public KvelUI::KvelUIModelRenderer {
public:
    KvelUI::KvelUIPane* CreatePane(KvelUI::KvelUIPane* parent) override {
        ++made;
        // The rectangle is given as top, left, bottom, right, so this is 18 high and 60 wide,
        // while SetMinimumSize takes the width first.
        auto* cell = new KvelUI::KvelUIPaneContaining(parent, MakeRect(0, 0, 18, 60));
        cell->SetMinimumSize(60, 18);
        return cell;
    }
    void Update(KvelUI::KvelUIPane* pane, KvelUI::KvelUIModel* model, uint32_t) override {
        auto* text = dynamic_cast<KvelUI::KvelUIStringModel*>(model);
        // A model that holds no string clears the text, so a re-used pane cannot go on showing its
        // former row.
        pane->SetText(text ? text->GetValue() : KvelSys::Core::uni16string());
    }
    // Counts the panes created, so that a test can compare it before and after scrolling.
    int made = 0;
};

class GuiListViewTest : public kveluiguitest::ApplicationTest {
protected:
    // A shown window with a 200 by 200 list view whose column 0 has the
    // renderer.
    KvelUI::KvelUIPaneListView* ShowList(uint32_t kind, GuiCellRenderer* renderer) {
        window = std::make_unique<KvelUI::KvelUIWindow>(0, kind, nullptr);
        window->SetContentSize(300, 300);
        window->Show();
        auto* view = new KvelUI::KvelUIPaneListView(window->GetContentPane(), 0, nullptr);
        view->SetFrame(MakeRect(0, 0, 200, 200));
        view->SetRenderer(0, renderer);
        return view;
    }
    // The window goes before the application it lives in.
    void TearDown() override {
        window.reset();
        ApplicationTest::TearDown();
    }
    std::unique_ptr<KvelUI::KvelUIWindow> window;
};

TEST_F(GuiListViewTest, NativeBarScrollsTheRows) {
    auto* renderer = new GuiCellRenderer;
    KvelUI::KvelUIPaneListView* view = ShowList(FourCharCode("lstw"), renderer);
    // The model lives on the test's stack but the view lasts until TearDown, so it has to be
    // detached before the test returns.
    GuiRows model(1000);
    view->SetModel(&model);
    kveluiguitest::PumpFor(5);
    KvelUI::KvelUIPaneListViewFrame& frame = *view->GetListFrame();
    ASSERT_GT(view->GetRowHeight(), 0);
    const int32_t slots = frame.GetPoolSize();
    // Rounds up, since a partly shown row needs a pane too: a frame 200 high with rows of 18
    // allows (200 + 17) / 18 = 12 panes.
    EXPECT_LE(slots, (KvelUI::RectHeight(frame.GetFrame()) + view->GetRowHeight() - 1) / view->GetRowHeight());
    const int made = renderer->made;
    KvelUI::KvelUIPaneScrollBar* bar = view->GetVerticalScrollBar();
    EXPECT_TRUE(bar->IsVisible());
    const HWND handle = static_cast<HWND>(bar->GetImp()->GetNativeHandle());
    // A scroll bar control notifies its parent and passes its own handle in LPARAM, so the
    // messages go to the parent just as the system would send them.
    SendMessageW(GetParent(handle), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(handle));
    SendMessageW(GetParent(handle), WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), reinterpret_cast<LPARAM>(handle));
    kveluiguitest::PumpFor(3);
    // The list starts at row 0; one line down adds 1 and one page adds the page step, so a step of
    // 10 would end at row 11.
    EXPECT_EQ(1 + bar->GetPageStep(), frame.GetFirstRow());
    KvelSys::Core::uni16string text;
    // Pane 0 of the pool stands for the first visible row, and its first child is the cell of
    // column 0.
    frame.GetRowPane(0)->GetChild(0)->GetText(text);
    const std::string expected = std::to_string(frame.GetFirstRow());
    EXPECT_EQ(KvelSys::Core::uni16string(expected.begin(), expected.end()), text);
    // Neither count may grow: new rows must appear through Update on the panes that already exist.
    EXPECT_EQ(made, renderer->made);
    EXPECT_EQ(slots, frame.GetPoolSize());
    view->SetModel(nullptr);
}

// A real click on a row below the shown header selects the item the view
// reports under that point, and a column is made as wide as the wider of
// its native title and its cells.
TEST_F(GuiListViewTest, ClickedItemIsTheOneAtThePointAndColumnsFitTheirTitles) {
    KvelUI::KvelUIPaneListView* view = ShowList(FourCharCode("lstp"), new GuiCellRenderer);
    view->SetSelectionMode(2);
    view->SetHeaderVisible(true);
    view->SetColumnTitle(0, u"No");
    GuiRows model(1000);
    view->SetModel(&model);
    // Scrolled far down so that an item's index differs from its place on the screen; a hit test
    // that ignored scrolling would answer 2.
    view->ScrollToItem(500);
    kveluiguitest::PumpFor(5);
    KvelUI::KvelUIPaneListViewFrame& frame = *view->GetListFrame();
    KvelUI::KvelUIPaneListHeader& header = *view->GetHeader();
    const int32_t rowHeight = view->GetRowHeight();
    ASSERT_GT(rowHeight, 0);
    // The middle of the third visible row, vertical coordinate first: with rows of 18 that is 36 +
    // 9 = 45 below the frame's top.
    const KvelUI::KvelUIPointD point{frame.GetFrame().top + 2.0 * rowHeight + rowHeight / 2, 20.0};
    const int32_t item = view->ItemAtPoint(point, true);
    EXPECT_EQ(frame.GetFirstRow() + 2, item);
    RECT native{};
    GetWindowRect(static_cast<HWND>(header.GetImp()->GetNativeHandle()), &native);
    // The header's screen position less its frame position gives the screen origin of the
    // coordinates both panes share; adding the point to it gives the place to click.
    kveluiguitest::ClickAtScreenPoint(native.left + int(point.h) - header.GetFrame().left,
                                      native.top + int(point.v) - header.GetFrame().top);
    // The click arrives through the real input queue, so messages are pumped until the selection
    // changes.
    EXPECT_TRUE(kveluiguitest::PumpUntil([&] { return view->GetSelection().GetCount() == 1; }));
    EXPECT_TRUE(view->GetSelection().IsSelected(item));
    EXPECT_TRUE(ovguitest::SaveScreenshot("list-view-clicked-row"));
    // The cells are 60 wide; a short title fits in them, a long one not.
    EXPECT_EQ(std::max(60, header.GetColumnTitleWidth(0)), view->GetOptimalColumnWidth(0));
    view->SetColumnTitle(0, u"A column title far wider than its cells");
    const int32_t titleWidth = header.GetColumnTitleWidth(0);
    EXPECT_GT(titleWidth, 60);
    EXPECT_EQ(titleWidth, view->GetOptimalColumnWidth(0));
    view->SetModel(nullptr);
}

}  // namespace

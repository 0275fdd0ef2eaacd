// The list view over a large string model: only the rows that fit have
// panes and scrolling re-binds them, sorting follows the header, filters
// hide rows, clicks and keys select, Control+A runs "sela", an empty model
// hides every row pane.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "KvelUIDragAndDrop.h"
#include "KvelUIDragImageTestSupport.h"
#include "KvelUIEvent.h"
#include "KvelUIListHeaderTestSupport.h"
#include "KvelUIPaneListView.h"
#include "KvelUIScrollTestSupport.h"
#include "KvelUISelectorRules.h"
#include "KvelUIStringModels.h"
#include "KvelUITestSupport.h"
#include "KvelUITheme.h"
#include "KvelUIValueModels.h"

namespace list_view_test {

using KvelUI::KvelUIPane;
using KvelUI::KvelUIPaneListView;
using KvelUI::MakeRect;

// Cells 20 high that remember the text they show.
class TextCell : public KvelUI::KvelUIPaneContaining {
public:
    // The natural size is kept in the recording imp, so the test factory must be installed before
    // a cell is made.
    explicit TextCell(KvelUIPane* parent) : KvelUIPaneContaining(parent, MakeRect(0, 0, 1, 1)) {
        kveluitest::RecordOf(*this).fNatural = MakeRect(0, 0, 20, 40);
        ++made;
    }
    ~TextCell() override { --made; }
    KvelSys::Core::uni16string text;
    // The number of living cells, not of cells ever made: the destructor counts down again. An
    // equal count before and after a step means no cell was left over or lost.
    static int made;
};
int TextCell::made = 0;

class TextRenderer : public KvelUI::KvelUIModelRenderer {
public:
    // A height of 0 is used by the test of rows that make no pool.
    explicit TextRenderer(int32_t height = 20) : fHeight(height) {}
    // The height set here replaces the 20 from the cell's constructor. The list view takes its row
    // height from it.
    KvelUIPane* CreatePane(KvelUIPane* parent) override {
        auto* cell = new TextCell(parent);
        kveluitest::RecordOf(*cell).fNatural = MakeRect(0, 0, fHeight, 40);
        return cell;
    }
    // The cast relies on being handed only panes that CreatePane made. A model that is not a
    // string shows as empty text.
    void Update(KvelUIPane* pane, KvelUI::KvelUIModel* model, uint32_t) override {
        auto* text = dynamic_cast<KvelUI::KvelUIStringModel*>(model);
        static_cast<TextCell*>(pane)->text = text ? text->GetValue() : KvelSys::Core::uni16string();
    }

private:
    int32_t fHeight;
};

class OnlyEven : public KvelUI::KvelUIModelFilter {
public:
    // Goes by the last digit: "100002" passes and "100001" does not. Empty text is refused before
    // back() is called on it.
    bool Accept(KvelUI::KvelUIModel* model) override {
        auto* text = dynamic_cast<KvelUI::KvelUIStringModel*>(model);
        const KvelSys::Core::uni16string value = text ? text->GetValue() : KvelSys::Core::uni16string();
        return !value.empty() && (value.back() - u'0') % 2 == 0;
    }
};

class OnlyEvenLength : public KvelUI::KvelUIModelFilter {
public:
    // Accepts "ab" and refuses "abc". Empty text has length 0 and would pass.
    bool Accept(KvelUI::KvelUIModel* model) override {
        auto* text = dynamic_cast<KvelUI::KvelUIStringModel*>(model);
        return text && text->GetValue().size() % 2 == 0;
    }
};

// A read-only list of numbered strings made at once (the default list
// model listens to every item, which a test of 10^5 rows need not pay for).
class NumberedStrings : public KvelUI::KvelUIListModel {
public:
    class Text : public KvelUI::KvelUIStringModel {
    public:
        explicit Text(KvelSys::Core::uni16string value) : fValue(std::move(value)) {}
        KvelSys::Core::uni16string GetValue() override { return fValue; }

    private:
        KvelSys::Core::uni16string fValue;
    };
    // Numbering from 100000 gives every text six digits for up to 900000 rows, so text order and
    // index order agree. Index i shows 100000 + i, which the tests use to turn a text into an
    // index and back.
    explicit NumberedStrings(uint32_t count) {
        fItems.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const std::string digits = std::to_string(100000 + i);
            fItems.push_back(std::make_unique<Text>(KvelSys::Core::uni16string(digits.begin(), digits.end())));
        }
    }
    uint32_t GetSize() override { return uint32_t(fItems.size()); }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems.at(index).get(); }

private:
    std::vector<std::unique_ptr<Text>> fItems;
};

// A view 200 by 200 over 100000 strings in rows of 20, with one column and a selection mode that
// allows several rows.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        root = kveluitest::MakeTestRoot(MakeRect(0, 0, 400, 400));
        view = new KvelUIPaneListView(root.get(), 0, nullptr);
        view->SetFrame(MakeRect(0, 0, 200, 200));
        // The hook is global: it supplies the selection rules for clicks and keys, and TearDown
        // clears it again.
        kveluitest::gListSelectorImps = [](KvelUI::KvelUIListSelection* selection) {
            return new KvelUI::KvelUIListSelectorRules(selection);
        };
        view->SetRenderer(0, new TextRenderer);
        view->SetModel(&model);
        view->SetSelectionMode(2);
    }
    void TearDown() override {
        // The model is a member declared after the root, so it is destroyed before the panes. The
        // view has to let go of it while it is still alive.
        view->SetModel(nullptr);
        kveluitest::gListSelectorImps = nullptr;
    }
    KvelUI::KvelUIPaneListViewFrame& Frame() { return *view->GetListFrame(); }
    // A slot is a place in the pool of row panes, not a row of the model: slot 0 shows whichever
    // row is first in view. The cast holds while the column uses a TextRenderer.
    KvelSys::Core::uni16string Shown(int32_t slot) {
        return static_cast<TextCell*>(Frame().GetRowPane(slot)->GetChild(0))->text;
    }
    // Sends a "keyd" event straight to the frame and tells whether it was handled. The character
    // is the first one of the text, or 0 without any.
    bool Key(uint32_t code, uint32_t modifiers, const KvelSys::Core::uni16string& text = {}) {
        KvelUI::KvelUIKeyboardEvent event(KvelUI::FourCharCode("keyd"), code, modifiers, text.empty() ? 0 : text[0], text);
        Frame().HandleEvent(event);
        return event.IsHandled();
    }
    // The row counts from the top of the frame, not from the start of the model. Row 2 gives 2 *
    // 20 + 5 = 45, five pixels into the row.
    void Click(int32_t row, int32_t modifiers) {
        Frame().ClickAction({double(row * 20 + 5), 10.0, modifiers, 1});
    }
    kveluitest::TestRoot root;
    KvelUIPaneListView* view = nullptr;
    NumberedStrings model{100000};
};

TEST_F(ListViewTest, OnlyTheRowsThatFitHavePanesAndScrollingRebindsThem) {
    EXPECT_EQ(20, view->GetRowHeight());
    const int32_t slots = Frame().GetPoolSize();
    EXPECT_GT(slots, 0);
    EXPECT_LE(slots, 11);  // ceil(frame height / 20)
    EXPECT_EQ(u"100000", Shown(0));
    // Taken once the pool is filled, so any cell made or deleted by the scrolling below would
    // change it.
    const int made = TextCell::made;
    KvelUI::KvelUIPaneScrollBar* bar = view->GetVerticalScrollBar();
    EXPECT_EQ(100000, bar->GetValues().total);
    bar->Step(1);
    EXPECT_EQ(1, Frame().GetFirstRow());
    EXPECT_EQ(u"100001", Shown(0));
    // Goes to the end. The last model row, 99999, then stands in the last visible slot, which need
    // not be the last slot of the pool.
    bar->Step(5);
    EXPECT_EQ(u"199999", Shown(bar->GetValues().visible - 1));
    EXPECT_EQ(made, TextCell::made);  // no pane made or deleted
    EXPECT_EQ(slots, Frame().GetPoolSize());
}

TEST_F(ListViewTest, SortingFollowsTheHeaderAndFiltersHideRows) {
    view->SetComparator(0, new KvelUI::KvelUIStringModelComparator);
    view->GetHeader()->SetSortInverted(true);
    EXPECT_EQ(u"199999", Shown(0));
    view->GetHeader()->SetSortInverted(false);
    EXPECT_EQ(u"100000", Shown(0));
    // The selection holds model indices. Index 1 is "100001", which the filter on even digits
    // hides, so it must lose its selection as well.
    view->GetSelection().SetSelected(1, true);
    view->SetFilter(0, new OnlyEven);
    EXPECT_EQ(50000, Frame().GetRows().GetCount());
    // Odd rows drop out, so the second slot shows model index 2.
    EXPECT_EQ(u"100002", Shown(1));
    EXPECT_FALSE(view->GetSelection().IsSelected(1));  // filtered out: deselected
}

TEST_F(ListViewTest, ClicksKeysAndSelectAll) {
    Click(2, 0);
    Click(4, KvelUI::kModifierShift);
    // Extends from the row clicked before, 2, to 4, which selects three rows.
    EXPECT_EQ(3u, view->GetSelection().GetCount());
    EXPECT_TRUE(Key(40, 0));
    // Key 40 goes one row down from the last selected row, 4, and without Shift the old selection
    // is replaced.
    EXPECT_EQ(5, view->GetSelection().GetLastSelected());
    EXPECT_EQ(1u, view->GetSelection().GetCount());
    // Key 38 goes one row up. With Shift, row 5 stays selected and row 4 joins it.
    EXPECT_TRUE(Key(38, KvelUI::kModifierShift));
    EXPECT_EQ(2u, view->GetSelection().GetCount());
    EXPECT_TRUE(Frame().HandleCommand(KvelUI::kSelectAllCommand));
    // The whole model is selected, not just the rows that have panes.
    EXPECT_EQ(100000u, view->GetSelection().GetCount());
    // Type-ahead over the sorted rows; with Control it does not search.
    view->SetComparator(0, new KvelUI::KvelUIStringModelComparator);
    view->SetMatcher(0, new KvelUI::KvelUIDefaultModelMatcher(new KvelUI::KvelUIStringModelFormatter, 1));
    uint32_t now = 10000;
    static uint32_t* clock = nullptr;
    // The clock function has no capture and so reads the time through a static pointer, which is
    // set anew to this run's local variable.
    clock = &now;
    Frame().SetClock([] { return *clock; });
    EXPECT_TRUE(Key('1', 0, u"15"));
    // "150000" is the first text that starts with "15", and it has index 50000.
    EXPECT_TRUE(view->GetSelection().IsSelected(50000));
    EXPECT_EQ(1u, view->GetSelection().GetCount());
    // Long enough for the typed "15" to be forgotten, so the next text starts afresh rather than
    // making "1512".
    now += 2000;
    // With Control the key is not handled and the selection stays, but its text "12" is still kept
    // for the search.
    EXPECT_FALSE(Key('1', KvelUI::kModifierControl, u"12"));
    EXPECT_TRUE(view->GetSelection().IsSelected(50000));
    now += 10;
    EXPECT_TRUE(Key('3', 0, u"3"));  // "123" within the pause
    // "12" and "3" join to "123", and the first such text, "123000", has index 23000.
    EXPECT_TRUE(view->GetSelection().IsSelected(23000));
}

TEST_F(ListViewTest, EmptyModelHidesEveryRowPane) {
    NumberedStrings empty{0};
    view->SetModel(&empty);
    // The pool is kept when the model is empty. Its panes are hidden, ready to be bound again.
    for (int32_t slot = 0; slot < Frame().GetPoolSize(); ++slot) EXPECT_FALSE(Frame().GetRowPane(slot)->IsVisible());
    EXPECT_EQ(0, view->GetVerticalScrollBar()->GetValues().total);
    // The empty model is a local and dies before TearDown runs, so it is taken out here.
    view->SetModel(nullptr);
}

// Cells as wide as 8 pixels a character of the text they show.
class WideTextRenderer : public TextRenderer {
public:
    // The base class sets the text first, because the width is worked out from it.
    void Update(KvelUIPane* pane, KvelUI::KvelUIModel* model, uint32_t selected) override {
        TextRenderer::Update(pane, model, selected);
        kveluitest::RecordOf(*pane).fNatural = MakeRect(0, 0, 20, 8 * int32_t(static_cast<TextCell*>(pane)->text.size()));
    }
};

class Words : public KvelUI::KvelUIListModel {
public:
    // Uses the text model of NumberedStrings, so the renderers and filters above work on these
    // words unchanged.
    explicit Words(std::initializer_list<const char16_t*> words) {
        for (const char16_t* word : words) fItems.push_back(std::make_unique<NumberedStrings::Text>(word));
    }
    uint32_t GetSize() override { return uint32_t(fItems.size()); }
    KvelUI::KvelUIModel* GetItem(uint32_t index) override { return fItems.at(index).get(); }

private:
    std::vector<std::unique_ptr<NumberedStrings::Text>> fItems;
};

TEST_F(ListViewTest, ContentAndOptimalColumnWidths) {
    Words words{u"ab", u"abcdefg", u"abc"};
    view->SetModel(&words);
    view->SetRenderer(0, new WideTextRenderer);
    const int made = TextCell::made;
    // The widest text decides: "abcdefg" has 7 characters, 7 * 8 = 56.
    EXPECT_EQ(56, Frame().GetContentWidth(0));
    EXPECT_EQ(made, TextCell::made);  // the measuring cell is gone again
    // Filtered-out rows are not measured.
    view->SetFilter(0, new OnlyEvenLength);
    // Only "ab" has an even length, so 2 * 8 = 16 is left.
    EXPECT_EQ(16, Frame().GetContentWidth(0));
    view->SetFilter(0, nullptr);
    view->SetColumnTitle(0, u"Name");  // 4 * 7 + 11 = 39 in the recording header
    // The larger of content and title counts. The content's 56 beats the title's 39.
    EXPECT_EQ(56, view->GetOptimalColumnWidth(0));
    view->SetColumnTitle(0, u"A longer title");  // 14 * 7 + 11
    // Now the title is wider than the content, 109 against 56.
    EXPECT_EQ(109, view->GetOptimalColumnWidth(0));
    view->SetModel(nullptr);
    EXPECT_EQ(0, Frame().GetContentWidth(0));
    // Without a model the content counts as 0, and the title alone sets the width.
    EXPECT_EQ(109, view->GetOptimalColumnWidth(0));
    // A column without a renderer has no content width; a hidden one has no title.
    view->SetColumnCount(2);
    view->SetModel(&words);
    view->SetRenderer(0, new WideTextRenderer);
    EXPECT_EQ(0, Frame().GetContentWidth(1));
    // A column that does not exist answers 0, like one without a renderer, and does not raise.
    EXPECT_EQ(0, Frame().GetContentWidth(7));
    view->SetColumnVisible(1, false);
    EXPECT_THROW(view->GetOptimalColumnWidth(1), std::out_of_range);
    view->SetModel(nullptr);
}

TEST_F(ListViewTest, ItemAtPointFollowsScrollingSortingAndTheHeader) {
    view->SetComparator(0, new KvelUI::KvelUIStringModelComparator);
    view->GetHeader()->SetSortInverted(true);  // row r shows model index 99999 - r
    const KvelUI::KvelUIRect frame = Frame().GetFrame();
    // v = 45 lies in row 2, since 45 / 20 is 2, and in inverted order that row is index 99999 - 2.
    EXPECT_EQ(99997, view->ItemAtPoint({45.0, 10.0}, true));
    Frame().ScrollToItem(99990);
    // The items expected below are worked out from the row really reached, so they hold however
    // far ScrollToItem moved.
    const int32_t first = Frame().GetFirstRow();
    EXPECT_EQ(99999 - first - 2, view->ItemAtPoint({frame.top + 45.0, 10.0}, false));
    // Edges belong to the frame; beyond them only the unclipped answer has a row.
    EXPECT_EQ(99999 - first, view->ItemAtPoint({double(frame.top), double(frame.left)}, true));
    // One pixel outside the frame is enough for the clipped answer to be -1.
    EXPECT_EQ(-1, view->ItemAtPoint({frame.top - 1.0, 10.0}, true));
    EXPECT_EQ(-1, view->ItemAtPoint({45.0, frame.right + 1.0}, true));
    // Unclipped, only the height of the point matters: v = 45 is still the third row in view.
    EXPECT_EQ(99999 - first - 2, view->ItemAtPoint({45.0, frame.right + 1.0}, false));
    // With the header shown the frame moves down by its height.
    view->SetHeaderVisible(true);
    // Read again, as showing the header has moved the frame. A point just above it now lies on the
    // header and has no item.
    const KvelUI::KvelUIRect below = Frame().GetFrame();
    ASSERT_GT(below.top, frame.top);
    EXPECT_EQ(99999 - Frame().GetFirstRow(), view->ItemAtPoint({below.top + 5.0, 10.0}, true));
    EXPECT_EQ(-1, view->ItemAtPoint({below.top - 1.0, 10.0}, true));
    // Past the last row there is no item.
    NumberedStrings few{2};
    view->SetModel(&few);
    EXPECT_EQ(-1, view->ItemAtPoint({below.top + 45.0, 10.0}, true));
    // The order is still inverted, so the first of the two rows is index 1.
    EXPECT_EQ(1, view->ItemAtPoint({below.top + 5.0, 10.0}, true));
    view->SetModel(nullptr);
    EXPECT_EQ(-1, view->ItemAtPoint({below.top + 5.0, 10.0}, true));
}

TEST_F(ListViewTest, ATableShowsOneCellPerColumnAndAPlainListTheItemInEach) {
    KvelUI::KvelUIStringTableModel table(2);
    table.AppendRow();
    table.SetCellText(0, 0, u"left");
    table.SetCellText(0, 1, u"right");
    view->SetColumnCount(2);
    view->SetRenderer(0, new TextRenderer);
    view->SetRenderer(1, new TextRenderer);
    view->SetModel(&table);
    ASSERT_NE(nullptr, Frame().GetModelAdaptor());
    EXPECT_EQ(&table, Frame().GetModelAdaptor()->GetClient());
    // A row pane has one child for each column, at the column's index.
    auto cell = [&](int32_t column) {
        return static_cast<TextCell*>(Frame().GetRowPane(0)->GetChild(column))->text;
    };
    EXPECT_EQ(u"left", cell(0));
    EXPECT_EQ(u"right", cell(1));
    view->SetModel(&model);
    // A plain list has no columns of its own, so both cells are given the same item.
    EXPECT_EQ(u"100000", cell(0));
    EXPECT_EQ(u"100000", cell(1));
    view->SetModel(nullptr);
    // The adaptor exists only while a model is set, so callers have to expect null.
    EXPECT_EQ(nullptr, Frame().GetModelAdaptor());
}

TEST_F(ListViewTest, DescriptionRecordsSetTheRendererModelAndSelection) {
    NumberedStrings few{5};
    struct Case {
        // Decides whether the first record is "selm" or a tag that means nothing to the view.
        // Without a selection mode both clicks below select nothing.
        bool selectionMode;
        uint32_t selectedAfter;  // a click on row 0, then a Shift-click on row 2
    };
    for (const Case& c : {Case{true, 3}, Case{false, 0}}) {
        SCOPED_TRACE(c.selectionMode);
        const KvelUI::KvelUIDescriptionRecord records[] = {
            {700, KvelUI::FourCharCode(c.selectionMode ? "selm" : "none"), 2},
            {700, KvelUI::FourCharCode("rndr"), reinterpret_cast<intptr_t>(new TextRenderer)},
            {700, KvelUI::FourCharCode("modl"), reinterpret_cast<intptr_t>(&few)},
            {0, 0, 0},
        };
        // The records apply because they carry this pane's ID, 700. Renderer and model both come
        // from them, and the rows are filled without a further call.
        auto* described = new KvelUIPaneListView(root.get(), 700, records);
        described->SetFrame(MakeRect(0, 0, 200, 200));
        EXPECT_EQ(KvelUI::FourCharCode("lstv"), described->GetKind());
        EXPECT_EQ(KvelUI::FourCharCode("lstf"), described->GetListFrame()->GetKind());
        EXPECT_EQ(20, described->GetRowHeight());
        EXPECT_EQ(5, described->GetListFrame()->GetRows().GetCount());
        EXPECT_EQ(u"100000", static_cast<TextCell*>(described->GetListFrame()->GetRowPane(0)->GetChild(0))->text);
        EXPECT_FALSE(described->GetHeader()->IsVisible());
        described->GetListFrame()->ClickAction({5.0, 10.0, 0, 1});
        // 45 lies in row 2, so the Shift-click extends the selection from row 0 to three rows.
        described->GetListFrame()->ClickAction({45.0, 10.0, KvelUI::kModifierShift, 1});
        EXPECT_EQ(c.selectedAfter, described->GetSelection().GetCount());
        // The view lets go of the model before it is deleted, and each case starts with a view of
        // its own.
        described->SetModel(nullptr);
        delete described;
    }
}

TEST_F(ListViewTest, TheFrameTakesTheItemsThemeAndShowsTheFocusInItsRows) {
    EXPECT_EQ(KvelUI::FourCharCode("itms"), Frame().GetThemeID());
    EXPECT_EQ(KvelUI::KvelUITheme::FindTheme(KvelUI::FourCharCode("itms")), Frame().GetTheme());
    // Sends a focus event to the frame as its own target: "foin" when it gains the focus, "foou"
    // when it loses it.
    auto focus = [&](uint32_t code) {
        KvelUI::KvelUIPointerEvent<KvelUIPane> event(code, &Frame());
        Frame().HandleEvent(event);
    };
    KvelUIPane* row = Frame().GetRowPane(0);
    KvelUIPane* cell = row->GetChild(0);
    EXPECT_EQ(0u, row->GetPaneState() & KvelUI::kPaneStateFocused);
    focus(KvelUI::FourCharCode("foin"));
    EXPECT_NE(0u, row->GetPaneState() & KvelUI::kPaneStateFocused);
    // The focus must reach the cell too, not just the row around it, and the cell also carries its
    // column's flag.
    EXPECT_NE(0u, cell->GetPaneState() & KvelUI::kPaneStateFocused);
    EXPECT_NE(0u, cell->GetPaneState() & KvelUI::kPaneStateFirstColumn);
    // Losing it changes the rows only: the cells are not rendered again and
    // carry the row's state.
    focus(KvelUI::FourCharCode("foou"));
    EXPECT_EQ(0u, row->GetPaneState() & KvelUI::kPaneStateFocused);
    // The whole state is compared, not just the focus bit: the cell simply takes over what its row
    // has.
    EXPECT_EQ(row->GetPaneState(), cell->GetPaneState());
    EXPECT_EQ(u"100000", Shown(0));
    // Lost inside an update bracket, the refresh at its end still renders
    // the cells of the new model.
    NumberedStrings other{3};
    // Inside the bracket, the focus changes and the new model are gathered up and shown by the
    // refresh at EndUpdate.
    view->BeginUpdate();
    focus(KvelUI::FourCharCode("foin"));
    focus(KvelUI::FourCharCode("foou"));
    view->SetModel(&other);
    view->EndUpdate();
    EXPECT_EQ(3, Frame().GetRows().GetCount());
    EXPECT_EQ(u"100002", Shown(2));
    // The flag for the first column comes with a full rendering, so finding it here shows that the
    // cell was rendered and not merely given the row's state. The cell is the same pane as before,
    // bound to a new item.
    EXPECT_NE(0u, cell->GetPaneState() & KvelUI::kPaneStateFirstColumn);
    view->SetModel(nullptr);
}

TEST_F(ListViewTest, RowsWithoutHeightMakeNoPool) {
    // With a height of 0 no number of rows could fill the frame. The pool stays empty, and a point
    // has no row to belong to.
    view->SetRenderer(0, new TextRenderer(0));
    EXPECT_EQ(0, view->GetRowHeight());
    EXPECT_EQ(0, Frame().GetPoolSize());
    EXPECT_EQ(-1, Frame().RowAt(30));
}

TEST_F(ListViewTest, ADragNearTheFramesEdgesScrollsItByOneRow) {
    // Starts three rows down, so that there is room to scroll both ways.
    for (int step = 0; step < 3; ++step) view->GetVerticalScrollBar()->Step(1);
    ASSERT_EQ(3, Frame().GetFirstRow());
    const int32_t height = KvelUI::RectHeight(Frame().GetFrame());
    // Five pixels from the top edge scroll back by one row and five from the bottom edge forward
    // by one. In the middle nothing scrolls, and the answer is false.
    EXPECT_TRUE(Frame().AutoScrollAt({5, 50}));
    EXPECT_EQ(2, Frame().GetFirstRow());
    EXPECT_TRUE(Frame().AutoScrollAt({double(height - 5), 50}));
    EXPECT_EQ(3, Frame().GetFirstRow());
    EXPECT_FALSE(Frame().AutoScrollAt({double(height / 2), 50}));
    EXPECT_EQ(3, Frame().GetFirstRow());
}


// Drag and drop of the list: the frame's own export handed back as the
// platform would hand it to a drop target of this process.
class ListDragTest : public ListViewTest {
protected:
    void SetUp() override {
        ListViewTest::SetUp();
        // Indices 0 to 4. X comes first so that the model's order differs from the sorted one.
        for (const char16_t* text : {u"X", u"A", u"B", u"C", u"D"}) letters.AppendString(text);
        view->SetModel(&letters);
    }
    void TearDown() override {
        // The drag manager outlives the test, so it must not keep a pointer to this test's frame.
        KvelUI::KvelUIDragManager::Instance().SetSourcePane(nullptr);
        ListViewTest::TearDown();
    }
    // Plays the platform's part: it lets the frame fill the start parameter and names the frame as
    // the source if data came of it. The source is set before ReleaseData, which hands the data
    // over to the caller. Null means that no drag began.
    std::unique_ptr<KvelUI::KvelUIMimeDataMap> StartDrag(double v, uint32_t* allowed = nullptr) {
        KvelUI::KvelUIDragStartParameter start({v, 10});
        Frame().StartDrag(start);
        if (allowed) *allowed = start.GetAllowedOperations();
        KvelUI::KvelUIDragManager::Instance().SetSourcePane(start.GetData() ? &Frame() : nullptr);
        return std::unique_ptr<KvelUI::KvelUIMimeDataMap>(start.ReleaseData());
    }
    // Joins the first characters of the items into one string, so that a whole order can be
    // compared at once, such as "XABCD".
    std::string Letters(KvelUI::KvelUIStringListModel& model) {
        std::string text;
        for (uint32_t i = 0; i < model.GetSize(); ++i) text += char(model.GetString(i)[0]);
        return text;
    }
    KvelUI::KvelUIStringListModel letters;
};

TEST_F(ListDragTest, ReorderingMovesTheSelectedItemsBetweenRows) {
    view->SetReorderable(true);
    view->GetSelection().SetSelected(1, true);
    view->GetSelection().SetSelected(3, true);
    // No drag from an unselected row.
    EXPECT_EQ(nullptr, StartDrag(45));
    uint32_t allowed = 0;
    std::unique_ptr<KvelUI::KvelUIMimeDataMap> data = StartDrag(25, &allowed);
    ASSERT_TRUE(data);
    EXPECT_EQ(KvelUI::kDragOperationMove, allowed);
    // Between C and D: the rows from D on leave a two-pixel gap.
    KvelUI::KvelUIDragParameter over(data.get(), {78, 10}, &Frame(), allowed);
    // 78 is in the lower half of row 3, which runs from 60 to 80, so the drop goes to boundary 4,
    // before D.
    ASSERT_TRUE(Frame().DragOver(over));
    EXPECT_EQ(4, Frame().GetDropRow());
    EXPECT_EQ(60, Frame().GetRowPane(3)->GetFrame().top);
    // Row 4 normally starts at 80 and moves down by the gap of 2. Row 3, above the boundary, stays
    // at 60.
    EXPECT_EQ(82, Frame().GetRowPane(4)->GetFrame().top);
    KvelUI::KvelUIDropParameter drop(data.get(), {78, 10}, KvelUI::kDragOperationMove, &Frame());
    EXPECT_TRUE(Frame().Drop(drop));
    // A and C leave the list and go in before D, in their old order. As both stood before boundary
    // 4, they end up at 2 and 3, and the selection follows them there.
    EXPECT_EQ("XBACD", Letters(letters));
    EXPECT_TRUE(view->GetSelection().IsSelected(2) && view->GetSelection().IsSelected(3));
    EXPECT_EQ(2u, view->GetSelection().GetCount());
    EXPECT_EQ(0, Frame().GetDropState());
    // The gap has closed again after the drop.
    EXPECT_EQ(80, Frame().GetRowPane(4)->GetFrame().top);
}

TEST_F(ListDragTest, TheDragPictureShowsTheSelectedRowsOnShowWhereTheyAre) {
    kveluitest::DrawnPictures drawn;
    view->SetRenderer(0, new kveluitest::PicturedCells);
    view->GetSelection().SetSelected(1, true);
    view->GetSelection().SetSelected(3, true);
    std::unique_ptr<KvelUI::KvelUIDrawingImage> picture(Frame().CreateDragImage());
    ASSERT_TRUE(picture);
    EXPECT_EQ(KvelUI::KvelUIDrawingImage::kFourBytes, picture->GetFormat());
    // The picture is as large as the frame, whatever the selection, so that the rows can be drawn
    // at their places in it.
    EXPECT_EQ(uint32_t(KvelUI::RectWidth(Frame().GetFrame())), picture->GetWidth());
    EXPECT_EQ(uint32_t(KvelUI::RectHeight(Frame().GetFrame())), picture->GetHeight());
    const double width = KvelUI::RectWidth(Frame().GetRowPane(1)->GetChild(0)->GetFrame());
    // Rows 1 and 3 at 20 pixels each. Row 2 between them is not selected and leaves its place
    // empty.
    EXPECT_EQ(drawn.places, (std::vector<KvelUI::KvelUIDrawingRect>{{20, 0, 40, width}, {60, 0, 80, width}}));
    // Scrolled in a shorter view, the selected rows lie higher; a selected
    // row out of sight is left out.
    view->SetFrame(MakeRect(0, 0, 60, 200));
    view->GetSelection().SetSelected(0, true);
    Frame().ScrollToItem(4);
    drawn.places.clear();
    const int32_t first = Frame().GetFirstRow();
    ASSERT_GT(first, 0);
    picture.reset(Frame().CreateDragImage());
    // Narrower now, beside its scroll bar.
    const double narrower = KvelUI::RectWidth(Frame().GetRowPane(0)->GetChild(0)->GetFrame());
    std::vector<KvelUI::KvelUIDrawingRect> expected;
    for (int32_t row : {0, 1, 3})
        if (row >= first) expected.push_back({double(row - first) * 20, 0, double(row - first) * 20 + 20, narrower});
    // Makes sure that at least one selected row is still in view, or the comparison would prove
    // nothing. If row 2 is the first in view, row 3 is expected from 20 to 40, and rows 0 and 1
    // are left out.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(drawn.places, expected);
    // Nothing selected: an empty picture.
    drawn.places.clear();
    view->GetSelection().DeselectAll();
    picture.reset(Frame().CreateDragImage());
    ASSERT_TRUE(picture);
    // The picture itself still exists, but no cell was drawn into it.
    EXPECT_TRUE(drawn.places.empty());
}

TEST_F(ListDragTest, DropIndicesBelowAboveAndSorted) {
    struct Case {
        double v;
        bool inverted;
        int32_t index;
    };
    // Rows are 20 high: boundary b lies between rows b - 1 and b.
    const Case cases[] = {
        {5, false, 0}, {15, false, 1}, {95, false, 5}, {150, false, 5},
        // Inverted rows show D C B A X: above the first row inserts after D.
        {5, true, 5},  {25, true, 4},  {150, true, 0},
    };
    // The nearer edge of a row decides: 5 gives boundary 0 and 15 gives boundary 1. Below the last
    // row the boundary stays at 5. In inverted order boundary b becomes index 5 - b, so 25, near
    // the upper edge of the second row, gives 4.
    for (const Case& each : cases) {
        view->GetHeader()->SetSortInverted(each.inverted);
        EXPECT_EQ(each.index, Frame().DropIndexAt({each.v, 10})) << each.v << " " << each.inverted;
    }
    view->GetHeader()->SetSortInverted(false);
    view->SetComparator(0, new KvelUI::KvelUIStringModelComparator);
    // With a comparator the sort decides where an item shows, so the position does not count: 95
    // gives 0 here, where it gave 5 before.
    EXPECT_EQ(0, Frame().DropIndexAt({95, 10}));
}

TEST_F(ListDragTest, OnlyThisFramesDragIsAMoveAndMovesOutRemoveTheItems) {
    view->SetReorderable(true);
    view->GetSelection().SetSelected(1, true);
    std::unique_ptr<KvelUI::KvelUIMimeDataMap> data = StartDrag(25);
    // The data stays the same and only the source pane is gone. That alone turns an accepted drop
    // into a refused one.
    KvelUI::KvelUIDragManager::Instance().SetSourcePane(nullptr);
    // The same pointer data without this frame's drag (a paste, another
    // program) is refused and changes nothing.
    KvelUI::KvelUIDragParameter over(data.get(), {78, 10}, nullptr, KvelUI::kDragOperationMove);
    EXPECT_FALSE(Frame().DragOver(over));
    KvelUI::KvelUIDropParameter drop(data.get(), {78, 10}, KvelUI::kDragOperationMove, nullptr);
    EXPECT_FALSE(Frame().Drop(drop));
    EXPECT_EQ("XABCD", Letters(letters));
    // A drop into another list: the move removes the items, a copy does not.
    Frame().DragFinished({KvelUI::kDragOperationCopy, nullptr});
    EXPECT_EQ("XABCD", Letters(letters));
    // A move that ended in this very frame was already carried out by Drop, so the items must not
    // be removed a second time.
    Frame().DragFinished({KvelUI::kDragOperationMove, &Frame()});
    EXPECT_EQ("XABCD", Letters(letters));
    // The move ended elsewhere, so the selected item, A, leaves the list, and its selection goes
    // with it.
    Frame().DragFinished({KvelUI::kDragOperationMove, nullptr});
    EXPECT_EQ("XBCD", Letters(letters));
    EXPECT_TRUE(view->GetSelection().IsEmpty());
}

// Takes text drops at the index and exports the selected items' text.
class TextTransfer : public KvelUI::KvelUIListModelTransferHandler {
public:
    bool CanExport(KvelUI::KvelUIListModel*, KvelUI::KvelUIListSelection* selection) override {
        return !selection->IsEmpty();
    }
    // The cast requires the view's model to be a string list, as it is in these tests. The texts
    // of the selected items are joined without a separator.
    KvelUI::KvelUIMimeDataMap* CreateExportData(KvelUI::KvelUIListModel* model,
                                                KvelUI::KvelUIListSelection* selection) override {
        auto* strings = static_cast<KvelUI::KvelUIStringListModel*>(model);
        KvelSys::Core::uni16string text;
        for (auto it = selection->Begin(); it != selection->End(); ++it) text += strings->GetString(uint32_t(*it));
        auto* data = new KvelUI::KvelUIMimeDataMap;
        data->Add(new KvelUI::KvelUIStringMimeData(text));
        return data;
    }
    uint32_t GetSourceActions() override { return KvelUI::kDragOperationCopy | KvelUI::kDragOperationMove; }
    bool CanImport(KvelUI::KvelUIListModel*, KvelUI::KvelUIMimeDataMap* data, uint32_t) override {
        return data && data->Has(KvelUI::kMimeTypeUnicodeText);
    }
    // The dropped text becomes one new item before the given index. The cast of the data holds
    // because CanImport has asked for Unicode text first.
    void Import(KvelUI::KvelUIListModel* model, KvelUI::KvelUIMimeDataMap* data, uint32_t index, uint32_t) override {
        auto* text = static_cast<KvelUI::KvelUIStringMimeData*>(data->Get(KvelUI::kMimeTypeUnicodeText));
        static_cast<KvelUI::KvelUIStringListModel*>(model)->InsertString(index, text->GetText());
    }
    // Narrower than the source actions above, so a drop into this list can only copy.
    uint32_t GetImportActions(KvelUI::KvelUIListModel*, KvelUI::KvelUIMimeDataMap*, uint32_t) override {
        return KvelUI::kDragOperationCopy;
    }
};

TEST_F(ListDragTest, TheClientHandlerTakesForeignDataAndNarrowsTheEffects) {
    view->SetTransferHandler(new TextTransfer);
    view->GetSelection().SetSelected(2, true);
    uint32_t allowed = 0;
    std::unique_ptr<KvelUI::KvelUIMimeDataMap> data = StartDrag(45, &allowed);
    ASSERT_TRUE(data);
    EXPECT_EQ(KvelUI::kDragOperationCopy | KvelUI::kDragOperationMove, allowed);
    // With a handler set, its data takes the place of the frame's own pointer data.
    EXPECT_FALSE(data->Has(KvelUI::kMimeTypePointer));
    KvelUI::KvelUIDragParameter over(data.get(), {15, 10}, &Frame(), allowed);
    ASSERT_TRUE(Frame().DragEnter(over));
    // The parameter is changed by the call: copy and move were allowed, the handler takes copy, so
    // copy is what remains.
    EXPECT_EQ(KvelUI::kDragOperationCopy, over.GetAllowedOperations());
    KvelUI::KvelUIDropParameter drop(data.get(), {15, 10}, KvelUI::kDragOperationCopy, &Frame());
    EXPECT_TRUE(Frame().Drop(drop));
    // 15 is in the lower half of row 0, which gives index 1. The text "B" is inserted there, and
    // the dragged B stays, since this was a copy.
    EXPECT_EQ("XBABCD", Letters(letters));
    // Data the handler does not take is refused, the line goes.
    KvelUI::KvelUIMimeDataMap files;
    files.Add(new KvelUI::KvelUIFileSpecMimeData);
    KvelUI::KvelUIDragParameter foreign(&files, {15, 10}, nullptr, KvelUI::kDragOperationCopy);
    EXPECT_FALSE(Frame().DragOver(foreign));
    EXPECT_EQ(0, Frame().GetDropState());
}

// Stands for the platform's drag loop: it records what it was handed and
// ends with the operation the test chose.
class ScriptedDragSourceImp : public KvelUI::KvelUIDragSourceImp {
public:
    using KvelUIDragSourceImp::KvelUIDragSourceImp;
    // Returns at once with the chosen result, as if the user had already let go of the button.
    uint32_t DoDrag(uint32_t allowed) override {
        ++runs;
        allowedSeen = allowed;
        return result;
    }
    // The data is handed over here, and as DoDrag does not need it, it is deleted straight away.
    void SetData(KvelUI::KvelUIMimeDataMap* data) override { delete data; }
    // Static, because the frame makes the source imp itself and the test has no pointer to it.
    static int runs;
    static uint32_t allowedSeen;
    static uint32_t result;
};
int ScriptedDragSourceImp::runs = 0;
uint32_t ScriptedDragSourceImp::allowedSeen = 0;
uint32_t ScriptedDragSourceImp::result = 0;

TEST_F(ListDragTest, APressHeldAndMovedOnASelectedRowRunsTheDrag) {
    kveluitest::gDragSourceImps = [](KvelUIPane* pane) -> KvelUI::KvelUIDragSourceImp* {
        return new ScriptedDragSourceImp(pane);
    };
    // Static values last from one test to the next, so the count is set back first.
    ScriptedDragSourceImp::runs = 0;
    ScriptedDragSourceImp::result = KvelUI::kDragOperationMove;
    view->SetReorderable(true);
    view->GetSelection().SetSelected(1, true);
    view->GetSelection().SetSelected(3, true);
    // Builds one pointer record from the button state and the position, v before h.
    auto record = [](uint8_t down, double v, double h) {
        KvelUI::KvelUIPointerRecord each;
        each.buttonDown = down;
        each.v = v;
        each.h = h;
        return each;
    };
    // Moves within 4 pixels of the press, and presses on unselected rows,
    // start nothing.
    Frame().MouseButton(record(1, 25, 10));
    Frame().MouseMoved(record(1, 27, 12));
    EXPECT_EQ(0, ScriptedDragSourceImp::runs);
    // Letting go ends the press, so the longer move after it starts no drag, even though its
    // record says the button is down.
    Frame().MouseButton(record(0, 27, 12));
    Frame().MouseMoved(record(1, 40, 12));
    EXPECT_EQ(0, ScriptedDragSourceImp::runs);
    // 45 is on row 2, which is not selected, so a move of 15 pixels still starts nothing.
    Frame().MouseButton(record(1, 45, 10));
    Frame().MouseMoved(record(1, 60, 10));
    EXPECT_EQ(0, ScriptedDragSourceImp::runs);
    // Held on a selected row and moved: the drag runs once, and its move
    // into another pane takes the items out of this list.
    Frame().MouseButton(record(1, 25, 10));
    // 6 pixels sideways are past the limit of 4, so the drag starts here and has finished before
    // this call returns. The next move belongs to the same press and must not start another.
    Frame().MouseMoved(record(1, 25, 16));
    Frame().MouseMoved(record(1, 25, 30));
    EXPECT_EQ(1, ScriptedDragSourceImp::runs);
    EXPECT_EQ(KvelUI::kDragOperationMove, ScriptedDragSourceImp::allowedSeen);
    // A and C were selected, and the move result makes the frame remove both.
    EXPECT_EQ("XBD", Letters(letters));
    kveluitest::gDragSourceImps = nullptr;
}

}  // namespace list_view_test

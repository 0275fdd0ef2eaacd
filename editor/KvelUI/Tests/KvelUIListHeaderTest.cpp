// The list header's column model over a recording native header: the sort
// column, visibility, display order, minima, fitting and the state kept in
// the settings, damaged settings included.
#include <gtest/gtest.h>

#include <vector>

#include "BroadcastParameter.h"
#include "KvelUIListHeaderTestSupport.h"
#include "KvelUITestSupport.h"
#include "KvelUIWindow.h"
#include "Listener.h"
#include "OvMemoryPreferences.h"

namespace list_header_test {

using KvelUI::KvelUIPaneListHeader;
using KvelUI::MakeRect;
using kveluitest::HeaderRecordOf;

// Collects the kind of each "lhch" message, so a test can compare the whole sequence of header
// changes instead of only the last one.
class HeaderChanges : public KvelSys::Listener {
public:
    // The cast gives null when a message carries another kind of payload, so both the code and the
    // cast have to match before GetValue is called. Other messages are passed over, and the answer
    // is true either way, so this listener does not object to any change.
    bool ListenToMessage(KvelSys::Broadcaster*, uint32_t code, KvelSys::BroadcastParameter* payload) override {
        auto* change = dynamic_cast<KvelSys::BroadcastSingleParameter<KvelUI::ListHeaderParameter*>*>(payload);
        if (code == KvelUI::FourCharCode("lhch") && change) kinds.push_back(change->GetValue()->kind);
        return true;
    }
    std::vector<int32_t> kinds;
};

class ListHeaderTest : public ::testing::Test {
protected:
    // The factory goes in before any pane is made: HeaderRecordOf casts a pane's imp to the
    // recording one and dereferences the result.
    void SetUp() override {
        kveluitest::InstallTestFactory();
        root = kveluitest::MakeTestRoot(MakeRect(0, 0, 300, 400));
        header = new KvelUIPaneListHeader(root.get(), 0, nullptr);
        // The order is top, left, bottom, right, so the header is 18 high and 300 wide. The fit
        // mode test shares out exactly these 300 pixels.
        header->SetFrame(MakeRect(0, 0, 18, 300));
        header->AddListener(&changes);
    }
    // Titles are built from a single digit, C0, C1 and so on, so this suits ten columns at most.
    // Each column starts 50 wide.
    void AddColumns(int count) {
        for (int i = 0; i < count; ++i) header->AddColumn(i, KvelSys::Core::uni16string(u"C") + char16_t(u'0' + i), 50);
    }
    kveluitest::TestRoot root;
    KvelUIPaneListHeader* header = nullptr;
    HeaderChanges changes;
};

TEST_F(ListHeaderTest, FirstSortableColumnSortsAndHidingMovesTheSort) {
    AddColumns(3);
    EXPECT_EQ(0, header->GetSortColumn());
    EXPECT_EQ((std::vector<int32_t>{1}), changes.kinds);  // only the first column changed the sort
    header->SetColumnSortable(1, false);
    header->SetColumnVisible(0, false);
    // Hiding the sort column passes the sort on to the next column that is both visible and
    // sortable, here from 0 over 1 to 2.
    EXPECT_EQ(2, header->GetSortColumn());  // column 1 cannot sort
    EXPECT_EQ(-1, header->GetVisibleIndex(0));
    // The native header holds visible columns only. With column 0 hidden, columns 1 and 2 are
    // items 0 and 1, so sort column 2 is item 1.
    EXPECT_EQ(1, HeaderRecordOf(*header).fSortItem);
    header->SetColumnVisible(2, false);
    // Column 1 is the only one still visible and it cannot sort, so no sort column is left.
    EXPECT_EQ(-1, header->GetSortColumn());
    EXPECT_TRUE(header->IsSortAscending());  // column 0 hidden
    header->SetColumnVisible(0, true);
    // Direction 1 is ascending and 0 is inverted, as the last check of this test shows.
    EXPECT_EQ(1, HeaderRecordOf(*header).fItems[0].direction);
    EXPECT_EQ(10, header->GetColumnWidth(0));  // back at its minimum
    header->SetSortColumn(1);  // unsortable: refused
    EXPECT_EQ(-1, header->GetSortColumn());
    // Column 0 is visible and sortable again, so it is accepted. Showing it did not make it the
    // sort column by itself; that takes this call.
    header->SetSortColumn(0);
    header->SetSortAscending(false);
    EXPECT_TRUE(header->IsSortInverted());
    EXPECT_EQ(0, HeaderRecordOf(*header).fItems[0].direction);
}

TEST_F(ListHeaderTest, MovingColumnsKeepsTheSortItemOnItsColumn) {
    AddColumns(3);
    // The target is a boundary between columns in the order before the move: 3 lies behind the
    // last of three, so 0, 1, 2 becomes 1, 2, 0.
    header->MoveColumn(0, 3);
    EXPECT_EQ((std::vector<int32_t>{1, 2, 0}),
              (std::vector<int32_t>{header->GetColumnAtPosition(0), header->GetColumnAtPosition(1),
                                    header->GetColumnAtPosition(2)}));
    EXPECT_EQ(0, header->GetSortColumn());
    // With every column visible, an item's index is its display position. Column 0 now stands at
    // 2, and the sort item has to follow it there.
    EXPECT_EQ(2, HeaderRecordOf(*header).fSortItem);
    EXPECT_EQ(u"C0", HeaderRecordOf(*header).fItems[2].text);
    header->MoveColumn(2, 1);  // its own position: nothing
    // Column 2 goes from position 1 to the front, which turns 1, 2, 0 into 2, 1, 0.
    header->MoveColumn(2, 0);
    EXPECT_EQ(2, header->GetColumnAtPosition(0));
    EXPECT_EQ(-1, header->GetColumnAtPosition(3));
    // Neither a column that does not exist nor a target past the end moves anything: the order is
    // still 2, 1, 0, with column 1 in the middle.
    header->MoveColumn(7, 0);
    header->MoveColumn(1, 9);
    EXPECT_EQ(1, header->GetColumnPosition(1));
}

TEST_F(ListHeaderTest, WidthsKeepTheEffectiveMinimumAndFitModeDistributes) {
    AddColumns(2);
    header->SetContentMinimumWidth(0, 25);
    header->SetColumnWidth(0, 3);
    // The larger of the column's own minimum, 10, and its content minimum, 25, applies, so a width
    // of 3 is raised to 25.
    EXPECT_EQ(25, header->GetColumnWidth(0));
    EXPECT_EQ(25, HeaderRecordOf(*header).fItems[0].minimumWidth);
    // This getter answers the column's own minimum without the content minimum. An index with no
    // column gets the default of 10 as well.
    EXPECT_EQ(10, header->GetColumnMinimumWidth(0));
    EXPECT_EQ(10, header->GetColumnMinimumWidth(9));
    int32_t width = 0, height = 0;
    header->GetMinimumSize(width, height);
    // The effective minima add up: 25 for column 0 and 10 for column 1.
    EXPECT_EQ(35, width);
    EXPECT_EQ(18, height);
    header->SetFitColumns(true);
    header->SetColumnStretch(1, 2);
    // In fit mode the widths fill the frame's 300 pixels exactly, and the larger stretch gives
    // column 1 the larger share.
    EXPECT_EQ(300, header->GetColumnWidth(0) + header->GetColumnWidth(1));
    EXPECT_GT(header->GetColumnWidth(1), header->GetColumnWidth(0));
    const int32_t fitted = header->GetColumnWidth(0);
    header->SetColumnWidth(0, 200);  // fit mode refuses
    EXPECT_EQ(fitted, header->GetColumnWidth(0));
    // Unlike the minimum width getter, setting a stretch for an unknown column raises.
    EXPECT_THROW(header->SetColumnStretch(5, 1), std::out_of_range);
}

TEST_F(ListHeaderTest, StateComesBackAndDamagedGroupsAreSkipped) {
    AddColumns(3);
    header->SetColumnWidth(1, 80);
    // The display order is now 2, 0, 1. The groups saved below are named by display position, so
    // "Column Visual Index=1" is column 0 and "Column Visual Index=2" is column 1.
    header->MoveColumn(2, 0);
    header->SetSortColumn(1);
    header->SetSortAscending(false);
    header->SetColumnVisible(0, false);
    KvelSys::BasicPreferenceGroup settings;
    KvelSys::PreferencesGroupRef group = settings.GetOrCreateGroup("Pane ID=1");
    header->WriteColumnState(group);

    auto* again = new KvelUIPaneListHeader(root.get(), 0, nullptr);
    // The columns must exist before the state is read, since the state is applied to them by
    // logical index. Order, width, visibility and sort all start at their defaults here, so what
    // the checks find comes from the settings.
    for (int i = 0; i < 3; ++i) again->AddColumn(i, u"X", 50);
    again->ReadColumnState(group);
    EXPECT_EQ(2, again->GetColumnAtPosition(0));
    EXPECT_EQ(80, again->GetColumnWidth(1));
    EXPECT_FALSE(again->IsColumnVisible(0));
    EXPECT_EQ(1, again->GetSortColumn());
    EXPECT_FALSE(again->IsSortAscending());

    // A logical index of 99 and a width of 2^31 − 1 are damage: their
    // groups are skipped, the valid one applies.
    KvelSys::PreferencesGroupRef saved = group->GetGroup("Header");
    saved->GetGroup("Column Visual Index=0")->SetInteger("Logical Index", 99);
    saved->GetGroup("Column Visual Index=1")->SetInteger("Width", 2147483647);
    saved->GetGroup("Column Visual Index=2")->SetInteger("Width", 70);
    auto* damaged = new KvelUIPaneListHeader(root.get(), 0, nullptr);
    for (int i = 0; i < 3; ++i) damaged->AddColumn(i, u"X", 50);
    damaged->ReadColumnState(group);
    EXPECT_EQ(70, damaged->GetColumnWidth(1));
    // The groups of columns 2 and 0 are skipped, so the order is still 0, 1, 2. Column 1 was saved
    // at position 2, and boundary 2 lies directly behind it, so it does not move.
    EXPECT_EQ(1, damaged->GetColumnPosition(1));  // before its own place: it stays
    EXPECT_TRUE(damaged->IsColumnVisible(0));  // its group was the damaged one
    EXPECT_EQ(50, damaged->GetColumnWidth(0));
    EXPECT_EQ(50, damaged->GetColumnWidth(2));
    // The widths are 50, 70 and 50, 170 together. A damaged width let through would show here.
    EXPECT_LT(damaged->GetTotalWidth(), 1000);

    // Fewer groups than columns: those present apply, the sort stays.
    saved->RemoveValue("Column Visual Index=2");
    auto* partial = new KvelUIPaneListHeader(root.get(), 0, nullptr);
    for (int i = 0; i < 3; ++i) partial->AddColumn(i, u"X", 50);
    partial->ReadColumnState(group);
    // The saved sort was column 1, descending. With a group missing, the header keeps the sort it
    // got from its first column.
    EXPECT_EQ(0, partial->GetSortColumn());
    EXPECT_TRUE(partial->IsSortAscending());
}

TEST_F(ListHeaderTest, ColumnsSavedWithTheWindowComeBackInANewOne) {
    KvelSys::RegisterUserPreferences(new ovtest::MemoryPreferences);
    // Both headers need the same ID, and both windows the same window ID, for the second to find
    // what the first one saved. Being static, the ID can be used in the lambda without a capture.
    static const uint32_t id = KvelUI::FourCharCode("hdr1");
    auto make = [](KvelUI::KvelUIWindow& window) {
        auto* made = new KvelUIPaneListHeader(window.GetContentPane(), id, nullptr);
        for (int i = 0; i < 3; ++i) made->AddColumn(i, u"T", 40);
        return made;
    };
    {
        KvelUI::KvelUIWindow window(0, KvelUI::FourCharCode("lhdw"), nullptr);
        window.SetFrameFlags(KvelUI::kFrameKeepFrame);
        KvelUIPaneListHeader* first = make(window);
        first->SetColumnWidth(2, 90);
        first->MoveColumn(2, 0);
        first->SetSortColumn(2);
        // The first window is gone at the end of this block, so the second can get the columns
        // from the registered preferences only.
        window.SaveFrame();
    }
    KvelUI::KvelUIWindow window(0, KvelUI::FourCharCode("lhdw"), nullptr);
    window.SetFrameFlags(KvelUI::kFrameKeepFrame);
    KvelUIPaneListHeader* second = make(window);
    // The header is made before this call, because its columns are restored together with the
    // window's frame.
    EXPECT_TRUE(window.RestoreFrame());
    EXPECT_EQ(90, second->GetColumnWidth(2));
    EXPECT_EQ(2, second->GetColumnAtPosition(0));
    EXPECT_EQ(2, second->GetSortColumn());
    // The registration is global and would otherwise reach into later tests.
    KvelSys::RegisterUserPreferences(nullptr);
}

TEST_F(ListHeaderTest, DescribedColumnsAreAddedInOrderWithTheirTitles) {
    // A record holds an ID, a tag and a value, and a record of zeros ends the list. "name" points
    // to char text, "namu" below to UTF-16 text.
    const KvelUI::KvelUIDescriptionRecord plain[] = {{4, KvelUI::FourCharCode("name"), reinterpret_cast<intptr_t>("Size")},
                                                     {4, KvelUI::FourCharCode("cid "), 77},
                                                     {0, 0, 0}};
    const KvelUI::KvelUIDescriptionRecord wide[] = {{9, KvelUI::FourCharCode("namu"), reinterpret_cast<intptr_t>(u"Nom\u00e9")},
                                                    {0, 0, 0}};
    // A column with no title entry of its own ID still counts.
    const KvelUI::KvelUIDescriptionRecord untitled[] = {{1, KvelUI::FourCharCode("name"), reinterpret_cast<intptr_t>("x")},
                                                        {0, 0, 0}};
    // Columns come in the order of the records, not of their IDs: 4, 9, 2 and 5 become columns 0
    // to 3. The "note" record adds none, while the "cnfo" record without a list of its own still
    // adds an untitled column.
    const KvelUI::KvelUIDescriptionRecord columns[] = {{4, KvelUI::FourCharCode("cnfo"), reinterpret_cast<intptr_t>(plain)},
                                                       {8, KvelUI::FourCharCode("note"), 0},
                                                       {9, KvelUI::FourCharCode("cnfo"), reinterpret_cast<intptr_t>(wide)},
                                                       {2, KvelUI::FourCharCode("cnfo"), reinterpret_cast<intptr_t>(untitled)},
                                                       {5, KvelUI::FourCharCode("cnfo"), 0},
                                                       {0, 0, 0}};
    // The column list hangs on a "hnfo" record that carries the ID of the header pane, 31.
    const KvelUI::KvelUIDescriptionRecord description[] = {{31, KvelUI::FourCharCode("hnfo"), reinterpret_cast<intptr_t>(columns)},
                                                           {0, 0, 0}};
    auto* described = new KvelUIPaneListHeader(root.get(), 31, description);
    ASSERT_EQ(4, described->GetColumnCount());
    EXPECT_EQ(u"Size", described->GetColumnTitle(0));
    EXPECT_EQ(u"Nom\u00e9", described->GetColumnTitle(1));
    EXPECT_EQ(u"", described->GetColumnTitle(2));
    EXPECT_EQ(u"", described->GetColumnTitle(3));
    EXPECT_EQ(0, described->GetSortColumn());
    const auto& items = kveluitest::HeaderRecordOf(*described).fItems;
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ(u"Size", items[0].text);
    // No record gives a width, so the column gets the default for described columns, 100.
    EXPECT_EQ(100, items[0].width);
    // Records of another pane's ID add nothing.
    auto* other = new KvelUIPaneListHeader(root.get(), 32, description);
    EXPECT_EQ(0, other->GetColumnCount());
}

}  // namespace list_header_test

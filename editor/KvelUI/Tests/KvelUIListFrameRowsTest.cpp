// The list frame's rows: filtered and sorted model indices, the inverted
// order, pruning of hidden selected items, Up and Down at the ends and the
// type-ahead search.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "KvelUIListFrameRows.h"
#include "KvelUIStringModels.h"
#include "KvelUIValueModels.h"

namespace list_frame_rows_test {

using KvelUI::KvelUIListFrameColumns;
using KvelUI::KvelUIListFrameRows;

class StartsWithB : public KvelUI::KvelUIModelFilter {
public:
    bool Accept(KvelUI::KvelUIModel* model) override {
        auto* text = dynamic_cast<KvelUI::KvelUIStringModel*>(model);
        return text && !text->GetValue().empty() && text->GetValue()[0] == u'b';
    }
};

class ListFrameRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char16_t* text : {u"delta", u"alpha", u"bravo", u"charlie", u"beta"}) model.AppendString(text);
        columns.filters.assign(1, nullptr);
        columns.comparators.assign(1, nullptr);
        columns.columnMap.assign(1, 0);
    }
    std::vector<int32_t> Build(bool inverted) {
        rows.Rebuild(model, nullptr, columns, 0, inverted);
        return rows.GetModelIndices();
    }
    KvelUI::KvelUIStringListModel model;
    KvelUIListFrameColumns columns;
    KvelUIListFrameRows rows;
    KvelUI::KvelUIStringModelComparator comparator;
    StartsWithB filter;
};

TEST_F(ListFrameRowsTest, SortFilterAndInvertedOrder) {
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4}), Build(false));  // no comparator: model order
    EXPECT_EQ((std::vector<int32_t>{4, 3, 2, 1, 0}), Build(true));
    columns.comparators[0] = &comparator;
    EXPECT_EQ((std::vector<int32_t>{1, 4, 2, 3, 0}), Build(false));
    EXPECT_EQ((std::vector<int32_t>{0, 3, 2, 4, 1}), Build(true));
    columns.filters[0] = &filter;
    EXPECT_EQ((std::vector<int32_t>{4, 2}), Build(false));
    EXPECT_EQ(1, rows.RowOf(2));
    EXPECT_EQ(-1, rows.RowOf(0));
    // Selected items the filter hides are deselected.
    KvelUI::KvelUIListSelection selection;
    selection.SetSelected(0, true);
    selection.SetSelected(2, true);
    selection.SetSelected(40, true);
    rows.PruneSelection(selection);
    EXPECT_EQ((std::set<int32_t>{2}), std::set<int32_t>(selection.Begin(), selection.End()));
}

TEST_F(ListFrameRowsTest, UpAndDownStopAtTheEnds) {
    Build(false);
    EXPECT_EQ(4, rows.StepFrom(-1, true));
    EXPECT_EQ(0, rows.StepFrom(-1, false));
    EXPECT_EQ(0, rows.StepFrom(0, true));
    EXPECT_EQ(4, rows.StepFrom(4, false));
    EXPECT_EQ(3, rows.StepFrom(2, false));
    rows.Clear();
    EXPECT_EQ(-1, rows.StepFrom(-1, false));
}

TEST_F(ListFrameRowsTest, TypeAheadFindsTheFirstRowAtOrAfterTheText) {
    columns.comparators[0] = &comparator;
    KvelUI::KvelUIDefaultModelMatcher matcher(new KvelUI::KvelUIStringModelFormatter, 1);
    Build(false);  // alpha beta bravo charlie delta
    EXPECT_EQ(1, rows.FindText(u"b", matcher, false));
    EXPECT_EQ(2, rows.FindText(u"br", matcher, false));
    EXPECT_EQ(4, rows.FindText(u"zulu", matcher, false));  // all before: the last row
    Build(true);  // delta charlie bravo beta alpha
    EXPECT_EQ(3, rows.FindText(u"b", matcher, true));
    EXPECT_EQ(0, rows.FindText(u"zulu", matcher, true));  // all before: the top row
    rows.Clear();
    EXPECT_EQ(-1, rows.FindText(u"a", matcher, false));

    KvelUI::KvelUITypeAhead typed;
    EXPECT_EQ(u"b", typed.Type(u"b", 5000));
    EXPECT_EQ(u"br", typed.Type(u"r", 5900));
    EXPECT_EQ(u"c", typed.Type(u"c", 7000));  // after a pause of more than 1000 ms
}

}  // namespace list_frame_rows_test

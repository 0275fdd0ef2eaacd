// Alignment guides: labels push the fields beside them, hidden panes,
// unplaced guides, moves during an update, removal and the content edges.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ApplicationFolders.h"
#include "KvelUIGuideSet.h"
#include "KvelUIPane.h"
#include "KvelUIPaneTestSupport.h"
#include "KvelUITestSupport.h"

using KvelSys::Core::FourCharCode;
using KvelUI::KvelUIPane;
using KvelUI::MakeRect;

namespace {

// A pane whose preferred width is its natural one.
KvelUIPane* Labelled(KvelUIPane* parent, const KvelUI::KvelUIRect& frame, int32_t naturalWidth) {
    auto* pane = new KvelUI::KvelUIPaneContaining(parent, frame);
    // The natural size is kept apart from the frame: a label framed only 10 wide can still ask for
    // 70. The tests below depend on that difference.
    kveluitest::RecordOf(*pane).fNatural = MakeRect(0, 0, 20, naturalWidth);
    return pane;
}

// Gives each test its own window and therefore an empty guide table. The window is 300 high and
// 400 wide, which are the positions expected later for the bottom and right content guides.
class GuideSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        kveluitest::InstallTestFactory();
        root = kveluitest::MakeTestRoot(MakeRect(100, 100, 400, 500));
    }
    kveluitest::TestRoot root;
};

}  // namespace

TEST_F(GuideSetTest, LabelsOfFortyAndSeventyPushTheirFieldsPastTheWiderOne) {
    KvelUI::KvelUIGuideSet& guides = root.window->GetGuideTable();
    KvelUIPane* short_ = Labelled(root.get(), MakeRect(10, 10, 30, 20), 40);
    KvelUIPane* long_ = Labelled(root.get(), MakeRect(40, 10, 60, 20), 70);
    KvelUIPane* first = Labelled(root.get(), MakeRect(10, 30, 30, 130), 100);
    KvelUIPane* second = Labelled(root.get(), MakeRect(40, 30, 60, 130), 100);
    KvelUI::KvelUIGuide* a = guides.GetOrCreateGuide(1, 0, true);
    // Both labels push the same guide with their left edge plus preferred width: 10 + 40 = 50 and
    // 10 + 70 = 80. The guide takes the larger, 80, and the fields attached with offset 5 start at
    // 85.
    a->Attach(KvelUI::kGuideRightMoves, short_, 0);
    a->Attach(KvelUI::kGuideRightMoves, long_, 0);
    a->Attach(KvelUI::kGuideLeft, first, 5);
    a->Attach(KvelUI::kGuideLeft, second, 5);
    guides.UpdateAll();
    EXPECT_EQ(a->GetPosition(), 80);
    EXPECT_EQ(first->GetFrame().left, 85);
    EXPECT_EQ(second->GetFrame().left, 85);
    int32_t guide = 0, offset = 0;
    ASSERT_TRUE(guides.FindLeftAttachment(first, guide, offset));
    EXPECT_EQ(guide, 1);
    EXPECT_EQ(offset, 5);
    // The field is attached by its left edge only, so a lookup for its top edge reports failure.
    EXPECT_FALSE(guides.FindTopAttachment(first, guide, offset));
    // A hidden label no longer pushes beyond its own left edge.
    long_->Hide();
    guides.UpdateAll();
    // The hidden label now counts only with its left edge at 10, so the visible one decides: 10 +
    // 40 = 50, and the field follows to 55.
    EXPECT_EQ(a->GetPosition(), 50);
    EXPECT_EQ(first->GetFrame().left, 55);
    // A move during an update is ignored; afterwards it moves the fields.
    a->MoveGuideBy(10);
    // The guide went from 50 to 60, and the field moved along at once without another UpdateAll.
    EXPECT_EQ(first->GetFrame().left, 65);
    // Removing the last pane of a guide deletes the guide.
    auto* lonely = Labelled(root.get(), MakeRect(0, 0, 10, 10), 5);
    guides.GetOrCreateGuide(7, 0, false)->Attach(KvelUI::kGuideTop, lonely, 0);
    // Deleting the pane also detaches it from its guide. Guide 7 had no other pane, so a pointer
    // to it kept from before this line would no longer be valid.
    delete lonely;
    EXPECT_EQ(guides.FindGuide(7), nullptr);
}

TEST_F(GuideSetTest, UnplacedGuidesStayAndContentEdgesStartAtTheWindowsSize) {
    KvelUI::KvelUIGuideSet& guides = root.window->GetGuideTable();
    // The starting position of 5 passed in is ignored for the content edges, which take the
    // window's width of 400 and height of 300 instead.
    EXPECT_EQ(guides.GetOrCreateGuide(KvelUI::kContentRightGuide, 5, true)->GetPosition(), 400);
    EXPECT_EQ(guides.GetOrCreateGuide(KvelUI::kContentBottomGuide, 5, false)->GetPosition(), 300);
    KvelUIPane* pane = Labelled(root.get(), MakeRect(10, 10, 30, 20), 40);
    KvelUI::KvelUIGuide* far = guides.GetOrCreateGuide(2, 25000, true);
    // Only a left edge hangs on this guide and nothing pushes it, so the update finds no position
    // for it. The pane keeps its left of 10 and does not jump to 0 or 25000.
    far->Attach(KvelUI::kGuideLeft, pane, 0);
    guides.UpdateAll();
    // Taken back to 0 and never placed again: the pane stays at its left.
    EXPECT_EQ(pane->GetFrame().left, 10);
}

TEST_F(GuideSetTest, DescriptionRecordsAttachEdgesWithTheDefaultSpacing) {
    // "gidl" comes without a "gofl", so the left edge falls back to the default spacing of 5.
    // "gidb" has its "gofb" of -2, which replaces the default.
    const KvelUI::KvelUIDescriptionRecord table[] = {
        {5, FourCharCode("left"), 10}, {5, FourCharCode("righ"), 60}, {5, FourCharCode("top "), 10},
        {5, FourCharCode("bott"), 30}, {5, FourCharCode("gidl"), 3},  {5, FourCharCode("gidb"), 4},
        {5, FourCharCode("gofb"), -2}, {0, 0, 0},
    };
    KvelUI::KvelUIPaneContaining pane(root.get(), 5, table);
    KvelUI::KvelUIGuideSet& guides = root.window->GetGuideTable();
    int32_t guide = 0, offset = 0;
    ASSERT_TRUE(guides.FindLeftAttachment(&pane, guide, offset));
    EXPECT_EQ(guide, 3);
    EXPECT_EQ(offset, 5);
    ASSERT_TRUE(guides.FindBottomAttachment(&pane, guide, offset));
    EXPECT_EQ(guide, 4);
    EXPECT_EQ(offset, -2);
    // Guide 3 did not exist before this pane. It was created at 10, the pane's described left
    // edge, with the offset of 5 not subtracted.
    EXPECT_EQ(guides.FindGuide(3)->GetPosition(), 10);
}

namespace {

KvelUIPane* MakeContainer(KvelUIPane* parent, uint32_t id, KvelUI::KvelUIDescription description) {
    return new KvelUI::KvelUIPaneContaining(parent, id, description);
}

// Table values are plain integers, so the factory's address has to be cast to fit in a record.
intptr_t Factory() { return reinterpret_cast<intptr_t>(&MakeContainer); }

}  // namespace

TEST_F(GuideSetTest, ADescribedDialogLaysItsLabelsAndFieldsOnItsGrid) {
    const uint32_t G = 300;  // the label column's right guide, shared by both rows
    const KvelUI::KvelUIDescriptionRecord table[] = {
        // Row one: a label 40 wide ending on guide G, a field to the end.
        {1, FourCharCode("clsf"), Factory()}, {1, FourCharCode("righ"), 40}, {1, FourCharCode("bott"), 20},
        {1, FourCharCode("gico"), G}, {0, FourCharCode("gofl"), 0}, {0, FourCharCode("gidt"), 0},
        {0, FourCharCode("goft"), 0}, {0, FourCharCode("gidr"), 0}, {0, FourCharCode("gofr"), 0},
        {0, FourCharCode("gidb"), 0}, {0, FourCharCode("gofb"), 0},
        {2, FourCharCode("clsf"), Factory()}, {2, FourCharCode("righ"), 100}, {2, FourCharCode("bott"), 20},
        {2, FourCharCode("giel"), 0}, {0, FourCharCode("gofl"), 0}, {0, FourCharCode("gidt"), 0},
        {0, FourCharCode("goft"), 0}, {0, FourCharCode("gidr"), 0}, {0, FourCharCode("gofr"), 0},
        {0, FourCharCode("gidb"), 0}, {0, FourCharCode("gofb"), 0},
        // Row two: a label 70 wide on the same guide.
        {3, FourCharCode("clsf"), Factory()}, {3, FourCharCode("righ"), 70}, {3, FourCharCode("bott"), 20},
        {3, FourCharCode("gico"), G}, {0, FourCharCode("gofl"), 0}, {0, FourCharCode("gidt"), 0},
        {0, FourCharCode("goft"), 0}, {0, FourCharCode("gidr"), 0}, {0, FourCharCode("gofr"), 0},
        {0, FourCharCode("gidb"), 0}, {0, FourCharCode("gofb"), 0},
        {4, FourCharCode("clsf"), Factory()}, {4, FourCharCode("righ"), 100}, {4, FourCharCode("bott"), 20},
        {4, FourCharCode("giel"), 0}, {0, FourCharCode("gofl"), 0}, {0, FourCharCode("gidt"), 0},
        {0, FourCharCode("goft"), 0}, {0, FourCharCode("gidr"), 0}, {0, FourCharCode("gofr"), 0},
        {0, FourCharCode("gidb"), 0}, {0, FourCharCode("gofb"), 0},
        {0, 0, 0},
    };
    // A copy from before the build, compared afterwards. The table is a constant that may be built
    // from again, so the builder must not write resolved guides or offsets into its ID 0 records.
    const std::vector<KvelUI::KvelUIDescriptionRecord> before(std::begin(table), std::end(table));
    // The shared guide is created before the build, so both rows attach to the same one.
    root.window->GetGuideTable().GetOrCreateGuide(G, 0, true);
    KvelUI::KvelUIBuildRequest request;
    request.description = table;
    request.leftGuide = KvelUI::kContentLeftGuide;
    // The grid is inset by 10 on all sides. The right and bottom offsets are negative because they
    // are added to guides lying at the far edges.
    request.leftOffset = 10;
    request.topGuide = KvelUI::kContentTopGuide;
    request.topOffset = 10;
    request.rightGuide = KvelUI::kContentRightGuide;
    request.rightOffset = -10;
    request.bottomGuide = KvelUI::kContentBottomGuide;
    request.bottomOffset = -10;
    root->BuildFromDescription(request);
    // Row one's label asks for 10 + 40 + 5 = 55 and row two's for 10 + 70 + 5 = 85, so guide G
    // settles at 85. Another 5 of spacing puts the fields at 90. On its own label alone the first
    // field would have started at 60.
    root.window->GetGuideTable().UpdateAll();
    EXPECT_EQ(std::memcmp(before.data(), table, sizeof(table)), 0);
    KvelUIPane* label = root->FindPaneByID(1);
    KvelUIPane* firstField = root->FindPaneByID(2);
    KvelUIPane* secondField = root->FindPaneByID(4);
    ASSERT_TRUE(label && firstField && secondField);
    EXPECT_EQ(label->GetFrame().left, 10);
    // The wider label (10 + 70) and the spacing on both sides of G.
    EXPECT_EQ(firstField->GetFrame().left, 90);
    EXPECT_EQ(secondField->GetFrame().left, 90);
    // The field attached with "giel" ends its row, so the next label starts a new row below the
    // first one.
    EXPECT_GT(root->FindPaneByID(3)->GetFrame().top, label->GetFrame().bottom);
}

// Change reports: the flags each report sets on bindings, the content mark,
// recursion into children and the clip context; the removed-pages record.
#include <gtest/gtest.h>

#include <memory>

#include "ChangeReports.h"
#include "ContentClasses.h"
#include "GAFileLayer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "PdfBindings.h"

using namespace KvelDoc;

namespace change_reports_test {

class ChangeReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument.reset(new Document());
        fContent.reset(new Content(fDocument.get()));
    }
    void TearDown() override {
        fContent.reset();
        fDocument.reset();
        GOTerminate();
    }
    template <class T>
    T* Bound(T* object) {
        fDocument->GetObjectBindings()[object->GetID()] = std::make_shared<PdfContentObject>();
        return object;
    }
    uint32_t Flags(ContentObject* object) { return fDocument->GetObjectBindings()[object->GetID()]->GetChanges(); }
    bool ContentMarked() { return fContent->GetSource()->HasAllChanges(PdfContent::kModified); }
    void Clear() {
        for (auto& entry : fDocument->GetObjectBindings()) entry.second->ClearChanges(kAllChangeFlags);
        fContent->GetSource()->ClearChanges(PdfContent::kModified);
    }

    std::unique_ptr<Document> fDocument;
    std::unique_ptr<Content> fContent;
};

}  // namespace change_reports_test

using namespace change_reports_test;

TEST_F(ChangeReportsTest, EachReportSetsItsFlagAndMark) {
    auto* path = Bound(new Path);
    fContent->AddObject(path);
    const struct {
        void (*report)(ContentObject*);
        uint32_t flags;
        bool marks;
    } cases[] = {
        {ReportGeometryChanged, 1, true},     {ReportTransformChanged, 2, true},
        {ReportStrokeParametersChanged, 4, true}, {ReportFillPaintChanged, 8, true},
        {ReportFillRuleChanged, 8, true},     {ReportStrokePaintChanged, 16, true},
        {ReportBlendingChanged, 32, true},    {ReportObjectStateChanged, 256, true},
        {ReportLayerChanged, 512, false},     {ReportTextChanged, 0, false},
    };
    for (const auto& c : cases) {
        Clear();
        c.report(path);
        EXPECT_EQ(Flags(path), c.flags);
        EXPECT_EQ(ContentMarked(), c.marks);
    }
    const auto& implications = fDocument->GetObjectBindings()[path->GetID()]->GetChangeImplications();
    EXPECT_FALSE(implications.empty());
    // Null and unbound objects report nothing.
    ReportGeometryChanged(nullptr);
    auto* user = new Path;
    fContent->AddObject(user);
    Clear();
    ReportGeometryChanged(user);
    EXPECT_FALSE(ContentMarked());
}

TEST_F(ChangeReportsTest, TransformsAndRemovalsReachTheSubtree) {
    auto* group = Bound(new Group);
    fContent->AddObject(group);
    auto* child = Bound(new Path);
    group->AddObject(child);
    Clear();
    ReportTransformChanged(group);
    EXPECT_EQ(Flags(group), 2u);
    EXPECT_EQ(Flags(child), 2u);
    Clear();
    ReportRemoved(group);
    EXPECT_EQ(Flags(group), 0x400u | 128u);
    EXPECT_EQ(Flags(child), 0x400u | 128u);
    ReportPlaced(group);
    EXPECT_EQ(Flags(group) & 0x400u, 0u);
    EXPECT_EQ(Flags(child) & 0x400u, 0u);
    // Placed in a plain group: the clip context of the object itself.
    EXPECT_EQ(Flags(group) & (128u | 64u), 128u | 64u);
    EXPECT_EQ(Flags(child) & (128u | 64u), 128u | 64u);
}

TEST_F(ChangeReportsTest, PlacementInsideAClipMarksTheClippedGroup) {
    auto* outer = Bound(new Group);
    fContent->AddObject(outer);
    auto* clip = Bound(new Group);
    outer->AddObject(clip);
    clip->SetClippingPath(true);
    auto* sibling = Bound(new Path);
    outer->AddObject(sibling);
    auto* path = Bound(new Path);
    clip->AddObject(path);
    Clear();
    ReportPlaced(path);
    EXPECT_EQ(Flags(path) & (128u | 0x400u), 128u);
    EXPECT_EQ(Flags(outer) & 64u, 64u);
    EXPECT_EQ(Flags(clip) & 64u, 64u);
    EXPECT_EQ(Flags(sibling) & 64u, 64u);
    EXPECT_EQ(OutermostClippingAncestor(path), clip);
    EXPECT_EQ(OutermostClippingAncestor(sibling), nullptr);
    // Dropping the clip flag regenerates the former clip and its context.
    Clear();
    clip->SetClippingPath(false);
    ReportClipFlagChanged(clip);
    EXPECT_TRUE(ContentMarked());
    EXPECT_EQ(Flags(sibling) & 64u, 64u);
}

TEST_F(ChangeReportsTest, UnboundPagesAreNotRecorded) {
    RemovedPages record;
    Page page(nullptr, KvelObj::Rectangle(0, 0, 1000, 1000));
    record.PageRemoved(page);
    record.PageInserted(page);
    EXPECT_TRUE(record.GetRemoved().empty());
    EXPECT_TRUE(record.GetInserted().empty());
}

TEST_F(ChangeReportsTest, AnInsertionIsCancelledByTheRemovalOfThePage) {
    GODocument* engine = fDocument->GetPdfDocument()->GetDocument();
    ASSERT_NE(engine, nullptr);
    engine->InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    GSharedObject<GOPage> enginePage = engine->GetPage(0);
    ASSERT_TRUE(enginePage);
    Page page(fDocument.get());
    page.GetPdfPage()->Bind(enginePage.Get());
    RemovedPages record;
    record.PageInserted(page);
    EXPECT_EQ(record.GetInserted().size(), 1u);
    record.PageRemoved(page);
    EXPECT_TRUE(record.GetInserted().empty());
    EXPECT_TRUE(record.GetRemoved().empty());
    record.PageRemoved(page);
    ASSERT_EQ(record.GetRemoved().size(), 1u);
    EXPECT_EQ(record.GetRemoved().front().Get(), enginePage.Get());
    const int32_t before = engine->GetPageCount();
    record.ApplyToEngineDocument(*engine);
    EXPECT_EQ(engine->GetPageCount(), before - 1);
    EXPECT_TRUE(record.GetRemoved().empty());
}

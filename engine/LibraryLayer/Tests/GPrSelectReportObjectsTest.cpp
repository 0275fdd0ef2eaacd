// The report side of the selection of report objects: which objects of the
// item a page has, where the report's page data is, whether the item
// concerns the document, and the copy.
#include "GPrSelectReportObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GODocument.h"
#include "GOPage.h"
#include "GrAnyObjectID.h"
#include "GrDocumentID.h"
#include "GrPageID.h"
#include "GrRDBHolder.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrReportItem.h"
#include "GrUniqueObjectID.h"
#include "ReportQueryTestSupport.h"

namespace {

// Gives each test a five-page document, a report store tied to it and an item without entries. The
// tests fill the item through Add and then ask a GPrSelectReportObjects built over the three.
class GPrSelectReportObjectsTest : public rqtest::ReportQueryTest {
protected:
    void SetUp() override {
        ReportQueryTest::SetUp();
        MakeDocument({"", "", "", "", ""});
        fStore.SetDocument(fDocument->GetGADoc());
        // The configuration comes from the store's own main database and the item is built from
        // that configuration, so store, configuration and item are set up in this order.
        GrReportDatabase* database = fStore.GetMain(true);
        fConfiguration = database->GetConfigurationStore().CreateConfiguration(3, true);
        fItem.reset(new GrReportItem(*fConfiguration, GRectBase<double>()));
    }
    void TearDown() override {
        // The item goes before the base fixture is torn down and before fStore, whose database
        // supplied its configuration.
        fItem.reset();
        ReportQueryTest::TearDown();
    }
    // Wraps a freshly allocated id in a GAutoPtr, so callers pass new objects and don't delete
    // them. Page -1 stands for an object without a page.
    void Add(GrObjectID* id, int32_t page) { fItem->AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(id)), page); }
    // Copies the table into a vector, which gtest can compare and print. The numbers are entry
    // positions in the item, not the ids given to GrAnyObjectID.
    std::vector<int32_t> HitsOf(GPrSelectReportObjects& select, int32_t page) {
        GTable<int32_t> hits;
        select.GetHitsOfPage(fDocument->GetPage(page).Get(), hits);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < hits.Count(); ++i) out.push_back(hits[i]);
        return out;
    }

    GrRDBHolder fStore;
    GrRecordConfiguration* fConfiguration = nullptr;
    std::unique_ptr<GrReportItem> fItem;
};

}  // namespace

TEST_F(GPrSelectReportObjectsTest, ObjectsOfAPageInOrderAndNeverOneWithoutAPage) {
    Add(new GrAnyObjectID(1), 3);
    Add(new GrAnyObjectID(2), -1);
    Add(new GrAnyObjectID(3), 3);
    Add(new GrAnyObjectID(4), 0);
    // Without the fourth argument no single hit is chosen, yet GetHitIndex still gives 0. So index
    // 0 means the first entry only when IsSingleHit is true.
    GPrSelectReportObjects select(fItem.get(), fDocument.get(), &fStore);
    EXPECT_FALSE(select.IsSingleHit());
    EXPECT_EQ(select.GetHitIndex(), 0);
    // Entries 0 and 2 were added for page 3 and entry 3 for page 0; entry 1 has page -1 and turns
    // up on none of the five pages.
    EXPECT_EQ(HitsOf(select, 3), (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(HitsOf(select, 0), std::vector<int32_t>{3});
    for (int32_t page : {1, 2, 4}) EXPECT_TRUE(HitsOf(select, page).empty()) << page;
    EXPECT_FALSE(select.SelectsDocument());
    select.ReportPageMismatch(3);  // nothing to tell
}

TEST_F(GPrSelectReportObjectsTest, TheItemConcernsTheDocumentWhenAnObjectNamesIt) {
    GPrSelectReportObjects empty(fItem.get(), fDocument.get(), &fStore);
    EXPECT_FALSE(empty.SelectsDocument()) << "no objects";
    Add(new GrPageID(), 0);
    Add(new GrDocumentID(), -1);
    GPrSelectReportObjects select(fItem.get(), fDocument.get(), &fStore);
    EXPECT_TRUE(select.SelectsDocument());
    std::unique_ptr<GrReportItem> wrapped(new GrReportItem(*fConfiguration, GRectBase<double>()));
    // A document id inside a GrUniqueObjectID counts as well, so the check has to look into the
    // wrapped id.
    wrapped->AddEntry(GrRecordObject(GAutoPtr<GrObjectID>(new GrUniqueObjectID(true, new GrDocumentID(), 1))), -1);
    EXPECT_TRUE(GPrSelectReportObjects(wrapped.get(), fDocument.get(), &fStore).SelectsDocument());
    EXPECT_FALSE(GPrSelectReportObjects(nullptr, fDocument.get(), &fStore).SelectsDocument());
}

// The page data of the store's current database for the document; none
// without a database, without the document's slice, or without a store.
TEST_F(GPrSelectReportObjectsTest, ThePageDataOfTheReport) {
    Add(new GrAnyObjectID(1), 2);
    // Only page 2 gets a slice, so the null for page 1 below shows that GetPageSlice looks up
    // without creating.
    GrRDBSlicePage* recorded =
        fStore.GetMain(false)->FindOrCreateDocSlice(fDocument->GetGADoc())->GetOrCreatePageSlice(*fDocument->GetPage(2));
    GPrSelectReportObjects select(fItem.get(), fDocument.get(), &fStore, 0);
    EXPECT_TRUE(select.IsSingleHit());
    EXPECT_EQ(select.GetPageSlice(2), recorded);
    EXPECT_EQ(select.GetPageSlice(1), nullptr);
    GrRDBHolder bare;
    EXPECT_EQ(GPrSelectReportObjects(fItem.get(), fDocument.get(), &bare, 0).GetPageSlice(2), nullptr);
    EXPECT_EQ(GPrSelectReportObjects(fItem.get(), fDocument.get(), nullptr, 0).GetPageSlice(2), nullptr);
    EXPECT_EQ(GPrSelectReportObjects(fItem.get(), nullptr, &fStore, 0).GetPageSlice(2), nullptr);
    // Another document with an identifier of its own has no slice here.
    GODocument other(true);
    other.InsertNewPage(0, GRectBase<double>(0, 0, 10, 10));
    other.GetGADoc().SetID(GBuffer("0123456789abcdef"), GBuffer("fedcba9876543210"));
    EXPECT_EQ(GPrSelectReportObjects::FindDocumentSlice(fStore.GetMain(false), &other), nullptr);

    // A copy keeps the four fields.
    std::unique_ptr<GOVisitorBase> copy(select.Clone());
    // The copy is held as a GOVisitorBase, so the cast is needed to reach the selection's own
    // getters.
    auto* copied = static_cast<GPrSelectReportObjects*>(copy.get());
    EXPECT_EQ(copied->GetReportItem(), fItem.get());
    EXPECT_EQ(copied->GetDocumentHolder(), fDocument.get());
    EXPECT_EQ(copied->GetReportStore(), &fStore);
    EXPECT_EQ(copied->GetHitIndex(), 0);
    EXPECT_TRUE(copied->IsSingleHit());
}

// The report query over a report store: items by category whatever the
// order keeps together, the summaries, the refusals, and where the objects
// of an item are in the document now.
#include "GPrReportV2Query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GADoc.h"
#include "GDCException.h"
#include "GException.h"
#include "GOContent.h"
#include "GOPageSignature.h"
#include "GPrErrorWarningFixInfo.h"
#include "GPrErrorWarningFixInfoSummary.h"
#include "GPageSet.h"
#include "GPathName.h"
#include "GPrReportStatsGenerator.h"
#include "GStringTable.h"
#include "GrDefaultLogging.h"
#include "GrObjectID.h"
#include "GrRecordObject.h"
#include "GrReportItem.h"
#include "OvTestSupport.h"
#include "ReportQueryTestSupport.h"

namespace {

using rqtest::CodeOf;

// The tests give each item of a store its own message number, so this number identifies the item.
int32_t MessageOf(const GrReportItem* item) { return item->GetConfiguration().GetContext()->GetStringID(); }

class GPrReportV2QueryTest : public rqtest::ReportQueryTest {};

// Kinds of item of the order table: category and level.
struct ItemKind {
    int32_t category;
    int32_t level;
};

}  // namespace

// Whatever order the items come in, every item of a category is reached
// once under it, in the generator's order; a check of level 1 under none.
TEST_F(GPrReportV2QueryTest, EveryItemIsReachedOnceInItsCategory) {
    constexpr int32_t kCheck = GrReportCategory::kCheck, kFix = GrReportCategory::kFix,
                      kFailure = GrReportCategory::kFailure, kAnticipated = GrReportCategory::kAnticipatedFailure,
                      kSignOff = GrReportCategory::kSignOff;
    // The first order keeps the items of a category together, the others scatter them. In the
    // second, the anticipated failures stand at positions 0, 2 and 4 and must still be reached as
    // items 0, 1 and 2 of category 5.
    const std::vector<std::vector<ItemKind>> orders = {
        {{kCheck, 3}, {kCheck, 3}, {kCheck, 2}, {kFix, 2}},
        {{kAnticipated, 3}, {kCheck, 3}, {kAnticipated, 2}, {kCheck, 2}, {kAnticipated, 3}, {kFailure, 3},
         {kCheck, 3}, {kSignOff, 2}, {kCheck, 1}, {kFix, 2}},
        {{kFix, 2}, {kCheck, 1}, {kSignOff, 2}, {kCheck, 3}, {kFailure, 3}, {kAnticipated, 3}, {kCheck, 2},
         {kAnticipated, 2}, {kCheck, 3}, {kAnticipated, 3}},
        {{kAnticipated, 2}, {kCheck, 2}, {kAnticipated, 3}, {kCheck, 2}, {kAnticipated, 2}, {kCheck, 3}},
    };
    // For these kinds the level plays no part, so a fix or an anticipated failure lands in its
    // category at level 2 as well as 3. Checks are left out because their level decides.
    const std::map<int32_t, int32_t> categoryOf = {{kFix, 2}, {kSignOff, 3}, {kFailure, 4}, {kAnticipated, 5}};
    for (size_t o = 0; o < orders.size(); ++o) {
        SCOPED_TRACE(o);
        GrRDBHolder store;
        GrReportDatabase* database = store.GetMain(true);
        std::map<int32_t, std::set<int32_t>> expected;
        // Raised before use, so the first item gets 4310001. The numbers do not repeat within an
        // order, which lets plain sets stand for the items.
        int32_t message = 4310000;
        for (const ItemKind& kind : orders[o]) {
            ++message;
            rqtest::ReportQueryTest::AddItem(*database, kind.category, kind.level, message);
            int32_t category = -1;
            // A check of level 3 is an error (0) and one of level 2 a warning (1). Level 1 keeps
            // -1 and is not expected anywhere.
            if (kind.category == kCheck)
                category = kind.level == 3 ? 0 : kind.level == 2 ? 1 : -1;
            else
                category = categoryOf.at(kind.category);
            if (category >= 0) expected[category].insert(message);
        }
        GPrReportStatsGenerator generator(&store);
        generator.Run();
        // Kept across all six categories, so an item that turns up under two of them fails the
        // insert, not just one repeated within a category.
        std::set<int32_t> reached;
        for (int32_t category = 0; category < 6; ++category) {
            std::set<int32_t> got;
            int32_t n = 0;
            int32_t last = -1;
            // GetItem returns null past the last item, which ends the loop and leaves n as the
            // number of items reached. It is compared with the generator's own count below.
            for (; GrReportItem* item = generator.GetItem(category, n); ++n) {
                EXPECT_TRUE(reached.insert(MessageOf(item)).second) << "reached twice: " << MessageOf(item);
                got.insert(MessageOf(item));
                // In the generator's order.
                int32_t position = -1;
                // Looks the item up by address in the uncategorised list. An item missing from it
                // keeps position -1, which also fails the comparison, because last starts at -1.
                for (int32_t i = 0; i < generator.GetItemCount(); ++i)
                    if (generator.GetItem(i) == item) position = i;
                EXPECT_GT(position, last);
                last = position;
            }
            // Indexing creates an empty set for a category the order has no items of, so such a
            // category must yield nothing.
            EXPECT_EQ(got, expected[category]) << "category " << category;
            EXPECT_EQ(n, generator.GetItemCount(category));
            EXPECT_EQ(generator.GetItem(category, -1), nullptr);
        }
        // Categories run from 0 to 5. A number outside gives null, just as a bad index does, and
        // no exception.
        EXPECT_EQ(generator.GetItem(6, 0), nullptr);
        EXPECT_EQ(generator.GetItem(-1, 0), nullptr);
    }
}

// Two errors, a warning and a fix: the errors are items 0 and 1, the
// warning and the fix item 0 of theirs; the summaries; every refusal leaves
// the query usable.
TEST_F(GPrReportV2QueryTest, SummariesAndRefusals) {
    GrRDBHolder store;
    GrReportDatabase* database = store.GetMain(true);
    // The arguments after the message are the number of objects and whether signing off is
    // allowed. This error differs from the next in both, so mixing the two up would show.
    AddItem(*database, GrReportCategory::kCheck, 3, 4310500, 3, true);
    AddItem(*database, GrReportCategory::kCheck, 3, 4310501, 1);
    AddItem(*database, GrReportCategory::kCheck, 2, 4310720, 2);
    AddItem(*database, GrReportCategory::kFix, 2, 4310165, 1);
    // Summaries need no document, and neither does the object of the fix below, as it was recorded
    // on no page.
    GPrReportV2Query query(&store, nullptr);
    GPrErrorWarningFixInfo info;
    GTable<GPrErrorWarningFixInfo> infos;
    // The object calls refer to the item fetched last. Nothing has been fetched yet, so they are
    // refused with 3410 whatever the index.
    EXPECT_EQ(CodeOf([&] { query.GetObjectInfo(0, info); }), 3410);
    EXPECT_EQ(CodeOf([&] { query.GetAllObjectInfos(infos); }), 3410);

    // Which of the two errors comes first is left open: the ids are gathered in a set, and the
    // expectations in the loop depend on the message id found.
    std::set<int32_t> errors;
    for (int32_t i = 0; i < 2; ++i) {
        GPrErrorWarningFixInfoSummary summary;
        query.GetError(i, summary);
        EXPECT_EQ(summary.GetCategory(), 0);
        errors.insert(summary.GetMessageId());
        // The text as the report shows it: the message, then the occurrences.
        EXPECT_EQ(libtest::Text(summary.GetMessage()).rfind(libtest::Text(GStringTable::GetString(summary.GetMessageId())), 0),
                  0u)
            << libtest::Text(summary.GetMessage());
        EXPECT_EQ(summary.GetSignOffAllowed(), summary.GetMessageId() == 4310500);
        EXPECT_EQ(summary.GetObjectCount(), summary.GetMessageId() == 4310500 ? 3 : 1);
        EXPECT_EQ(summary.GetInstanceCount(), summary.GetObjectCount());
        EXPECT_TRUE(summary.GetSignOffReason().IsEmpty());
    }
    EXPECT_EQ(errors, (std::set<int32_t>{4310500, 4310501}));
    GPrErrorWarningFixInfoSummary summary;
    struct Refusal {
        std::function<void()> call;
        int32_t code;
    };
    // There are two errors, one warning and one fix, so 2, 1 and 1 are just past the end. A
    // negative index gets the same code as one too large.
    const std::vector<Refusal> refusals = {
        {[&] { query.GetError(2, summary); }, 3404},
        {[&] { query.GetError(-1, summary); }, 3404},
        {[&] { query.GetWarning(1, summary); }, 3405},
        {[&] { query.GetFix(1, summary); }, 3406},
        {[&] { query.GetSignOff(0, summary); }, 3412},
        {[&] { query.GetFailure(0, summary); }, 3407},
        {[&] { query.GetAnticipatedFailure(0, summary); }, 3413},
    };
    for (const Refusal& refusal : refusals) EXPECT_EQ(CodeOf(refusal.call), refusal.code);
    query.GetWarning(0, summary);
    EXPECT_EQ(summary.GetCategory(), 1);
    EXPECT_EQ(summary.GetMessageId(), 4310720);
    EXPECT_EQ(summary.GetObjectCount(), 2);
    query.GetFix(0, summary);
    EXPECT_EQ(summary.GetCategory(), 2);
    EXPECT_EQ(summary.GetMessageId(), 4310165);
    EXPECT_EQ(query.GetSignOffCount(), 0);
    EXPECT_EQ(query.GetAnticipatedFailureCount(), 0);

    // Objects of the fix, which has one, recorded on no page.
    EXPECT_EQ(CodeOf([&] { query.GetObjectInfo(1, info); }), 2201);
    // GetFix(0) was the last successful get, so these calls are about the fix. Its one object has
    // index 0, and both neighbouring indices are refused with 2201, not with the 3410 of a query
    // that has no item yet.
    EXPECT_EQ(CodeOf([&] { query.GetObjectInfo(-1, info); }), 2201);
    query.GetObjectInfo(0, info);
    EXPECT_EQ(info.GetCategory(), 2);
    EXPECT_EQ(info.GetMessageId(), 4310165);
    // An object without a page is still reported: page -1, object index 0 and an empty box, not a
    // refusal.
    EXPECT_EQ(info.GetPage(), -1);
    EXPECT_EQ(info.GetObjectIndex(), 0);
    EXPECT_EQ(info.GetBox().left + info.GetBox().bottom + info.GetBox().right + info.GetBox().top, 0);
    query.GetAllObjectInfos(infos);
    EXPECT_EQ(infos.Count(), 1);
}

// Every path of the pages, reported through the actor: each object's page,
// signature position and box are the path's; a page's signature is
// computed once per call; after a path is removed the others are still
// found.
TEST_F(GPrReportV2QueryTest, ObjectsAreFoundWhereTheyAreNow) {
    // Three rectangles on page 0, one on page 1 and an empty text block on page 2 make four
    // reported paths on two pages.
    GODocument* document = MakeDocument({"0 0 10 10 re f 20 20 5 5 re f 40 40 30 30 re S", "1 1 9 9 re f",
                                         "BT ET"});
    GrRDBHolder store;
    store.SetDocument(document->GetGADoc());
    RunChecks(store, document, {new rqtest::PathCheck(3, rqtest::kErrorMessage, false)});
    GPrReportV2Query query(&store, document);

    GPrErrorWarningFixInfoSummary summary;
    query.GetError(0, summary);
    ASSERT_EQ(summary.GetObjectCount(), 4);
    // Checks each info against a signature computed here, independently of the query: the entry at
    // the object index must be a path with exactly the reported box. Found paths are keyed by page
    // and left edge, so the rectangle at 20 on page 0 becomes "0:20". An ASSERT that fails in here
    // leaves the lambda, not the test.
    const auto expectFound = [&](const GTable<GPrErrorWarningFixInfo>& infos, std::set<std::string> expected) {
        std::set<std::string> found;
        for (int32_t i = 0; i < infos.Count(); ++i) {
            const GPrErrorWarningFixInfo& info = infos[i];
            // The page is held for the whole pass, because the signature entry gives a plain
            // pointer to one of its objects.
            GSharedObject<GOPage> page = document->GetPage(info.GetPage());
            GOPageSignature signature;
            page->ComputeSignature(signature);
            ASSERT_LT(info.GetObjectIndex(), signature.GetCount());
            GOObject* object = signature.GetEntry(info.GetObjectIndex()).object;
            GOPath* path = dynamic_cast<GOPath*>(object);
            ASSERT_NE(path, nullptr) << i;
            GRectBase<double> box;
            path->GetBoundingBox(box);
            EXPECT_EQ(info.GetBox().left, box.left);
            EXPECT_EQ(info.GetBox().bottom, box.bottom);
            EXPECT_EQ(info.GetBox().right, box.right);
            EXPECT_EQ(info.GetBox().top, box.top);
            EXPECT_EQ(info.GetCategory(), 0);
            EXPECT_EQ(info.GetMessageId(), rqtest::kErrorMessage);
            // The cast drops the fraction. The stroked rectangle starts at 40, and half of the
            // default line width of 1 moves its edge to 39.5, hence "0:39".
            found.insert(std::to_string(info.GetPage()) + ":" + std::to_string(static_cast<int>(box.left)));
        }
        EXPECT_EQ(found, expected);
    };
    GTable<GPrErrorWarningFixInfo> infos;
    query.GetAllObjectInfos(infos);
    EXPECT_EQ(query.GetSignatureComputations(), 2) << "pages 0 and 1, each once";
    // The stroked rectangle's box takes in half its line width.
    expectFound(infos, {"0:0", "0:20", "0:39", "1:1"});

    // One object alone computes its page again.
    GPrErrorWarningFixInfo one;
    // The count goes from 2 to 3 although page 0 was computed a moment ago: signatures are not
    // kept between calls, so an edit made in between is seen.
    query.GetObjectInfo(0, one);
    EXPECT_EQ(query.GetSignatureComputations(), 3);

    // The middle rectangle of page 0 goes.
    {
        GSharedObject<GOPage> page = document->GetPage(0);
        GOContent* content = page->GetContent();
        ASSERT_EQ(content->GetCount(), 3);
        content->Delete(content->GetAt(1));
    }
    GTable<GPrErrorWarningFixInfo> after;
    query.GetAllObjectInfos(after);
    // The number of infos follows the report, not the page, so the deleted path still has its
    // entry.
    ASSERT_EQ(after.Count(), 4);
    GTable<GPrErrorWarningFixInfo> kept;
    int32_t gone = 0;
    for (int32_t i = 0; i < after.Count(); ++i) {
        const GPrErrorWarningFixInfo& info = after[i];
        // The right edges of the drawn rectangles are all above 0 (10, 25, 70.5 and 10), so a
        // right edge of 0 marks the object that was not found.
        if (info.GetBox().right != 0)
            kept.Append(info);
        else
            ++gone;
    }
    // The removed one stands for nothing: no other path takes its place.
    EXPECT_EQ(gone, 1);
    // The stroked rectangle has moved up from third to second place in the content and must be
    // found at its new place, with its own box.
    expectFound(kept, {"0:0", "0:39", "1:1"});
}

// Corpus pages checked through the actor: every path the check reported on
// a page is found again, at its place in the page's signature and with its
// own box; each page's signature once per call.
TEST_F(GPrReportV2QueryTest, CorpusPathsAreFoundWithTheirBoxes) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "needs the corpus";
    // Counts the documents that went through all checks. Skipped files do not use up the limit of
    // eight.
    int32_t documents = 0;
    int32_t checked = 0;
    for (const std::string& file : files) {
        if (documents >= 8) break;
        std::unique_ptr<GODocument> document;
        // A corpus file that cannot be opened or has no page is passed over, since reading damaged
        // files is not the subject here.
        try {
            document.reset(new GODocument(GADoc(GPathName(file.c_str())), false));
            if (document->GetPageCount() < 1) continue;
        } catch (const GException&) {
            continue;
        }
        SCOPED_TRACE(file);
        GrRDBHolder store;
        store.SetDocument(document->GetGADoc());
        GPageSet pages;
        // An exception during the run skips the file as well. The store belongs to this pass of
        // the loop, so a half-filled report is dropped with it.
        try {
            GrReportDatabase* database = store.GetMain(true);
            {
                GrReportDatabaseScope current(database);
                GOVTable table;
                table.Append(new rqtest::PathCheck(3, rqtest::kErrorMessage, false));
                // The first two pages are enough.
                pages.AddRange(0, std::min(document->GetPageCount(), 2) - 1);
                GOVDefaultActor().Run(document.get(), table, GOVScope(GOVScope::kPageSet, pages));
            }
            database->Commit();
        } catch (const GException&) {
            continue;
        }
        GPrReportV2Query query(&store, document.get());
        GPrErrorWarningFixInfoSummary summary;
        // A document without paths on these pages has no error item, and GetError(0) would be
        // refused.
        if (query.GetGenerator().GetItemCount(0) == 0) continue;
        query.GetError(0, summary);
        GrReportItem* item = query.GetGenerator().GetItem(0, 0);
        // The pages of the content objects (a form's paths, an annotation's
        // appearance among them, are recorded as the form).
        std::set<int32_t> itemPages;
        // A signature is needed just for pages holding a content object, so entries without a page
        // or of another kind add no page to the expected number of computations.
        for (int32_t i = 0; i < item->GetEntryCount(); ++i)
            if (item->GetEntryPage(i) >= 0 && item->GetEntry(i).GetID().GetKind() == GrObjectID::kContentObject)
                itemPages.insert(item->GetEntryPage(i));
        GTable<GPrErrorWarningFixInfo> infos;
        // The counter runs on over the life of the query, so the cost of this one call is the
        // difference.
        const int32_t before = query.GetSignatureComputations();
        query.GetAllObjectInfos(infos);
        // The infos come one per entry and in the entries' order, which is what lets the loop
        // below pair infos[i] with entry i.
        ASSERT_EQ(infos.Count(), item->GetEntryCount());
        EXPECT_EQ(query.GetSignatureComputations() - before, static_cast<int32_t>(itemPages.size()));
        std::map<int32_t, std::unique_ptr<GOPageSignature>> signatures;
        // Keeps the pages alive as long as the signatures made from them, whose entries point at
        // the pages' objects.
        std::map<int32_t, GSharedObject<GOPage>> held;
        for (int32_t i = 0; i < infos.Count(); ++i) {
            const GPrErrorWarningFixInfo& info = infos[i];
            EXPECT_EQ(info.GetPage(), item->GetEntryPage(i));
            // For an entry that is not a content object the page alone is compared, as it has no
            // place in the signature.
            if (item->GetEntry(i).GetID().GetKind() != GrObjectID::kContentObject) continue;
            std::unique_ptr<GOPageSignature>& signature = signatures[info.GetPage()];
            if (!signature) {
                held[info.GetPage()] = document->GetPage(info.GetPage());
                signature.reset(new GOPageSignature);
                held[info.GetPage()]->ComputeSignature(*signature);
            }
            ASSERT_GE(info.GetObjectIndex(), 0);
            ASSERT_LT(info.GetObjectIndex(), signature->GetCount());
            GOPath* path = dynamic_cast<GOPath*>(signature->GetEntry(info.GetObjectIndex()).object);
            ASSERT_NE(path, nullptr) << "object " << i;
            GRectBase<double> box;
            GrDefaultLogging::ObjectBox(path, box);
            EXPECT_EQ(info.GetBox().left, box.left);
            EXPECT_EQ(info.GetBox().bottom, box.bottom);
            EXPECT_EQ(info.GetBox().right, box.right);
            EXPECT_EQ(info.GetBox().top, box.top);
            ++checked;
        }
        ++documents;
    }
    // Guards against a run that passes because every file was skipped.
    EXPECT_GT(checked, 0);
}

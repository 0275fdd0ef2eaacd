#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GException.h"
#include "GExceptionHandler.h"
#include "GName.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "GOPath.h"
#include "GOProcessingStrategy.h"
#include "GOTypeSet.h"
#include "GOVDefault.h"
#include "GPathName.h"
#include "GrContentObjectID.h"
#include "GrDefaultLogging.h"
#include "GrObjectID.h"
#include "GrRDBIterator.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"
#include "GrRecordCollection.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"
#include "GrUniqueObjectID.h"
#include "GrReportTestSupport.h"
#include "OvTestSupport.h"

namespace {

// Keeps the message ids of the exceptions a walk hands to it.
class GrLoggingWalkFailures : public GExceptionHandler {
public:
    void HandleSimpleException(GSimpleException& e) override { ids.push_back(e.GetID()); }
    void HandleMemoryException(GMemoryException& e) override { ids.push_back(e.GetID()); }
    void HandleException(GException& e) override { ids.push_back(e.GetID()); }
    std::vector<int32_t> ids;
};

// A visitor that reports every path it visits as one hit.
class GrLoggingPathVisitor : public GOVDefault, public GrDefaultLogging {
public:
    // The kinds the page signature walks, so that the hits of a page and
    // its signature's paths are the same objects.
    GrLoggingPathVisitor() {
        SetLevel(3);
        SetFailureLevel(1);
        for (int32_t kind : {6, 7, 17, 55, 56}) strategy.AddTypes(GOTypeSet(kind));
    }
    int32_t GetActionID() const override { return 4711; }
    int32_t GetCategory() const override { return 3; }
    void SetUpMessages() override { SetMessageID(7100); }
    GOProcessingStrategy* GetProcessingStrategy() override { return &strategy; }
    GExceptionHandler* GetExceptionHandler() override { return &failures; }
    void VisitPath(GOPath* path) override {
        ids.push_back(Identify());
        EXPECT_TRUE(LogInstance());
        GOVDefault::VisitPath(path);
    }
    // The identifier of the current object as "kind:unique" (unique 0 when
    // it is not wrapped).
    std::string Identify() {
        GAutoPtr<GrObjectID> id;
        MakeObjectID(id);
        std::string text = std::to_string(id->GetKind());
        if (id->GetKind() == GrObjectID::kUnique)
            text += ":" + std::to_string(static_cast<const GrUniqueObjectID*>(id.Get())->GetNumber());
        return text;
    }
    std::vector<std::string> ids;
    GrLoggingWalkFailures failures;
    GOProcessingStrategyDefault strategy;
};

class GrDefaultLoggingWalkTest : public grtest::LayerTest {
protected:
    // A page with two paths of its own and a form of two paths placed
    // once, saved under `path` and opened from there.
    static GODocument* MakeDocument(const std::string& path) {
        {
            GODocument made(true);
            made.InsertNewPage(0, GRectBase<double>(0, 0, 200, 200));
            const GADoc doc = made.GetGADoc();
            const GADict page = made.GetPage(0)->GetDict();
            GADict formDict(doc, kGADirect);
            formDict.Put(GName("Type"), GAName(doc, GBuffer("XObject"), kGADirect));
            formDict.Put(GName("Subtype"), GAName(doc, GBuffer("Form"), kGADirect));
            GAArray bbox(doc, kGADirect);
            for (double v : {0.0, 0.0, 50.0, 50.0}) bbox.Append(GANumber(doc, v, kGADirect));
            formDict.Put(GName("BBox"), bbox);
            const GAStream form(doc, formDict, GBuffer("1 1 5 5 re f 10 10 5 5 re f"), GTable<GAFilter>(),
                                kGAIndirect);
            GADict xobjects(doc, kGADirect), resources(doc, kGADirect);
            xobjects.Put(GName("F0"), form);
            resources.Put(GName("XObject"), xobjects);
            page.Put(GName("Resources"), resources);
            page.Put(GName("Contents"),
                     GAStream(doc, GADict(doc, kGADirect),
                              GBuffer("0 0 10 10 re f 20 20 5 5 re f q 1 0 0 1 100 100 cm /F0 Do Q"),
                              GTable<GAFilter>(), kGAIndirect));
            doc.SetID(GBuffer("walk"), GBuffer("1"));
            GADoc saving = doc;
            saving.Save(GADocSaveParams(0, GPathName(path.c_str()), 0, 0));
        }
        return new GODocument(GPathName(path.c_str()));
    }
    // A document of MakeDocument, a current database and a prepared
    // visitor.
    struct Run {
        Run() : document(MakeDocument(scratch.File("walk.pdf"))), current(&database) { visitor.PrepareConfiguration(); }
        ovtest::ScratchDir scratch;
        std::unique_ptr<GODocument> document;
        GrReportDatabase database;
        GrReportDatabaseScope current;
        GrLoggingPathVisitor visitor;
    };
    // Runs `visitor` over every page of `document`, page by page.
    static void Walk(GODocument* document, GrLoggingPathVisitor& visitor) {
        GOContextScope documentScope(document);
        for (int32_t i = 0; i < document->GetPageCount(); ++i) {
            GSharedObject<GOPage> page = document->GetPage(i);
            GOContextScope pageScope(page.Get());
            page->Accept(visitor);
        }
    }
    // The objects of the one record of `configuration` in `slice`.
    static int32_t ObjectCount(GrRDBSlicePage* slice, GrRecordConfiguration* configuration) {
        if (!slice) return -1;
        GTable<GrRecord*> records;
        slice->FindRecords(configuration, records);
        if (records.Count() != 1) return -1;
        GTable<GrRecordObject*> objects;
        records[0]->GetObjects(objects);
        const int32_t count = objects.Count();
        for (int32_t i = 0; i < count; ++i) delete objects[i];
        return count;
    }
};

// Page-level paths are identified as content objects; paths drawn by a form
// are identified by the form that placed them, with a counter that tells
// its nested objects apart.
TEST_F(GrDefaultLoggingWalkTest, FormContentIsReportedThroughThePlacingForm) {
    Run run;
    GODocument* document = run.document.get();
    GrReportDatabase& database = run.database;
    GrLoggingPathVisitor& visitor = run.visitor;
    Walk(document, visitor);
    EXPECT_TRUE(visitor.failures.ids.empty()) << visitor.failures.ids[0];
    ASSERT_EQ(visitor.ids.size(), 4u);
    const std::string content = std::to_string(GrObjectID::kContentObject);
    const std::string unique = std::to_string(GrObjectID::kUnique) + ":";
    EXPECT_EQ(visitor.ids[0], content);
    EXPECT_EQ(visitor.ids[1], content);
    EXPECT_EQ(visitor.ids[2].rfind(unique, 0), 0u) << visitor.ids[2];
    EXPECT_EQ(visitor.ids[3].rfind(unique, 0), 0u) << visitor.ids[3];
    EXPECT_NE(visitor.ids[2], visitor.ids[3]);
    // The same current object asked again keeps its counter.
    GrRecordConfiguration* configuration = visitor.GetConfiguration();
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->GetContext()->GetStringID(), 7100);
    GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(document->GetGADoc());
    EXPECT_EQ(ObjectCount(slice->GetPageSlice(0), configuration), 4);
}

// Without a page the hit goes to the document slice, without a document to
// the database; level 1 records nothing and prepares nothing when the
// failure level is 1 too.
TEST_F(GrDefaultLoggingWalkTest, HitsLandAtTheCurrentPlace) {
    Run run;
    GODocument* document = run.document.get();
    GrReportDatabase& database = run.database;
    GrLoggingPathVisitor& visitor = run.visitor;
    GrRecordConfiguration* configuration = visitor.GetConfiguration();
    ASSERT_NE(configuration, nullptr);
    EXPECT_TRUE(visitor.LogInstance());
    GTable<GrRecord*> records;
    database.FindDatabaseRecords(configuration, records);
    EXPECT_EQ(records.Count(), 1);
    {
        GOContextScope documentScope(document);
        EXPECT_EQ(visitor.Identify(), std::to_string(GrObjectID::kDocument));
        EXPECT_TRUE(visitor.LogInstance());
    }
    records.RemoveAll();
    database.FindOrCreateDocSlice(document->GetGADoc())->FindRecords(configuration, records);
    EXPECT_EQ(records.Count(), 1);

    GrLoggingPathVisitor silent;
    silent.SetLevel(1);
    silent.PrepareConfiguration();
    EXPECT_EQ(silent.GetConfiguration(), nullptr);
    EXPECT_TRUE(silent.LogInstance());
    silent.SetFailureLevel(3);
    silent.PrepareConfiguration();
    silent.SetLevel(2);
    EXPECT_NE(silent.GetConfiguration(), nullptr) << "a failure level above 1 prepares the context";

    // A level that stays keeps the configuration; another makes a new one.
    EXPECT_EQ(visitor.SetLevel(3), 3);
    EXPECT_EQ(visitor.GetConfiguration(), configuration);
    visitor.SetLevel(2);
    EXPECT_NE(visitor.GetConfiguration(), configuration);
    // A null configuration records nothing and leaves no override behind.
    visitor.LogConfiguration(nullptr);
    EXPECT_NE(visitor.GetConfiguration(), nullptr);
}

// A commit empties the store: what the logging part kept from it is made
// again, never used.
TEST_F(GrDefaultLoggingWalkTest, CachesFollowTheStoreGeneration) {
    Run run;
    GrReportDatabase& database = run.database;
    GrLoggingPathVisitor& visitor = run.visitor;
    ASSERT_NE(visitor.GetConfiguration(), nullptr);
    database.Commit();
    EXPECT_EQ(visitor.GetConfiguration(), nullptr) << "the configuration of the emptied store was kept";
    EXPECT_FALSE(visitor.LogInstance());
    visitor.PrepareConfiguration();
    GrRecordConfiguration* again = visitor.GetConfiguration();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(database.GetConfigurationStore().Contains(again));
    {
        GrReportDatabase other;
        GrReportDatabaseScope inner(&other);
        EXPECT_EQ(visitor.GetConfiguration(), nullptr) << "another database's store was used";
    }
    EXPECT_EQ(visitor.GetConfiguration(), again);
}

// A visitor logs every path page by page over corpus files (each run ends
// with a commit); after save and reopen every page keeps its hits.
TEST_F(GrDefaultLoggingWalkTest, CorpusHitsSurviveCommitSaveAndReopen) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    ovtest::ScratchDir scratch;
    const std::string saved = scratch.File("corpus.rdb");
    // file index -> page -> hits
    std::map<std::string, std::map<int32_t, int32_t>> hits;
    int32_t walked = 0;
    {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GrLoggingPathVisitor visitor;
        visitor.PrepareConfiguration();
        for (size_t n = 0; n < files.size(); ++n) {
            std::unique_ptr<GODocument> document;
            GBuffer first, second;
            std::string key;
            try {
                document.reset(new GODocument(GPathName(files[n].c_str())));
                document->GetGADoc().GetID(first, second);
                // Documents without identifier share the default slice and
                // with it their page slices: walked on their own elsewhere.
                // Files that share a first identifier part share a slice.
                key.assign(reinterpret_cast<const char*>(first.Data()), static_cast<size_t>(first.Length()));
                if (first.Length() == 0 || hits.count(key) || document->GetGADoc().IsEncrypted()) continue;
                Walk(document.get(), visitor);
            } catch (const GException&) {
                continue;
            }
            GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(document->GetGADoc());
            hits[key];
            for (int32_t i = 0; i < document->GetPageCount(); ++i) {
                const int32_t count = ObjectCount(slice->GetPageSlice(i), visitor.GetConfiguration());
                if (count > 0) hits[key][i] = count;
            }
            if (hits[key].empty()) hits.erase(key);
            ++walked;
            // A run ends with a commit, while its document is open; the
            // next run prepares its configuration in the reloaded store.
            database.Commit();
            visitor.PrepareConfiguration();
        }
        database.SaveAs(GPathName(saved.c_str()));
    }
    ASSERT_GT(walked, 0);
    if (ovtest::HaveTool("qpdf")) {
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", saved}, check), 0) << check;
    }
    GrReportDatabase reopened{GPathName(saved.c_str())};
    std::map<std::string, std::map<int32_t, int32_t>> read;
    for (const auto& document : hits) {
        GrRDBSliceDoc* slice = reopened.FindDocSliceInChain(GBuffer(document.first.data(),
                                                                    static_cast<int32_t>(document.first.size())));
        ASSERT_NE(slice, nullptr);
        for (const auto& page : document.second) {
            GrRDBSlicePage* pageSlice = slice->GetPageSlice(page.first);
            ASSERT_NE(pageSlice, nullptr);
            int32_t total = 0;
            GTable<GrRecordConfiguration*> own;
            pageSlice->CollectConfigurations(own);
            for (int32_t c = 0; c < own.Count(); ++c)
                if (own[c]->GetContext()->GetStringID() == 7100) total += ObjectCount(pageSlice, own[c]);
            read[document.first][page.first] = total;
        }
    }
    for (const auto& document : hits)
        for (const auto& page : document.second)
            EXPECT_EQ(read[document.first][page.first], page.second) << "page " << page.first;
}

}  // namespace

#include <gtest/gtest.h>

#include <sys/stat.h>


#include <functional>
#include <memory>
#include <set>
#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFileLayer.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GFileInStream.h"
#include "GFileSystem.h"
#include "GName.h"
#include "GOAnnotation.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GPathName.h"
#include "GSpecialFolder.h"
#include "GrAnnotationID.h"
#include "GrAnyObjectID.h"
#include "GrRDBIterator.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"
#include "GrRecordCollection.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrReportItem.h"
#include "GrReportDatabase.h"
#include "GrReportLayerStart.h"
#include "GrReportTestSupport.h"
#include "GrValueNumber.h"
#include "GSharedObject.h"
#include "GrValueStringID.h"
#include "GOVMessageTables.h"
#include "GRectBase.h"
#include "GString.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GUTF8Encoding.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

class GrReportDatabasePersistTest : public grtest::LayerTest {
protected:
    static void Log(GrRecord* record, int32_t first, int32_t count) { LogHits(record, first, count); }
    // A configuration of `database` told apart by its message identifier.
    static GrRecordConfiguration* Configuration(GrReportDatabase& database, int32_t message) {
        GrRecordConfiguration* configuration = database.GetConfigurationStore().CreateConfiguration(3, false);
        configuration->GetContext()->SetStringID(message);
        return configuration;
    }
};

// qpdf's view of a saved database document: its catalog's "ReportDatabase"
// and its one page.
void GrPersistTestCheckWithQpdf(const std::string& path, int32_t expectedSlices) {
    if (!ovtest::HaveTool("qpdf")) return;
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, output), 0) << output;
    ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=qpdf", path}, output), 0);
    const ovtest::Json json = ovtest::ParseJson(output);
    const ovtest::Json& objects = json.At("qpdf").items.at(1);
    const auto resolve = [&](const ovtest::Json& value) -> const ovtest::Json& {
        return grtest::QpdfResolve(objects, value);
    };
    const ovtest::Json& catalog = resolve(objects.At("trailer").At("value").At("/Root"));
    const ovtest::Json& root = resolve(catalog.At("/ReportDatabase"));
    EXPECT_EQ(root.At("/Type").text, "/DocSlices");
    EXPECT_EQ(root.At("/Version").number, 1.0);
    EXPECT_EQ(static_cast<int32_t>(resolve(root.At("/DocSlices")).items.size()), expectedSlices);
    EXPECT_EQ(root.At("/ID").text.size(), 2u + 32u) << root.At("/ID").text;  // "b:" + 16 bytes in hex
    const ovtest::Json& kids = resolve(resolve(catalog.At("/Pages")).At("/Kids"));
    ASSERT_EQ(kids.items.size(), 1u);
    const ovtest::Json& box = resolve(resolve(kids.items[0]).At("/MediaBox"));
    ASSERT_EQ(box.items.size(), 4u);
    EXPECT_EQ(box.items[2].number, 100);
    EXPECT_EQ(box.items[3].number, 100);
}

// A new database committed without any record still gets a database
// document: the root with an empty "DocSlices" array and one blank page.
// A second commit of the unmodified database writes nothing.
TEST_F(GrReportDatabasePersistTest, EmptyDatabaseCommitsToAMinimalDocument) {
    GrReportDatabase database;
    EXPECT_EQ(database.GetID().Length(), 16);
    EXPECT_FALSE(database.GetDatabaseDocument().IsValid());
    const uint64_t generation = database.GetGeneration();
    database.Commit();
    ASSERT_TRUE(database.GetDatabaseDocument().IsValid());
    EXPECT_FALSE(database.IsModified());
    EXPECT_NE(database.GetGeneration(), generation);

    const uint64_t committed = database.GetGeneration();
    database.GetDatabaseDocument().SetModified(false);
    database.Commit();
    EXPECT_EQ(database.GetGeneration(), committed) << "an unmodified database was reloaded";
    EXPECT_FALSE(database.GetDatabaseDocument().IsModified()) << "an unmodified database wrote";

    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("empty.rdb");
    database.SaveAs(GPathName(path.c_str()));
    GrPersistTestCheckWithQpdf(path, 0);
    EXPECT_EQ(GrReportDatabase::ReadStoredID(GPathName(path.c_str())), database.GetID());
}

// Records at database, document and page level survive commit, save and
// reopen; the document-information records are added by the first commit
// only; files without identifier share the default slice.
TEST_F(GrReportDatabasePersistTest, RecordsSurviveCommitSaveAndReopen) {
    std::unique_ptr<GODocument> first(MakeDocument(3));
    std::unique_ptr<GODocument> second(MakeDocument(2));
    std::unique_ptr<GODocument> third(MakeDocument(1));
    first->GetGADoc().SetID(GBuffer("first"), GBuffer("1"));
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("results.rdb");
    std::string expected;
    GBuffer id;
    {
        GrReportDatabase database;
        id = database.GetID();
        GrReportDatabaseScope current(&database);
        GrRecordConfiguration* hit = Configuration(database, 7001);
        Log(database.AddRecord(hit), 1, 1);
        GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(first->GetGADoc());
        Log(slice->AddRecord(hit), 2, 2);
        Log(slice->GetOrCreatePageSlice(*first->GetPage(2))->AddRecord(hit), 20, 3);
        GrRDBSliceDoc* shared = database.FindOrCreateDocSlice(second->GetGADoc());
        EXPECT_EQ(database.FindOrCreateDocSlice(third->GetGADoc()), shared);
        Log(shared->GetOrCreatePageSlice(*second->GetPage(1))->AddRecord(hit), 30, 1);
        Log(shared->GetOrCreatePageSlice(*third->GetPage(0))->AddRecord(hit), 40, 1);
        database.Commit();
        EXPECT_FALSE(database.GetAddDocumentInfo());
        expected = Walk(database);
        // Both documents with slices got the two information records.
        for (const char* info : {"5201070@-1:0 |", "5201071@-1:0 |"}) {
            size_t count = 0;
            for (size_t at = expected.find(info); at != std::string::npos; at = expected.find(info, at + 1)) ++count;
            EXPECT_EQ(count, 2u) << info << " in " << expected;
        }
        EXPECT_NE(expected.find("7001@-1:1 |"), std::string::npos) << expected;
        EXPECT_NE(expected.find("7001@2:20 21 22 |"), std::string::npos) << expected;
        // The slices are attached again after the reload.
        EXPECT_TRUE(database.FindOrCreateDocSlice(first->GetGADoc())->GetDocument().IsValid());
        database.SaveAs(GPathName(path.c_str()));
        EXPECT_EQ(Pairs(Walk(database)), Pairs(expected));
        // A second commit adds no more information records.
        Log(database.AddRecord(database.GetConfigurationStore().GetConfigurations()[0]), 9, 1);
        database.Commit();
    }
    GrPersistTestCheckWithQpdf(path, 2);
    GrReportDatabase reopened{GPathName(path.c_str())};
    EXPECT_FALSE(reopened.IsModified());
    EXPECT_FALSE(reopened.GetAddDocumentInfo());
    EXPECT_EQ(reopened.GetID(), id);
    EXPECT_EQ(Pairs(Walk(reopened)), Pairs(expected));
    EXPECT_TRUE(Exists(GPathName(path.c_str()))) << "a database opened from a user's file deleted it";
}

// The line of the configuration with the message and the number of its
// hits, built as the report builds it from the walk.
std::string GrPersistTestLine(GrReportDatabase& database, int32_t message, int32_t& hits) {
    hits = 0;
    std::string line;
    GrRDBIterator iterator(&database);
    while (iterator.Next()) {
        GrRecordConfiguration* configuration = iterator.GetConfiguration();
        if (configuration->GetContext()->GetStringID() != message) continue;
        GTable<GrRecordObject*> objects;
        iterator.GetObjects(objects);
        GrReportItem item(*configuration, GRectBase<double>());
        for (int32_t i = 0; i < objects.Count(); ++i) item.AddEntry(*objects[i], iterator.GetPageIndex());
        hits += item.GetEntryCount();
        GString text;
        item.GetText(text);
        line = text.ToStdString(GUTF8Encoding::Instance());
    }
    return line;
}

// A message naming values its check gives for the whole run: the hits stay
// through commit, save and reopen, each counted, and the line shows the
// values.
TEST_F(GrReportDatabasePersistTest, ValuesOfTheRunKeepTheirHitsAndFillTheLine) {
    GOVMessageTables::Register();
    // "Changed document %InfoType% to %RequiredInfo%".
    const int32_t message = 4308100;
    const std::string type = GStringTable::GetString(4302017).ToStdString(GUTF8Encoding::Instance());
    const std::string required = GStringTable::GetString(4302014).ToStdString(GUTF8Encoding::Instance());
    ASSERT_FALSE(type.empty());
    ASSERT_FALSE(required.empty());
    std::unique_ptr<GODocument> document(MakeDocument(2));
    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("run-values.rdb");
    std::string line;
    {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GrRecordConfiguration* hit = Configuration(database, message);
        hit->SetPendingValue(GName("InfoType"), GAutoPtr<GrValue>(new GrValueStringID(4302014)));
        hit->SetPendingValue(GName("RequiredInfo"), GAutoPtr<GrValue>(new GrValueStringID(4302014)));
        GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(document->GetGADoc());
        Log(slice->GetOrCreatePageSlice(*document->GetPage(1))->AddRecord(hit), 5, 2);
        database.Commit();
        // A value given later replaces the saved one at the next commit.
        GrRecordConfiguration* reloaded = nullptr;
        GrRDBIterator iterator(&database);
        while (iterator.Next())
            if (iterator.GetConfiguration()->GetContext()->GetStringID() == message)
                reloaded = iterator.GetConfiguration();
        ASSERT_NE(reloaded, nullptr);
        reloaded->SetPendingValue(GName("InfoType"), GAutoPtr<GrValue>(new GrValueStringID(4302017)));
        slice = database.FindOrCreateDocSlice(document->GetGADoc());
        Log(slice->GetOrCreatePageSlice(*document->GetPage(1))->AddRecord(reloaded), 7, 1);
        database.Commit();
        int32_t hits = 0;
        line = GrPersistTestLine(database, message, hits);
        EXPECT_EQ(hits, 3);
        database.SaveAs(GPathName(path.c_str()));
    }
    EXPECT_NE(line.find(type + " to " + required), std::string::npos) << line;
    EXPECT_EQ(line.find('%'), std::string::npos) << line;
    GrReportDatabase reopened{GPathName(path.c_str())};
    int32_t hits = 0;
    EXPECT_EQ(GrPersistTestLine(reopened, message, hits), line);
    EXPECT_EQ(hits, 3);
}

// Annotations logged on pages keep one finding each through commit, save
// and reopen: three indirect ones and two direct ones of one box, one
// without a Rect and one on another page with that box too. Each is logged
// under both variables of its message, so the commit's dropping of
// incomplete objects meets them all.
TEST_F(GrReportDatabasePersistTest, AnnotationsKeepOneFindingEachThroughCommit) {
    const int32_t message = 5201096;
    GStringTable::GetOrCreateTable(GString("enUS"))->Set(message, GString("Annotation %Size%"), nullptr);
    std::unique_ptr<GODocument> document(MakeDocument(2));
    const GADoc doc = document->GetGADoc();
    const GRectBase<double> box(10, 10, 20, 20);
    const auto direct = [&doc, &box] {
        GADict dict(doc, kGADirect);
        dict.Put(GName("Subtype"), GAName(doc, GBuffer("Square"), kGADirect));
        GAArray rect(doc, kGADirect);
        for (double v : {box.left, box.bottom, box.right, box.top}) rect.Append(GANumber(doc, v, kGADirect));
        dict.Put(GName("Rect"), rect);
        return new GOAnnotation(dict);
    };
    GSharedObject<GOPage> page = document->GetPage(0);
    for (int i = 0; i < 3; ++i) page->AddAnnotation(new GOAnnotation(GBuffer("Square"), box, doc));
    page->AddAnnotation(direct());
    page->AddAnnotation(direct());
    GOAnnotation* noRect = new GOAnnotation(GBuffer("Popup"), box, doc);
    noRect->GetDict().Remove(GName("Rect"));
    page->AddAnnotation(noRect);
    document->GetPage(1)->AddAnnotation(new GOAnnotation(GBuffer("Square"), box, doc));

    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("annotations.rdb");
    {
        GrReportDatabase database;
        GrReportDatabaseScope current(&database);
        GrRecordConfigStore& store = database.GetConfigurationStore();
        GrRecordContext* context = store.NewContext();
        context->SetStringID(message);
        GrRecordConfiguration* hit = store.GetOrCreate(context, store.NewConstants(), 3, true);
        GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(doc);
        for (int32_t p = 0; p < 2; ++p) {
            GSharedObject<GOPage> each = document->GetPage(p);
            GrRecord* record = slice->GetOrCreatePageSlice(*each)->AddRecord(hit);
            const GTable<GOAnnotation*>& annotations = each->GetAnnotations();
            for (int32_t i = 0; i < annotations.Count(); ++i) {
                record->AddValue(GName("Size"), GAutoPtr<GrValue>(new GrValueNumber(i)),
                                 GAutoPtr<GrObjectID>(new GrAnnotationID(annotations[i])));
                record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(1)),
                                 GAutoPtr<GrObjectID>(new GrAnnotationID(annotations[i])));
            }
        }
        database.Commit();
        int32_t hits = 0;
        GrPersistTestLine(database, message, hits);
        EXPECT_EQ(hits, 7);
        database.SaveAs(GPathName(path.c_str()));
    }
    GrReportDatabase reopened{GPathName(path.c_str())};
    int32_t hits = 0;
    GrPersistTestLine(reopened, message, hits);
    EXPECT_EQ(hits, 7);
}

// Saving a document gives it a new second identifier part: its slice is
// found under the new identifier and under the unchanged first part.
TEST_F(GrReportDatabasePersistTest, SliceFollowsItsDocumentThroughASave) {
    std::unique_ptr<GODocument> document(MakeDocument(1));
    document->GetGADoc().SetID(GBuffer("keep"), GBuffer("old"));
    GrReportDatabase database;
    GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(document->GetGADoc());
    ovtest::ScratchDir scratch;
    GADoc saving = document->GetGADoc();
    saving.Save(GADocSaveParams(0, GPathName(scratch.File("saved.pdf").c_str()), 0, 0));
    GBuffer first, second;
    document->GetGADoc().GetID(first, second);
    ASSERT_EQ(first, GBuffer("keep"));
    GBuffer combined = first;
    combined.Append(second);
    EXPECT_EQ(database.FindDocSlice(combined), slice);
    EXPECT_EQ(database.FindDocSlice(first), slice);
    EXPECT_EQ(database.FindOrCreateDocSlice(document->GetGADoc()), slice);
    EXPECT_EQ(database.GetDocSliceCount(), 1);
}

// A temporary database deletes the file it came from: when it closes, and
// when it is saved elsewhere, never the file it was just saved to. A
// database of a user's file never deletes it.
TEST_F(GrReportDatabasePersistTest, TemporaryDatabasesDeleteOnlyTheFileTheyCameFrom) {
    ovtest::ScratchDir scratch;
    const GPathName origin(scratch.File("origin.rdb").c_str());
    const GPathName moved(scratch.File("moved.rdb").c_str());
    {
        GrReportDatabase database;
        database.Commit();
        database.SaveAs(origin);
    }
    {
        GrReportDatabase database(origin);
        database.SetTemporary(true);
        database.SaveAs(origin);
        EXPECT_TRUE(Exists(origin)) << "the file just saved was deleted";
        database.SaveAs(moved);
        EXPECT_FALSE(Exists(origin));
        EXPECT_TRUE(Exists(moved));
    }
    EXPECT_FALSE(Exists(moved)) << "closing a temporary database keeps its file";
    {
        GrReportDatabase database;
        database.Commit();
        database.SaveAs(origin);
    }
    { GrReportDatabase database(origin); }
    EXPECT_TRUE(Exists(origin));
}

// A database embedded in a report as a stream of "Version" 2 is extracted
// into a new private temporary file and reopens; any other form extracts
// nothing and makes no file.
TEST_F(GrReportDatabasePersistTest, ExtractsOnlyTheEmbeddedStreamOfVersionTwo) {
    ovtest::ScratchDir scratch;
    const OwnTemporaryFolder temporary;
    const GPathName saved(scratch.File("embedded.rdb").c_str());
    GBuffer id;
    {
        GrReportDatabase database;
        id = database.GetID();
        database.Commit();
        database.SaveAs(saved);
    }
    GBuffer bytes;
    {
        GFileInStream in(saved);
        GBuffer chunk;
        while (in.Read(chunk, 65536) > 0) bytes.Append(chunk);
    }
    ASSERT_GT(bytes.Length(), 0);

    struct ExtractCase {
        const char* name;
        // Puts what the report holds under "ReportDatabase"; null: no
        // "ZQRN:Palvenne" at all.
        std::function<void(const GADoc&, GADict&)> fill;
        bool extracts;
    };
    const auto stream = [&](const GADoc& doc, const GAObject& version) {
        GADict dict(doc, kGADirect);
        if (version.IsValid()) dict.Put(GName("Version"), version);
        GTable<GAFilter> filters;
        filters.Append(GAFlateFilter(1, 1, 1, 8));
        return GAStream(doc, dict, bytes, filters, 0);
    };
    const ExtractCase cases[] = {
        {"version 2",
         [&](const GADoc& d, GADict& h) { h.Put(GName("ReportDatabase"), stream(d, GANumber(d, 2, kGADirect))); },
         true},
        {"version 1",
         [&](const GADoc& d, GADict& h) { h.Put(GName("ReportDatabase"), stream(d, GANumber(d, 1, kGADirect))); },
         false},
        {"version a string",
         [&](const GADoc& d, GADict& h) {
             h.Put(GName("ReportDatabase"), stream(d, GAString(d, GBuffer("2"), kGADirect)));
         },
         false},
        {"no version", [&](const GADoc& d, GADict& h) { h.Put(GName("ReportDatabase"), stream(d, GAObject())); },
         false},
        {"the older dictionary form",
         [&](const GADoc& d, GADict& h) { h.Put(GName("ReportDatabase"), GADict(d, kGADirect)); }, false},
        {"no database key", [](const GADoc&, GADict&) {}, false},
        {"no holder dictionary", nullptr, false},
    };
    for (const ExtractCase& c : cases) {
        SCOPED_TRACE(c.name);
        GADoc report;
        report.Open();
        grtest::ReportTest::AddEmptyPageTree(report);
        if (c.fill) {
            GADict holder(report, kGAIndirect);
            c.fill(report, holder);
            GADict catalog;
            report.GetCatalog(catalog);
            catalog.Put(GName("ZQRN:Palvenne"), holder);
        }
        const std::string path = scratch.File("report.pdf");
        GADoc reopened = grtest::ReportTest::SaveAndReopen(report, path);
        reopened.Close();
        report.Close();

        const std::set<std::string> before = TemporaryFiles();
        GPathName extracted;
        EXPECT_EQ(GrReportDatabase::ExtractFromReport(GPathName(path.c_str()), GName("ReportDatabase"), extracted),
                  c.extracts);
        if (!c.extracts) {
            EXPECT_EQ(TemporaryFiles(), before) << "a file was made";
            continue;
        }
        const std::string name = grtest::U8(extracted.GetLeafName());
        EXPECT_EQ(name.rfind("TempRDB2_", 0), 0u) << name;
        struct stat info;
        ASSERT_EQ(stat(U8Path(extracted).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(extracted.IsWithin(GPathName(kSpecialFolderTemporary)));
        {
            GrReportDatabase database(extracted);
            database.SetTemporary(true);
            EXPECT_EQ(database.GetID(), id);
        }
        EXPECT_FALSE(Exists(extracted));
    }
}

// Layering: a database never becomes its own ancestor, the parent's
// reload re-links the databases over it, and a parent that goes leaves
// them on their own.
TEST_F(GrReportDatabasePersistTest, ParentReloadRelinksTheDatabasesOverIt) {
    std::unique_ptr<GODocument> document(MakeDocument(2));
    document->GetGADoc().SetID(GBuffer("doc"), GBuffer("1"));
    std::unique_ptr<GrReportDatabase> parent(new GrReportDatabase());
    parent->SetAddDocumentInfo(false);
    GrRecordConfiguration* inParent = Configuration(*parent, 7002);
    Log(parent->FindOrCreateDocSlice(document->GetGADoc())->GetOrCreatePageSlice(*document->GetPage(1))->AddRecord(
            inParent),
        5, 1);
    GrReportDatabase child;
    EXPECT_EQ(child.SetParentDatabase(parent.get()), 0);
    EXPECT_EQ(parent->SetParentDatabase(&child), -1);
    GrRecordConfiguration* derived = child.GetConfigurationStore().Import(inParent);
    Log(child.FindOrCreateDocSlice(document->GetGADoc())->GetOrCreatePageSlice(*document->GetPage(1))->AddRecord(
            derived),
        6, 1);
    EXPECT_EQ(Walk(child), "7002@1:5 6 |");

    // The parent's commit rebuilds everything the child was linked to.
    parent->Commit();
    EXPECT_EQ(Walk(child), "7002@1:5 6 |");
    GTable<GrRecordConfiguration*> related;
    derived->GetRelated(related);
    ASSERT_EQ(related.Count(), 1);
    EXPECT_TRUE(parent->GetConfigurationStore().Contains(related[0]));

    parent.reset();
    EXPECT_EQ(child.GetParentDatabase(), nullptr);
    EXPECT_EQ(Walk(child), "7002@1:6 |");
}

// The report layer's start is counted: only the last stop stops the model.
TEST_F(GrReportDatabasePersistTest, LayerStartIsCounted) {
    EXPECT_TRUE(GrReportLayerStart());
    EXPECT_TRUE(GrReportLayerStop());
    GODocument still(true);
    still.InsertNewPage(0, GRectBase<double>(0, 0, 10, 10));
    EXPECT_EQ(still.GetPageCount(), 1);
}

}  // namespace

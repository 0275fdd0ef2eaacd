#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GPair.h"
#include "GPathName.h"
#include "GrRDBHolder.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordContext.h"
#include "GrReportDatabase.h"
#include "GrReportTestSupport.h"
#include "OvJson.h"
#include "OvTestSupport.h"

namespace {

class GrRDBHolderTest : public grtest::LayerTest {
protected:
    // Logs `count` hits from `first` on the page of the document's slice
    // in `database`, and hit 0 on the document, under a configuration told
    // apart by `message`.
    static void LogOnPage(GrReportDatabase& database, GODocument& document, int32_t page, int32_t message,
                          int32_t first, int32_t count) {
        GrReportDatabaseScope current(&database);
        GrRecordConfiguration* configuration = database.GetConfigurationStore().CreateConfiguration(3, false);
        configuration->GetContext()->SetStringID(message);
        GrRDBSliceDoc* slice = database.FindOrCreateDocSlice(document.GetGADoc());
        LogHits(slice->AddRecord(configuration), 0, 1);
        LogHits(slice->GetOrCreatePageSlice(*document.GetPage(page))->AddRecord(configuration), first, count);
    }
    // A committed database with one record saved under `path`; its
    // identifier.
    static GBuffer SaveNewDatabase(const std::string& path, int32_t message) {
        GrReportDatabase database;
        database.SetAddDocumentInfo(false);
        GrRecordConfiguration* configuration = database.GetConfigurationStore().CreateConfiguration(3, false);
        configuration->GetContext()->SetStringID(message);
        LogHits(database.AddRecord(configuration), 1, 1);
        database.Commit();
        database.SaveAs(GPathName(path.c_str()));
        return database.GetID();
    }
    static GPathName Path(const std::string& path) { return GPathName(path.c_str()); }
    // Embeds the holder's databases into a new report saved under `path`,
    // in its "ZQRN:Palvenne" dictionary; which of the two outputs were
    // filled.
    static std::pair<bool, bool> SaveReport(GrRDBHolder& holder, const std::string& path) {
        GADoc target;
        target.Open();
        grtest::ReportTest::AddEmptyPageTree(target);
        GPair<GAStream, GAStream> streams;
        holder.EmbedAll(target, streams);
        GADict palvenne(target, kGAIndirect);
        if (streams.first.IsValid()) palvenne.Put(GName("ReportDatabase"), streams.first);
        if (streams.second.IsValid()) palvenne.Put(GName("SignOffDatabase"), streams.second);
        GADict catalog;
        target.GetCatalog(catalog);
        catalog.Put(GName("ZQRN:Palvenne"), palvenne);
        target.Save(GADocSaveParams(0, Path(path), 0, 0));
        target.Close();
        return {streams.first.IsValid(), streams.second.IsValid()};
    }
    static void Copy(const std::string& from, const std::string& to) {
        std::ifstream in(from, std::ios::binary);
        std::ofstream out(to, std::ios::binary);
        out << in.rdbuf();
    }
};

// An empty holder answers no database; asking for the current one with the
// flag makes only a secondary database, which stands alone until a main
// database exists.
TEST_F(GrRDBHolderTest, CurrentDatabaseOfAnEmptyHolderIsASecondaryOneWithoutParent) {
    GrRDBHolder holder;
    EXPECT_EQ(holder.GetCurrent(false), nullptr);
    EXPECT_EQ(holder.GetMain(false), nullptr);
    GrReportDatabase* current = holder.GetCurrent(true);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(holder.GetMain(false), nullptr);
    EXPECT_EQ(current->GetParentDatabase(), nullptr);
    EXPECT_EQ(holder.GetCurrent(true), current);

    GrReportDatabase* main = holder.GetMain(true);
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main, current);
    EXPECT_EQ(holder.GetMain(true), main);
    EXPECT_EQ(current->GetParentDatabase(), main);
    EXPECT_EQ(holder.GetCurrent(false), current);
}

// A main database alone is the current one: new results go there.
TEST_F(GrRDBHolderTest, MainDatabaseIsCurrentWithoutASecondaryOne) {
    GrRDBHolder holder;
    GrReportDatabase* main = holder.GetMain(true);
    EXPECT_EQ(holder.GetCurrent(false), main);
}

// The document gets a slice in both databases, and the secondary's slice
// lies over the main one's.
TEST_F(GrRDBHolderTest, DocumentIsAttachedToBothDatabases) {
    std::unique_ptr<GODocument> document(MakeDocument(2));
    document->GetGADoc().SetID(GBuffer("holder"), GBuffer("1"));
    GrRDBHolder holder;
    GrReportDatabase* main = holder.GetMain(true);
    GrReportDatabase* secondary = holder.GetCurrent(true);
    EXPECT_EQ(main->GetDocSliceCount(), 0);
    holder.SetDocument(document->GetGADoc());
    ASSERT_EQ(main->GetDocSliceCount(), 1);
    ASSERT_EQ(secondary->GetDocSliceCount(), 1);
    EXPECT_TRUE(main->GetDocSlice(0)->GetDocument().IsValid());
    EXPECT_EQ(secondary->GetDocSlice(0)->GetParentSlice(), main->GetDocSlice(0));
    // Attaching again finds the same slices.
    holder.Reattach();
    EXPECT_EQ(main->GetDocSliceCount(), 1);
    EXPECT_EQ(secondary->GetDocSliceCount(), 1);
    EXPECT_EQ(secondary->GetParentDatabase(), main);
}

// Loading the main database from a file whose stored identifier is the
// loaded one's reads nothing; another database is read and the secondary
// database is layered over it. Files the user names are never deleted.
TEST_F(GrRDBHolderTest, MainDatabaseWithTheSameStoredIdentifierIsReadOnce) {
    ovtest::ScratchDir scratch;
    const std::string first = scratch.File("first.rdb");
    const std::string copy = scratch.File("copy.rdb");
    const std::string other = scratch.File("other.rdb");
    const GBuffer firstID = SaveNewDatabase(first, 7101);
    Copy(first, copy);
    const GBuffer otherID = SaveNewDatabase(other, 7102);
    {
        GrRDBHolder holder;
        GrReportDatabase* secondary = holder.GetCurrent(true);
        ASSERT_TRUE(holder.LoadMain(Path(first)));
        GrReportDatabase* loaded = holder.GetMain(false);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetID(), firstID);
        EXPECT_EQ(secondary->GetParentDatabase(), loaded);
        EXPECT_FALSE(loaded->IsTemporary());

        EXPECT_FALSE(holder.LoadMain(Path(first)));
        EXPECT_FALSE(holder.LoadMain(Path(copy)));
        EXPECT_EQ(holder.GetMain(false), loaded);
        EXPECT_EQ(Walk(*loaded), "7101@-1:1 |");

        ASSERT_TRUE(holder.LoadMain(Path(other)));
        ASSERT_NE(holder.GetMain(false), nullptr);
        EXPECT_EQ(holder.GetMain(false)->GetID(), otherID);
        EXPECT_EQ(secondary->GetParentDatabase(), holder.GetMain(false));
        EXPECT_EQ(Walk(*holder.GetMain(false)), "7102@-1:1 |");
    }
    for (const std::string& path : {first, copy, other}) EXPECT_TRUE(Exists(Path(path))) << path;
}

// A main database that cannot be read leaves the holder without one, and
// the secondary database standing alone: no pointer to the deleted main
// database remains. A file whose stored identifier cannot be read changes
// nothing.
TEST_F(GrRDBHolderTest, FailedMainLoadLeavesNoMainDatabase) {
    ovtest::ScratchDir scratch;
    const std::string good = scratch.File("good.rdb");
    SaveNewDatabase(good, 7103);
    // A database document whose identifier reads but whose slice list holds
    // a number where a slice belongs.
    const std::string broken = scratch.File("broken.rdb");
    {
        GADoc doc;
        doc.Open();
        grtest::ReportTest::AddEmptyPageTree(doc);
        GADict root(doc, kGAIndirect);
        root.Put(GName("ID"), GAString(doc, GBuffer("0123456789abcdef"), kGADirect));
        GAArray slices(doc, kGADirect);
        slices.Append(GANumber(doc, 5, kGADirect));
        root.Put(GName("DocSlices"), slices);
        GADict catalog;
        doc.GetCatalog(catalog);
        catalog.Put(GName("ReportDatabase"), root);
        doc.Save(GADocSaveParams(0, Path(broken), 0, 0));
        doc.Close();
    }
    EXPECT_EQ(GrReportDatabase::ReadStoredID(Path(broken)), GBuffer("0123456789abcdef"));
    const std::string garbage = scratch.File("garbage.rdb");
    std::ofstream(garbage) << "not a PDF file at all";

    GrRDBHolder holder;
    GrReportDatabase* secondary = holder.GetCurrent(true);
    ASSERT_TRUE(holder.LoadMain(Path(good)));
    ASSERT_EQ(secondary->GetParentDatabase(), holder.GetMain(false));
    EXPECT_THROW(holder.LoadMain(Path(broken)), GException);
    EXPECT_EQ(holder.GetMain(false), nullptr);
    EXPECT_EQ(secondary->GetParentDatabase(), nullptr);
    EXPECT_EQ(holder.GetCurrent(false), secondary);
    // The holder goes on working.
    ASSERT_TRUE(holder.LoadMain(Path(good)));
    GrReportDatabase* main = holder.GetMain(false);
    EXPECT_EQ(secondary->GetParentDatabase(), main);
    for (const std::string& unreadable : {garbage, scratch.File("missing.rdb")}) {
        SCOPED_TRACE(unreadable);
        EXPECT_THROW(holder.LoadMain(Path(unreadable)), GException);
        EXPECT_EQ(holder.GetMain(false), main);
        EXPECT_EQ(secondary->GetParentDatabase(), main);
    }
    for (const std::string& path : {good, broken, garbage}) EXPECT_TRUE(Exists(Path(path))) << path;
}

// LoadSecondary: a path that names a file loads when no secondary database
// is there and is refused when one is; an empty path or a missing file
// unloads it.
TEST_F(GrRDBHolderTest, SecondaryDatabaseLoadsAndUnloads) {
    ovtest::ScratchDir scratch;
    const std::string file = scratch.File("secondary.rdb");
    const GBuffer id = SaveNewDatabase(file, 7104);
    const std::string missing = scratch.File("missing.rdb");
    struct SecondaryStep {
        const char* name;
        std::string path;
        bool result;
        bool loadedAfter;
    };
    const SecondaryStep steps[] = {
        {"missing file, none loaded", missing, false, false},
        {"empty path, none loaded", "", false, false},
        {"file, none loaded", file, true, true},
        {"file, one loaded", file, false, true},
        {"missing file, one loaded", missing, true, false},
        {"file again", file, true, true},
        {"empty path, one loaded", "", true, false},
    };
    GrRDBHolder holder;
    GrReportDatabase* main = holder.GetMain(true);
    for (const SecondaryStep& step : steps) {
        SCOPED_TRACE(step.name);
        GrReportDatabase* before = holder.GetCurrent(false);
        EXPECT_EQ(holder.LoadSecondary(Path(step.path)), step.result);
        GrReportDatabase* after = holder.GetCurrent(false);
        if (!step.loadedAfter) {
            EXPECT_EQ(after, main);
            continue;
        }
        ASSERT_NE(after, main);
        EXPECT_EQ(after->GetID(), id);
        EXPECT_EQ(after->GetParentDatabase(), main);
        EXPECT_FALSE(after->IsTemporary());
        if (!step.result) {
            EXPECT_EQ(after, before) << "the loaded database was replaced";
        }
    }
    EXPECT_TRUE(Exists(Path(file)));
}

// Saving: false without the database; the saved file keeps what was
// committed and is the user's (kept after the holder goes); the secondary
// database is layered over the main one again afterwards, also when the
// save fails.
TEST_F(GrRDBHolderTest, SavesEitherDatabaseAndRelinks) {
    ovtest::ScratchDir scratch;
    std::unique_ptr<GODocument> document(MakeDocument(2));
    document->GetGADoc().SetID(GBuffer("saved"), GBuffer("1"));
    const std::string mainPath = scratch.File("main.rdb");
    const std::string secondaryPath = scratch.File("secondary.rdb");
    std::string mainWalk, secondaryWalk;
    {
        GrRDBHolder holder;
        EXPECT_FALSE(holder.SaveMain(Path(mainPath)));
        EXPECT_FALSE(holder.SaveSecondary(Path(secondaryPath)));
        EXPECT_FALSE(Exists(Path(mainPath)));
        holder.SetDocument(document->GetGADoc());
        GrReportDatabase* main = holder.GetMain(true);
        GrReportDatabase* secondary = holder.GetCurrent(true);
        main->SetAddDocumentInfo(false);
        secondary->SetAddDocumentInfo(false);
        LogOnPage(*main, *document, 0, 7105, 1, 2);
        LogOnPage(*secondary, *document, 1, 7106, 5, 1);
        main->Commit();
        secondary->Commit();
        mainWalk = Walk(*main);
        secondaryWalk = Walk(*secondary);
        EXPECT_EQ(mainWalk, "7105@-1:0 |7105@0:1 2 |");
        ASSERT_TRUE(holder.SaveMain(Path(mainPath)));
        EXPECT_EQ(secondary->GetParentDatabase(), main);
        ASSERT_TRUE(holder.SaveSecondary(Path(secondaryPath)));
        EXPECT_EQ(secondary->GetParentDatabase(), main);
        EXPECT_EQ(Pairs(Walk(*secondary)), Pairs(secondaryWalk));

        // A target that is a folder: the failure reaches the caller and the
        // databases are layered again.
        const std::string folder = scratch.File("folder.rdb");
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        EXPECT_THROW(holder.SaveMain(Path(folder)), GException);
        EXPECT_EQ(secondary->GetParentDatabase(), main);
        EXPECT_EQ(holder.GetMain(false), main);
    }
    ASSERT_TRUE(Exists(Path(mainPath)));
    ASSERT_TRUE(Exists(Path(secondaryPath)));
    grtest::ExpectQpdfClean(mainPath);
    grtest::ExpectQpdfClean(secondaryPath);
    GrRDBHolder reloaded;
    ASSERT_TRUE(reloaded.LoadMain(Path(mainPath)));
    ASSERT_TRUE(reloaded.LoadSecondary(Path(secondaryPath)));
    EXPECT_EQ(Pairs(Walk(*reloaded.GetMain(false))), Pairs(mainWalk));
    EXPECT_EQ(Pairs(Walk(*reloaded.GetCurrent(false))), Pairs(secondaryWalk));
}

// A database extracted from a report is in a file the engine made: it goes
// when the database that read it goes, or when that database is saved
// where the user keeps it. A user's file of the same content stays.
TEST_F(GrRDBHolderTest, OnlyFilesTheEngineMadeGoWithTheDatabase) {
    ovtest::ScratchDir scratch;
    const std::string user = scratch.File("user.rdb");
    SaveNewDatabase(user, 7107);
    // A report that embeds the database.
    const std::string report = scratch.File("report.pdf");
    {
        GrRDBHolder holder;
        ASSERT_TRUE(holder.LoadMain(Path(user)));
        EXPECT_EQ(SaveReport(holder, report), std::make_pair(true, false));
    }
    EXPECT_TRUE(Exists(Path(user))) << "embedding deleted the user's file";

    struct ExtractedCase {
        const char* name;
        bool asMain;
        bool saveElsewhere;
    };
    const ExtractedCase cases[] = {
        {"main, closed", true, false},
        {"secondary, closed", false, false},
        {"main, saved by the user", true, true},
        {"secondary, saved by the user", false, true},
    };
    for (const ExtractedCase& c : cases) {
        SCOPED_TRACE(c.name);
        GPathName extracted;
        ASSERT_TRUE(GrReportDatabase::ExtractFromReport(Path(report), GName("ReportDatabase"), extracted));
        EXPECT_TRUE(GrReportDatabase::IsMadeTemporaryFile(extracted));
        const std::string kept = scratch.File(std::string("kept-") + (c.asMain ? "main" : "secondary") + ".rdb");
        {
            GrRDBHolder holder;
            ASSERT_TRUE(c.asMain ? holder.LoadMain(extracted) : holder.LoadSecondary(extracted));
            GrReportDatabase* database = holder.GetCurrent(false);
            ASSERT_NE(database, nullptr);
            EXPECT_TRUE(database->IsTemporary());
            EXPECT_EQ(Walk(*database), "7107@-1:1 |");
            if (c.saveElsewhere) {
                ASSERT_TRUE(c.asMain ? holder.SaveMain(Path(kept)) : holder.SaveSecondary(Path(kept)));
                EXPECT_FALSE(database->IsTemporary());
                EXPECT_FALSE(Exists(extracted));
            }
            EXPECT_EQ(Exists(extracted), !c.saveElsewhere);
        }
        EXPECT_FALSE(Exists(extracted));
        EXPECT_FALSE(GrReportDatabase::IsMadeTemporaryFile(extracted));
        if (c.saveElsewhere) {
            EXPECT_TRUE(Exists(Path(kept)));
        }
    }
    EXPECT_FALSE(GrReportDatabase::IsMadeTemporaryFile(Path(user)));
    EXPECT_TRUE(Exists(Path(user)));
}

// qpdf's JSON of the stream under `key` of the report's "ZQRN:Palvenne"
// dictionary; the object's "obj:N 0 R" key in `objectKey`.
ovtest::Json GrHolderTestEmbeddedStream(const ovtest::Json& objects, const std::string& key, std::string& objectKey) {
    const ovtest::Json& catalog = grtest::QpdfResolve(objects, objects.At("trailer").At("value").At("/Root"));
    const ovtest::Json& palvenne = grtest::QpdfResolve(objects, catalog.At("/ZQRN:Palvenne"));
    const ovtest::Json& reference = palvenne.At("/" + key);
    objectKey = reference.text;
    return objects.At("obj:" + reference.text).At("stream");
}

// Both databases embedded into a report and saved: qpdf finds the file
// sound; both streams are Flate-compressed with "Version" 2; the data that
// qpdf decodes and the engine's extraction both reopen as the databases
// with their records. The holder's temporary files are gone with it.
TEST_F(GrRDBHolderTest, EmbeddedDatabasesExtractWithTheirRecords) {
    ovtest::ScratchDir scratch;
    const OwnTemporaryFolder temporary;
    std::unique_ptr<GODocument> document(MakeDocument(3));
    document->GetGADoc().SetID(GBuffer("embedded"), GBuffer("1"));
    const std::string report = scratch.File("report.pdf");
    const std::set<std::string> before = TemporaryFiles();
    GBuffer mainID, secondaryID;
    std::string mainWalk, secondaryWalk;
    {
        GrRDBHolder holder;
        holder.SetDocument(document->GetGADoc());
        GrReportDatabase* main = holder.GetMain(true);
        GrReportDatabase* secondary = holder.GetCurrent(true);
        LogOnPage(*main, *document, 2, 7108, 1, 3);
        LogOnPage(*secondary, *document, 0, 7109, 8, 2);
        main->Commit();
        secondary->Commit();
        mainID = main->GetID();
        secondaryID = secondary->GetID();
        mainWalk = Walk(*main);
        // The secondary's walk standing alone: the stored form holds its own
        // records only.
        secondary->SetParentDatabase(nullptr);
        secondaryWalk = Walk(*secondary);
        holder.Attach();

        EXPECT_EQ(SaveReport(holder, report), std::make_pair(true, true));
        EXPECT_EQ(secondary->GetParentDatabase(), main);
        EXPECT_TRUE(main->IsTemporary());
        EXPECT_TRUE(secondary->IsTemporary());
        EXPECT_EQ(TemporaryFiles().size(), before.size() + 2);
    }
    EXPECT_EQ(TemporaryFiles(), before) << "a temporary file of the embedding stayed";
    EXPECT_NE(mainWalk.find("7108@2:1 2 3 |"), std::string::npos) << mainWalk;
    EXPECT_NE(secondaryWalk.find("7109@0:8 9 |"), std::string::npos) << secondaryWalk;

    struct EmbeddedCase {
        const char* key;
        GBuffer id;
        std::string walk;
    };
    const EmbeddedCase cases[] = {{"ReportDatabase", mainID, mainWalk}, {"SignOffDatabase", secondaryID, secondaryWalk}};
    if (ovtest::HaveTool("qpdf")) {
        grtest::ExpectQpdfClean(report);
        std::string output;
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--json=2", "--json-key=qpdf", report}, output), 0);
        const ovtest::Json json = ovtest::ParseJson(output);
        const ovtest::Json& objects = json.At("qpdf").items.at(1);
        for (const EmbeddedCase& c : cases) {
            SCOPED_TRACE(c.key);
            std::string objectKey;
            const ovtest::Json stream = GrHolderTestEmbeddedStream(objects, c.key, objectKey);
            EXPECT_EQ(stream.At("dict").At("/Version").number, 2);
            EXPECT_EQ(stream.At("dict").At("/Filter").text, "/FlateDecode");
            // qpdf's own decoding of the data is a database document.
            const std::string decoded = scratch.File(std::string(c.key) + ".qpdf.rdb");
            const std::string number = objectKey.substr(0, objectKey.find(' '));
            ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + number, "--filtered-stream-data", report},
                                             output),
                      0);
            ASSERT_EQ(output.compare(0, 5, "%PDF-"), 0);
            std::ofstream(decoded, std::ios::binary) << output;
            GrReportDatabase reopened(Path(decoded));
            EXPECT_EQ(reopened.GetID(), c.id);
            EXPECT_EQ(Pairs(Walk(reopened)), Pairs(c.walk));
        }
    }
    for (const EmbeddedCase& c : cases) {
        SCOPED_TRACE(c.key);
        GPathName extracted;
        ASSERT_TRUE(GrReportDatabase::ExtractFromReport(Path(report), GName(c.key), extracted));
        GrRDBHolder holder;
        ASSERT_TRUE(holder.LoadMain(extracted));
        EXPECT_EQ(holder.GetMain(false)->GetID(), c.id);
        EXPECT_EQ(Pairs(Walk(*holder.GetMain(false))), Pairs(c.walk));
    }
    EXPECT_EQ(TemporaryFiles(), before);
}

// A holder with only a main database fills only the first output.
TEST_F(GrRDBHolderTest, EmbeddingOnlyAMainDatabaseFillsOnlyTheFirstOutput) {
    GrRDBHolder holder;
    holder.GetMain(true)->Commit();
    GADoc target;
    target.Open();
    GPair<GAStream, GAStream> streams;
    holder.EmbedAll(target, streams);
    EXPECT_TRUE(streams.first.IsValid());
    EXPECT_FALSE(streams.second.IsValid());
    GADict dict;
    streams.first.GetDict(dict);
    GAObject version;
    dict.Get(version, GName("Version"));
    ASSERT_EQ(version.GetType(), kGANumber);
    GBuffer data;
    streams.first.GetData(data);
    ASSERT_GT(data.Length(), 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.Data()), 5), "%PDF-");
    target.Close();

    GrRDBHolder empty;
    GADoc other;
    other.Open();
    GPair<GAStream, GAStream> none;
    empty.EmbedAll(other, none);
    EXPECT_FALSE(none.first.IsValid());
    EXPECT_FALSE(none.second.IsValid());
    other.Close();
}

}  // namespace

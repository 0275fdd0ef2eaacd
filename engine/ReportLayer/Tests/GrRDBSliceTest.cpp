/*
 * Exercises document and page slices of a report database through their whole life: kept in
 * memory, written out and read back, linked to the slices of a parent database, completed,
 * rejected when damaged, and walked by an iterator. Records are logged with objects whose value
 * equals their index, and the helpers turn what a slice returns into short texts. A test takes
 * such a text before a step and compares it afterwards, so the comparison does not depend on which
 * record or configuration objects carry the data. The iterator tests build on the same fixture and
 * add a walk that puts the configuration and page of each pair into the text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <vector>
#include <algorithm>
#include <string>

#include "GAArray.h"
#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GAString.h"
#include "GBuffer.h"
#include "GException.h"
#include "GName.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GOPageSignature.h"
#include "GPathName.h"
#include "GrHostInformation.h"
#include "GflFlavorData.h"
#include "GrAnyObjectID.h"
#include "GrRDBIterator.h"
#include "GrRDBPageSliceCache.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GrRecord.h"
#include "GrRecordCollection.h"
#include "GrRecordConfigStore.h"
#include "GrRecordConfiguration.h"
#include "GrRecordConstants.h"
#include "GrRecordContext.h"
#include "GrRecordObject.h"
#include "GrWarningLevel.h"
#include "GrReportDatabase.h"
#include "GrReportStrings.h"
#include "GrReportTestSupport.h"
#include "GrValueBuffer.h"
#include "GrValueFileInfo.h"
#include "GrValueNumber.h"
#include "GrValueString.h"
#include "OvTestSupport.h"

namespace {

// A live document of `pages` empty pages and a database with one
// configuration; records log "Instances" for plain object indices.
class GrRDBSliceTest : public grtest::LayerTest {
protected:
    void SetUp() override {
        grtest::LayerTest::SetUp();
        fDatabase = new GrReportDatabase();
        fConfiguration = fDatabase->GetConfigurationStore().CreateConfiguration(4, false);
    }
    void TearDown() override {
        delete fDatabase;
        // Flavor data and host name are set through static calls and would outlast the test that
        // sets them, so they are cleared after each one.
        GflFlavorData::SetFlavorData(nullptr);
        GrHostInformation::SetHostApp(GString(), GString());
        grtest::LayerTest::TearDown();
    }
    // Logs count objects starting at index first, each with its own index as value: 5 and 2 read
    // back as "5=5 6=6 ".
    static void Log(GrRecord* record, int32_t first, int32_t count) { LogHits(record, first, count); }
    // "index=value " per object, by index.
    static std::string Describe(const GTable<GrRecordObject*>& objects) {
        // Sorting by index makes the text independent of the order in which the objects arrive. If
        // two objects have the same index, the later one replaces the earlier.
        std::map<int32_t, std::string> sorted;
        for (int32_t i = 0; i < objects.Count(); ++i) {
            std::string& text = sorted[objects[i]->GetID().Hash()];
            text = std::to_string(objects[i]->GetID().Hash());
            // An object without a numeric value is still listed, with its index alone.
            const GrValue* value = objects[i]->GetValue(GName("Instances"));
            if (value && value->GetKind() == GrValue::kNumber)
                text += "=" + std::to_string(static_cast<int>(static_cast<const GrValueNumber*>(value)->GetValue()));
        }
        std::string text;
        for (const auto& entry : sorted) text += entry.second + " ";
        return text;
    }
    static std::string DescribeRecords(const GTable<GrRecord*>& records) {
        std::string text;
        for (int32_t r = 0; r < records.Count(); ++r) {
            GTable<GrRecordObject*> objects;
            records[r]->GetObjects(objects);
            // Each record gets its own brackets, so one record with two objects reads differently
            // from two records with one object each.
            text += "[" + Describe(objects) + "]";
            // The objects GetObjects puts into the table are the caller's to delete, which must
            // wait until the text has been built from them.
            for (int32_t i = 0; i < objects.Count(); ++i) delete objects[i];
        }
        return text;
    }
    // The records of every configuration of `slice` (a page or document
    // slice), each configuration asked once.
    template <class Slice>
    static std::string RecordsOf(Slice* slice) {
        // A null slice turns into text of its own, so a comparison fails with a readable message
        // instead of a null access.
        if (!slice) return "no slice";
        GTable<GrRecordConfiguration*> configurations, once;
        slice->CollectConfigurations(configurations);
        // FindRecords appends to the table it is given. A configuration collected twice would
        // therefore list its records twice.
        for (int32_t i = 0; i < configurations.Count(); ++i) once.AddUnique(configurations[i]);
        GTable<GrRecord*> records;
        for (int32_t i = 0; i < once.Count(); ++i) slice->FindRecords(once[i], records);
        return DescribeRecords(records);
    }

    GrReportDatabase* fDatabase = nullptr;
    GrRecordConfiguration* fConfiguration = nullptr;
};

// More than 200 slices in memory: asking for another writes every slice
// only the cache holds into the page-slice array and releases it; asking
// for one of them again reads it back with the same records.
TEST_F(GrRDBSliceTest, EvictionWritesUnheldSlicesAndReloadsThem) {
    const int32_t kPages = GrRDBPageSliceCache::kMaxInMemory + 2;
    std::unique_ptr<GODocument> document(MakeDocument(kPages));
    GrRDBSliceDoc slice(document->GetGADoc(), fDatabase);
    std::map<int32_t, std::string> expected;
    GSharedObject<GrRDBSlicePage> held;
    // One slice more than the limit is still kept. With a limit of 200 the loop makes slices 0 to
    // 200, and the request for page 201 is the one that starts the eviction.
    for (int32_t i = 0; i <= GrRDBPageSliceCache::kMaxInMemory; ++i) {
        GrRDBSlicePage* page = slice.GetOrCreatePageSlice(*document->GetPage(i));
        // Steps of ten keep the objects of different pages apart. Page 5 gets three of them: 50,
        // 51 and 52.
        Log(page->AddRecord(fConfiguration), i * 10, 1 + i % 3);
        expected[i] = RecordsOf(page);
        if (i == 7) held = page;
    }
    GrRDBPageSliceCache& cache = slice.GetPageCache();
    EXPECT_EQ(cache.GetInMemoryCount(), GrRDBPageSliceCache::kMaxInMemory + 1);

    GrRDBSlicePage* last = slice.GetOrCreatePageSlice(*document->GetPage(kPages - 1));
    // The new slice and the one the caller holds stay; the entries stay too.
    EXPECT_EQ(cache.GetInMemoryCount(), 2);
    EXPECT_EQ(cache.GetEntryCount(), kPages);
    EXPECT_EQ(cache.Get(7), held.Get());
    ASSERT_NE(cache.GetEntry(5), nullptr);
    // An evicted entry has no slice in memory but knows its place in the array, which is what the
    // reload goes by.
    EXPECT_EQ(cache.GetEntry(5)->slice.Get(), nullptr);
    EXPECT_GE(cache.GetEntry(5)->arrayIndex, 0);
    EXPECT_NE(last, nullptr);

    // Takes the first page, one from the middle and the last two of those the loop made.
    // GetPageSlice works from the index alone, without the live page.
    for (int32_t i : {0, 5, 199, 200}) {
        SCOPED_TRACE(i);
        GrRDBSlicePage* reloaded = slice.GetPageSlice(i);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->GetPageIndex(), i);
        EXPECT_EQ(RecordsOf(reloaded), expected[i]);
        EXPECT_NE(reloaded->GetSignature(), nullptr);
    }
    // Reading back is no change of the database.
    fDatabase->SetModified(false);
    // Page 100 was evicted and has not been asked for since, so this call really reads from the
    // array. The modified flag is cleared just before, because the earlier steps changed the
    // database.
    EXPECT_NE(slice.GetPageSlice(100), nullptr);
    EXPECT_FALSE(fDatabase->IsModified());
    // A reloaded slice is attached again when its live page is asked for.
    GrRDBSlicePage* attached = slice.GetOrCreatePageSlice(*document->GetPage(100));
    EXPECT_EQ(attached->GetDocument(), document.get());
    EXPECT_EQ(RecordsOf(attached), expected[100]);
}

// 201 known pages are written into a saved database document and read back
// from it with the same records; the read cache no longer follows the live
// document's page changes.
TEST_F(GrRDBSliceTest, KnownPagesWriteOutAndReadBackWithTheirRecords) {
    // One page more than this is made in the document, so that a further slice can push the first
    // 201 out of memory.
    const int32_t kPages = GrRDBPageSliceCache::kMaxInMemory + 1;
    std::unique_ptr<GODocument> document(MakeDocument(kPages + 1));
    document->GetGADoc().SetID(GBuffer("first-part"), GBuffer("second"));
    GrRDBSliceDoc* slice = fDatabase->FindOrCreateDocSlice(document->GetGADoc());
    Log(slice->AddRecord(fConfiguration), 1000, 2);
    std::map<int32_t, std::string> expected;
    for (int32_t i = 0; i < kPages; ++i) {
        GrRDBSlicePage* page = slice->GetOrCreatePageSlice(*document->GetPage(i));
        Log(page->AddRecord(fConfiguration), i, 1 + i % 4);
        expected[i] = RecordsOf(page);
    }
    // One more slice sends the others into the scratch document first.
    slice->GetOrCreatePageSlice(*document->GetPage(kPages));
    // The last page has a slice but no record, so it has no configuration to ask for and its text
    // is empty, without brackets.
    expected[kPages] = "";
    // Makes sure that most slices are out of memory by now; otherwise the write below would not
    // have to fetch them from the scratch document.
    ASSERT_LT(slice->GetPageCache().GetInMemoryCount(), 10);

    GADoc target;
    target.Open();
    // The target starts as an empty object-layer document and needs a page tree before it is saved
    // and checked as a file.
    grtest::ReportTest::AddEmptyPageTree(target);
    const GADict written = slice->Write(target);
    GAObject pages;
    written.Get(pages, GName("PageSlices"));
    ASSERT_EQ(pages.GetType(), kGAArray);
    EXPECT_EQ(pages.GetDoc().GetDocImp(), target.GetDocImp()) << "the array was not copied from the scratch document";
    EXPECT_EQ(GAArray(pages).GetCount(), kPages + 1);
    GADict catalog;
    target.GetCatalog(catalog);
    catalog.Put(GName("OVDocSlice"), written);

    ovtest::ScratchDir scratch;
    const std::string path = scratch.File("slices.pdf");
    GADoc reopened = grtest::ReportTest::SaveAndReopen(target, path);
    // From here on the data can come only from the saved file, through the reopened document.
    target.Close();
    if (ovtest::HaveTool("qpdf")) {
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", path}, check), 0) << check;
    }
    GADict reopenedCatalog, stored;
    reopened.GetCatalog(reopenedCatalog);
    reopenedCatalog.GetDict(stored, GName("OVDocSlice"));

    GrReportDatabase database;
    {
        // The inner block ends this slice before the document it reads from is closed. It uses a
        // database of its own, which shares no records with the one that wrote the file.
        GrRDBSliceDoc read(stored, &database);
        GBuffer first, second;
        read.GetFileIdentifier(first, second);
        EXPECT_EQ(first, GBuffer("first-part"));
        EXPECT_EQ(second, GBuffer("second"));
        EXPECT_EQ(read.GetPageCache().GetEntryCount(), kPages + 1);
        // The entries are known from the array at once, but no page slice is loaded until it is
        // asked for.
        EXPECT_EQ(read.GetPageCache().GetInMemoryCount(), 0);
        // The two databases have different configuration objects. The texts can still be compared
        // because they hold object indices and values and nothing of the configuration.
        EXPECT_EQ(RecordsOf(&read), RecordsOf(slice));
        GTable<int32_t> indices;
        read.CollectPageIndices(indices);
        ASSERT_EQ(indices.Count(), kPages + 1);
        for (int32_t i = 0; i <= kPages; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(indices[i], i);
            EXPECT_EQ(RecordsOf(read.GetPageSlice(i)), expected[i]);
        }
        // Memory stays bounded while every page is read.
        EXPECT_LE(read.GetPageCache().GetInMemoryCount(), GrRDBPageSliceCache::kMaxInMemory + 1);
        // A page inserted into the live document moves nothing here.
        document->InsertNewPage(0, GRectBase<double>(0, 0, 10, 10));
        // Had the cache followed the insertion, the first index would now be 1. The table is still
        // full from the earlier call, so the unchanged count also shows that a second call does
        // not add the indices again.
        read.CollectPageIndices(indices);
        EXPECT_EQ(indices[0], 0);
        EXPECT_EQ(indices.Count(), kPages + 1);
    }
    reopened.Close();
}

// A page slice signature with `paths` path entries after the page's begin.
GADict GrRDBSliceTestPageDict(const GADoc& doc, int32_t index, int32_t paths) {
    // Builds by hand the dictionary a page slice is read from. With no paths the signature matches
    // that of an empty live page; with one or more it does not, which lets a test choose between a
    // match and a mismatch. The entries must nest: page begin, content begin, paths, content end,
    // page end.
    GOPageSignature signature;
    signature.AddEntry(GOPageSignature::kBeginPage, index, nullptr);
    signature.AddEntry(GOPageSignature::kBeginPageContent, 0, nullptr);
    for (int32_t i = 0; i < paths; ++i) signature.AddEntry(GOPageSignature::kPath, 0, nullptr);
    signature.AddEntry(GOPageSignature::kEndPageContent, 0, nullptr);
    signature.AddEntry(GOPageSignature::kEndPage, 0, nullptr);
    GBuffer bytes;
    signature.Serialize(bytes);
    GADict dict(doc, kGADirect);
    dict.Put(GName("Type"), GAName(doc, GBuffer("PageSlice"), kGADirect));
    dict.Put(GName("PageIndex"), GANumber(doc, index, kGADirect));
    dict.Put(GName("Signature"), GAStream(doc, GADict(doc, kGADirect), bytes, GTable<GAFilter>(), kGADirect));
    return dict;
}

// A page slice links its records to the parent database's slice of the
// same page only when the two pages still match; a read-back slice keeps
// its stored signature unless the live page's matches it.
TEST_F(GrRDBSliceTest, PageSlicesLinkToMatchingParentsOnly) {
    std::unique_ptr<GODocument> document(MakeDocument(3));
    GrReportDatabase parentDatabase;
    // Both document slices are constructed directly instead of being asked for from their
    // databases, so the page link below is made by the test's own call.
    GrRDBSliceDoc parentDoc(document->GetGADoc(), &parentDatabase);
    GrRDBSlicePage* parentPage = parentDoc.GetOrCreatePageSlice(*document->GetPage(1));
    GrRecordConfiguration* parentConfiguration = parentDatabase.GetConfigurationStore().CreateConfiguration(4, false);
    Log(parentPage->AddRecord(parentConfiguration), 5, 2);

    GrRDBSliceDoc child(document->GetGADoc(), fDatabase);
    GSharedObject<GrRDBSlicePage> childPage(child.GetOrCreatePageSlice(*document->GetPage(1)));
    EXPECT_TRUE(childPage->SetParentSlice(parentPage));
    GTable<GrRecord*> records;
    childPage->FindRecords(parentConfiguration, records);
    // The child page has no record of its own; both objects come through the link from the parent
    // page.
    EXPECT_EQ(DescribeRecords(records), "[5=5 6=6 ]");
    EXPECT_EQ(childPage->GetRootSignature(), parentPage->GetSignature());

    // A parent whose page held a path no longer matches the empty page.
    const GADoc scratch = fDatabase->GetScratchDocument();
    // Has the same page index as the child, so the extra path in its signature is what makes the
    // two differ.
    GSharedObject<GrRDBSlicePage> stale(new GrRDBSlicePage(GrRDBSliceTestPageDict(scratch, 1, 1), &parentDoc));
    EXPECT_FALSE(childPage->SetParentSlice(stale.Get()));
    // FindRecords appends, so the table is emptied first. The count of 0 then shows that the
    // refused parent also ended the earlier link, and that the old parent's records are no longer
    // found.
    records.RemoveAll();
    childPage->FindRecords(parentConfiguration, records);
    EXPECT_EQ(records.Count(), 0);
    // Clearing the parent with null counts as success, unlike a mismatch.
    EXPECT_TRUE(childPage->SetParentSlice(nullptr));

    // Attaching: a stored signature that the live page matches is replaced
    // by the live one, another stays.
    struct AttachCase {
        int32_t paths;
        bool replaced;
    };
    // Live page 2 is empty, so the signature without paths matches and is replaced, while the one
    // with two paths is kept.
    for (const AttachCase& c : {AttachCase{0, true}, AttachCase{2, false}}) {
        SCOPED_TRACE(c.paths);
        GSharedObject<GrRDBSlicePage> read(new GrRDBSlicePage(GrRDBSliceTestPageDict(scratch, 2, c.paths), &child));
        const GOPageSignature* stored = read->GetSignature();
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(read->GetDocument(), nullptr);
        read->AttachPage(document->GetPage(2).Get());
        EXPECT_EQ(read->GetDocument(), document.get());
        // The old pointer serves for an address comparison and is not read after the attach.
        EXPECT_EQ(read->GetSignature() != stored, c.replaced);
        // Attaching null detaches the slice from its page and document again.
        read->AttachPage(nullptr);
        EXPECT_EQ(read->GetDocument(), nullptr);
    }
}

// A slice of a derived database follows the parent database's slice of the
// same document: its document records and its pages' records.
TEST_F(GrRDBSliceTest, DerivedDatabaseFindsTheParentsSlicesAndRefusesCycles) {
    std::unique_ptr<GODocument> document(MakeDocument(4));
    document->GetGADoc().SetID(GBuffer("doc"), GBuffer("v1"));
    GrReportDatabase parent;
    GrRecordConfiguration* configuration = parent.GetConfigurationStore().CreateConfiguration(4, false);
    GrRDBSliceDoc* parentSlice = parent.FindOrCreateDocSlice(document->GetGADoc());
    Log(parentSlice->AddRecord(configuration), 1, 1);
    Log(parentSlice->GetOrCreatePageSlice(*document->GetPage(3))->AddRecord(configuration), 30, 1);

    GrRDBSliceDoc* slice = fDatabase->FindOrCreateDocSlice(document->GetGADoc());
    // The slice exists before the parent database is set, so setting the parent has to link
    // document slices that are already there.
    EXPECT_EQ(slice->GetParentSlice(), nullptr);
    // Gives 1 here, where an existing slice gains a parent, and 0 when the same parent is set
    // again. A parent that would close a loop is refused with -1, whether the loop runs over two
    // databases or is the database itself.
    EXPECT_EQ(fDatabase->SetParentDatabase(&parent), 1);
    EXPECT_EQ(fDatabase->SetParentDatabase(&parent), 0);
    EXPECT_EQ(slice->GetParentSlice(), parentSlice);
    EXPECT_EQ(parent.SetParentDatabase(fDatabase), -1);
    EXPECT_EQ(parent.SetParentDatabase(&parent), -1);
    // A refused call leaves the parent as it was, here none.
    EXPECT_EQ(parent.GetParentDatabase(), nullptr);

    EXPECT_EQ(RecordsOf(slice), "[1=1 ]");
    // The derived database has no slice for page 3 yet, so the lookup goes on to the parent's, and
    // the page index below is found the same way.
    EXPECT_EQ(RecordsOf(slice->GetPageSlice(3)), "[30=30 ]");
    GTable<int32_t> indices;
    slice->CollectPageIndices(indices);
    ASSERT_EQ(indices.Count(), 1);
    EXPECT_EQ(indices[0], 3);
    // Creating a slice for the page gives the derived database its own object, already linked to
    // the parent's: the record logged there is still found through it.
    GrRDBSlicePage* own = slice->GetOrCreatePageSlice(*document->GetPage(3));
    EXPECT_NE(own, parentSlice->GetPageSlice(3));
    GTable<GrRecord*> records;
    own->FindRecords(configuration, records);
    EXPECT_EQ(DescribeRecords(records), "[30=30 ]");

    GTable<GBuffer> ids;
    // The first part of the identifier is what is collected; the second part, "v1", does not
    // appear.
    fDatabase->CollectDocumentIDs(ids);
    ASSERT_EQ(ids.Count(), 1);
    EXPECT_EQ(ids[0], GBuffer("doc"));
}

// The document-information records are added once, by the first
// completion of a slice of a database that asks for them, with a live
// document and no parent slice.
TEST_F(GrRDBSliceTest, CompleteAddsTheDocumentInformationRecords) {
    // The texts expected further down are made from these values: 7 appears as "07", 1 as the
    // update and 42 as the build.
    GflFlavorData::SetFlavorData(new GflFlavorData("Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz", "Ostrix Vudurudiz", "9K", 7, 100, 0, 0, 42, 1, GString()));
    GrHostInformation::SetHostApp(GString("Host"), GString("2.5"));
    struct InfoCase {
        const char* name;
        bool flag;
        bool records;
        bool parent;
        bool attached;
        // Number of records that Complete is expected to add.
        int32_t added;
    };
    // The first case meets all the conditions and each of the others breaks exactly one, so a
    // failure points to the condition that was not looked at.
    const InfoCase cases[] = {
        {"all conditions hold", true, true, false, true, 2},
        {"flag cleared", false, true, false, true, 0},
        {"no record collection", true, false, false, true, 0},
        {"parent slice", true, true, true, true, 0},
        {"detached", true, true, false, false, 0},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<GODocument> document(MakeDocument(1));
        GrReportDatabase database;
        database.SetAddDocumentInfo(c.flag);
        GrRecordConfiguration* configuration = database.GetConfigurationStore().CreateConfiguration(4, false);
        GrReportDatabase parentDatabase;
        GrRDBSliceDoc parent(document->GetGADoc(), &parentDatabase);
        std::unique_ptr<GrRDBSliceDoc> slice;
        if (c.records) {
            slice.reset(new GrRDBSliceDoc(document->GetGADoc(), &database));
            Log(slice->AddRecord(configuration), 1, 1);
        } else {
            // Adding a record would give the slice a collection, so this case reads one from a
            // dictionary that has none. The dictionary still needs FileInfo with a two-part
            // OrigDocID and a PageSlices array, or the constructor throws.
            const GADoc scratch = database.GetScratchDocument();
            GADict dict(scratch, kGADirect);
            GADict info(scratch, kGADirect);
            GAArray id(scratch, kGADirect);
            id.Append(GAString(scratch, GBuffer(), kGADirect));
            id.Append(GAString(scratch, GBuffer(), kGADirect));
            info.Put(GName("OrigDocID"), id);
            dict.Put(GName("FileInfo"), info);
            dict.Put(GName("PageSlices"), GAArray(scratch, kGADirect));
            slice.reset(new GrRDBSliceDoc(dict, &database));
            slice->AttachDocument(document->GetGADoc());
            ASSERT_EQ(slice->GetRecordCollection(), nullptr);
        }
        if (c.parent) slice->SetParentSlice(&parent);
        // An empty document handle detaches the slice.
        if (!c.attached) slice->AttachDocument(GADoc());
        // The slice may already hold the record logged above, or have no collection at all, so the
        // test compares the difference and not the total.
        const int32_t before = slice->GetRecordCollection() ? slice->GetRecordCollection()->GetRecordCount() : 0;
        slice->Complete();
        const int32_t after = slice->GetRecordCollection() ? slice->GetRecordCollection()->GetRecordCount() : 0;
        EXPECT_EQ(after - before, c.added);
        if (c.added == 0) continue;

        GTable<GrRecord*> all;
        slice->GetRecordCollection()->GetRecords(all);
        // The logged record is in the collection too. Keying by the string ID of the message finds
        // the two added ones without relying on their order.
        std::map<int32_t, GrRecord*> byMessage;
        for (int32_t i = 0; i < all.Count(); ++i)
            byMessage[all[i]->GetConfiguration()->GetContext()->GetStringID()] = all[i];
        // Must be asserted before the lookups below: operator[] would insert a null pointer for an
        // absent message, which the next lines would follow.
        ASSERT_EQ(byMessage.count(5201070), 1u);
        ASSERT_EQ(byMessage.count(5201071), 1u);
        EXPECT_EQ(byMessage[5201070]->GetConfiguration()->GetCategory(), 9);
        EXPECT_EQ(byMessage[5201071]->GetConfiguration()->GetCategory(), 10);
        for (int32_t message : {5201070, 5201071}) {
            GrRecordConfiguration* info = byMessage[message]->GetConfiguration();
            EXPECT_EQ(info->GetWarningLevel()->GetLevel(), 4);
            const GrValue* action = info->GetConstants()->Get(GName("ActionID"));
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(static_cast<const GrValueNumber*>(action)->GetValue(), -1);
        }
        GTable<GrRecordObject*> objects;
        byMessage[5201071]->GetObjects(objects);
        ASSERT_EQ(objects.Count(), 1);
        // A value is either a byte buffer or a string here. An absent one becomes "missing", so
        // that the comparison fails with a clear text instead of a null access.
        const auto text = [&](const char* name) {
            const GrValue* value = objects[0]->GetValue(GName(name));
            if (!value) return std::string("missing");
            if (value->GetKind() == GrValue::kBuffer) {
                const GBuffer& bytes = static_cast<const GrValueBuffer*>(value)->GetBytes();
                return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
            }
            return grtest::U8(static_cast<const GrValueString*>(value)->GetText());
        };
        EXPECT_EQ(text("EngineFlavor"), "Ostrix Vudurudiz 07, update 1");
        EXPECT_EQ(text("ExtendedEngineFlavor"), "Ostrix Vudurudiz 07, update 1 Build 42");
        EXPECT_EQ(text("HostAppName"), "Host 2.5");
        // Checks the form and not the time itself: 14 digits after "D:", then Z or an offset such
        // as +01'00' including its closing apostrophe.
        EXPECT_TRUE(std::regex_match(text("VudurudizDateTime"),
                                     std::regex(R"(D:\d{14}(Z|[+-]\d\d'\d\d'))")))
            << text("VudurudizDateTime");
        // The objects are deleted and the table emptied before it is filled again, so the count of
        // 1 below belongs to the second record alone.
        for (int32_t i = 0; i < objects.Count(); ++i) delete objects[i];
        objects.RemoveAll();
        byMessage[5201070]->GetObjects(objects);
        ASSERT_EQ(objects.Count(), 1);
        const GrValue* file = objects[0]->GetValue(GName("FileInfo"));
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetKind(), GrValue::kFileInfo);
        delete objects[0];
    }
}

// Damaged slices end in the object layer's wrong-type exception (or the
// model's corrupt-signature exception), never in a crash.
TEST_F(GrRDBSliceTest, DamagedSlicesRaiseAnEngineException) {
    const GADoc doc = fDatabase->GetScratchDocument();
    // Builds a valid dictionary, lets the case damage it and then constructs a slice from it,
    // which is where the exception must come from. The info dictionary is already stored when the
    // damage runs, so the cases count on changes made through this handle reaching the stored one.
    const auto docSlice = [&](const std::function<void(GADict&, GADict&)>& damage) {
        GADict dict(doc, kGADirect), info(doc, kGADirect);
        GAArray id(doc, kGADirect);
        id.Append(GAString(doc, GBuffer("a"), kGADirect));
        id.Append(GAString(doc, GBuffer("b"), kGADirect));
        info.Put(GName("OrigDocID"), id);
        dict.Put(GName("FileInfo"), info);
        dict.Put(GName("PageSlices"), GAArray(doc, kGADirect));
        damage(dict, info);
        GrRDBSliceDoc slice(dict, fDatabase);
    };
    struct DamageCase {
        const char* name;
        std::function<void(GADict&, GADict&)> damage;
    };
    const DamageCase docCases[] = {
        {"no FileInfo", [](GADict& d, GADict&) { d.Remove(GName("FileInfo")); }},
        {"OrigDocID a number", [&](GADict&, GADict& i) { i.Put(GName("OrigDocID"), GANumber(doc, 1, kGADirect)); }},
        {"OrigDocID of numbers",
         [&](GADict&, GADict& i) {
             // The array has the right length of 2, so the type of its elements is what has to be
             // noticed.
             GAArray id(doc, kGADirect);
             id.Append(GANumber(doc, 1, kGADirect));
             id.Append(GANumber(doc, 2, kGADirect));
             i.Put(GName("OrigDocID"), id);
         }},
        {"no PageSlices", [](GADict& d, GADict&) { d.Remove(GName("PageSlices")); }},
        {"PageSlices of numbers",
         [&](GADict& d, GADict&) {
             GAArray pages(doc, kGADirect);
             pages.Append(GANumber(doc, 1, kGADirect));
             d.Put(GName("PageSlices"), pages);
         }},
    };
    // The undamaged dictionary must be accepted; otherwise the exceptions below would prove
    // nothing about the damage.
    EXPECT_NO_THROW(docSlice([](GADict&, GADict&) {}));
    for (const DamageCase& c : docCases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(docSlice(c.damage), GAExWrongObjectType);
    }

    const DamageCase pageCases[] = {
        {"no PageIndex", [](GADict& d, GADict&) { d.Remove(GName("PageIndex")); }},
        {"no Signature", [](GADict& d, GADict&) { d.Remove(GName("Signature")); }},
        {"Signature a string",
         [&](GADict& d, GADict&) { d.Put(GName("Signature"), GAString(doc, GBuffer("x"), kGADirect)); }},
    };
    for (const DamageCase& c : pageCases) {
        SCOPED_TRACE(c.name);
        GADict dict = GrRDBSliceTestPageDict(doc, 0, 1);
        GADict unused;
        // Page cases share the case type of the document ones but have no info dictionary, so they
        // get an empty one that none of them uses.
        c.damage(dict, unused);
        EXPECT_THROW(GSharedObject<GrRDBSlicePage>(new GrRDBSlicePage(dict, fDatabase)), GAExWrongObjectType);
    }
    // The entries have the right types and the damage lies in the signature bytes. The failure
    // therefore comes from reading the signature, and the wider exception type is expected.
    GADict corrupt = GrRDBSliceTestPageDict(doc, 0, 1);
    corrupt.Put(GName("Signature"),
                GAStream(doc, GADict(doc, kGADirect), GBuffer("\x0d\x01\x02"), GTable<GAFilter>(), kGADirect));
    EXPECT_THROW(GSharedObject<GrRDBSlicePage>(new GrRDBSlicePage(corrupt, fDatabase)), GException);
}

}  // namespace

namespace {

class GrRDBIteratorTest : public GrRDBSliceTest {
protected:
    // "configuration-number@page:objects|" per pair; configurations are
    // numbered by `names`.
    static std::string Walk(GrReportDatabase* database, const std::map<GrRecordConfiguration*, int>& names) {
        // Turns a whole walk into one text. A database or document pair has page index -1, so a
        // document pair with a box reads "1@-1:7=7 box 33 |", and a configuration that is not in
        // names shows as "?".
        GrRDBIterator iterator(database);
        std::string text;
        while (iterator.Next()) {
            GTable<GrRecordObject*> objects;
            iterator.GetObjects(objects);
            const auto name = names.find(iterator.GetConfiguration());
            text += (name == names.end() ? std::string("?") : std::to_string(name->second)) + "@" +
                    std::to_string(iterator.GetPageIndex()) + ":" + Describe(objects);
            // A box is mentioned when it is not empty, and then by its right edge cut to a whole
            // number.
            const GRectBase<double>& box = iterator.GetObjectBox();
            if (!box.IsEmpty()) text += "box " + std::to_string(static_cast<int>(box.right)) + " ";
            text += "|";
        }
        // Once the walk has ended, a further call must still report the end.
        EXPECT_FALSE(iterator.Next());
        return text;
    }
};

// Without page records: the database-level pairs, then the document-level
// pairs, then the end. Configurations are taken in one order throughout.
TEST_F(GrRDBIteratorTest, DatabaseThenDocumentPairsThenTheEnd) {
    GrRecordConfigStore& store = fDatabase->GetConfigurationStore();
    GrRecordConfiguration* a = store.CreateConfiguration(4, false);
    GrRecordConfiguration* b = store.CreateConfiguration(4, false);
    Log(fDatabase->AddRecord(a), 1, 1);
    Log(fDatabase->AddRecord(b), 2, 2);
    std::unique_ptr<GODocument> document(MakeDocument(2));
    GrRDBSliceDoc* slice = fDatabase->FindOrCreateDocSlice(document->GetGADoc());
    slice->AddRecord(a)->AddValueWithBox(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(7)),
                                         GAutoPtr<GrObjectID>(new GrAnyObjectID(7)),
                                         GRectBase<double>(0, 0, 33, 44));
    // A record without objects is passed over.
    slice->AddRecord(b);
    // The walk takes configurations in the order of their addresses, which can differ from run to
    // run, so the expected text is chosen here instead of being fixed.
    const bool aFirst = reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
    const std::map<GrRecordConfiguration*, int> names = {{a, 1}, {b, 2}};
    const std::string databasePairs = aFirst ? "1@-1:1=1 |2@-1:2=2 3=3 |" : "2@-1:2=2 3=3 |1@-1:1=1 |";
    // The document phase gives one pair, for a; the fixture's own configuration has no records and
    // does not appear.
    EXPECT_EQ(Walk(fDatabase, names), databasePairs + "1@-1:7=7 box 33 |");

    // Without a database the walk is at its end from the start.
    GrRDBIterator empty(nullptr);
    EXPECT_FALSE(empty.Next());
}

// The page phase walks each document's pages in ascending order; a
// derived database's configuration stands for its parent's equal one, and
// its objects include the parent's.
TEST_F(GrRDBIteratorTest, PagesInOrderAndEachConfigurationOnce) {
    std::unique_ptr<GODocument> first(MakeDocument(6));
    std::unique_ptr<GODocument> second(MakeDocument(2));
    first->GetGADoc().SetID(GBuffer("aaa"), GBuffer("1"));
    second->GetGADoc().SetID(GBuffer("bbb"), GBuffer("1"));
    GrReportDatabase parent;
    GrRecordConfiguration* inParent = parent.GetConfigurationStore().CreateConfiguration(4, false);
    GrRDBSliceDoc* parentSlice = parent.FindOrCreateDocSlice(first->GetGADoc());
    // Page 4 is logged before page 2, so the ascending order expected below cannot come from the
    // order of creation.
    Log(parentSlice->GetOrCreatePageSlice(*first->GetPage(4))->AddRecord(inParent), 40, 1);
    Log(parentSlice->GetOrCreatePageSlice(*first->GetPage(2))->AddRecord(inParent), 20, 1);

    // The derived database has no document slices yet, so nothing is linked and the result is 0.
    ASSERT_EQ(fDatabase->SetParentDatabase(&parent), 0);
    // Importing gives the derived database an equal configuration that is a separate object. The
    // walk has to treat the two as one.
    GrRecordConfiguration* derived = fDatabase->GetConfigurationStore().Import(inParent);
    ASSERT_NE(derived, inParent);
    GrRDBSliceDoc* slice = fDatabase->FindOrCreateDocSlice(first->GetGADoc());
    Log(slice->GetOrCreatePageSlice(*first->GetPage(2))->AddRecord(derived), 21, 1);
    Log(fDatabase->FindOrCreateDocSlice(second->GetGADoc())
            ->GetOrCreatePageSlice(*second->GetPage(0))
            ->AddRecord(derived),
        50, 1);

    const std::map<GrRecordConfiguration*, int> names = {{derived, 1}, {inParent, 2}};
    // Page 2 joins the parent's object 20 with the derived 21. Page 4 has records in the parent
    // alone but still appears under the derived configuration. A "2" in the text would mean that
    // the parent's configuration was walked separately.
    EXPECT_EQ(Walk(fDatabase, names), "1@2:20=20 21=21 |1@4:40=40 |1@0:50=50 |");
}

// Corpus files without a file identifier share the default slice; the
// others have one slice per first identifier part. Whether a file has an
// identifier is read by qpdf when it is there.
TEST_F(GrRDBIteratorTest, CorpusFilesWithoutIdentifierShareTheDefaultSlice) {
    const std::vector<std::string> files = ovtest::CorpusPdfFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    const bool qpdf = ovtest::HaveTool("qpdf");
    GrRecordConfiguration* configuration = fConfiguration;
    // Numbers of the files that share a first identifier part, which is the grouping the walk has
    // to reproduce.
    std::map<std::string, std::set<int32_t>> byFirstPart;
    GrRDBSliceDoc* defaultSlice = nullptr;
    int32_t withoutID = 0;
    for (int32_t n = 0; n < static_cast<int32_t>(files.size()); ++n) {
        SCOPED_TRACE(files[n]);
        GADoc doc;
        try {
            doc = GADoc(GPathName(files[n].c_str()));
        } catch (const GException&) {
            // A file that the object layer cannot open is passed over and takes no part in the
            // expected result.
            continue;
        }
        GBuffer first, second;
        doc.GetID(first, second);
        if (qpdf) {
            std::string trailer;
            if (ovtest::RunToolCapture({"qpdf", "--show-object=trailer", files[n]}, trailer) == 0) {
                EXPECT_EQ(trailer.find("/ID") != std::string::npos, first.Length() > 0 || second.Length() > 0);
            }
        }
        GrRDBSliceDoc* slice = fDatabase->FindOrCreateDocSlice(doc);
        // The file's number serves as object index and value, so the walk later shows which files
        // ended up in one slice.
        Log(slice->AddRecord(configuration), n, 1);
        // Both parts must be empty for the default slice to be expected; an empty first part alone
        // is not enough.
        GBuffer combined = first;
        combined.Append(second);
        if (combined.IsEmpty()) {
            ++withoutID;
            if (!defaultSlice) defaultSlice = slice;
            EXPECT_EQ(slice, defaultSlice);
        } else {
            EXPECT_NE(slice, defaultSlice);
        }
        // The length is passed along because an identifier may contain zero bytes.
        byFirstPart[std::string(reinterpret_cast<const char*>(first.Data()), static_cast<size_t>(first.Length()))]
            .insert(n);
        // The slice stays in the database after its file is closed, and the walk below starts when
        // the files are closed.
        doc.Close();
    }
    // The corpus must hold at least one readable file without an identifier, or the sharing would
    // go untested.
    EXPECT_GT(withoutID, 0);
    // One document pair per first part, in byte order, with the objects of
    // every file of that part.
    GrRDBIterator iterator(fDatabase);
    std::vector<std::string> walked;
    while (iterator.Next()) {
        GTable<GrRecordObject*> objects;
        iterator.GetObjects(objects);
        walked.push_back(Describe(objects));
    }
    std::vector<std::string> expected;
    for (const auto& part : byFirstPart) {
        std::string text;
        // The set yields its numbers in ascending order, the same order in which Describe lists
        // objects.
        for (int32_t n : part.second) text += std::to_string(n) + "=" + std::to_string(n) + " ";
        expected.push_back(text);
    }
    // Files without identifier that share a first part with none still
    // land in the default slice with the empty part.
    std::sort(expected.begin(), expected.end());
    // With both lists sorted, the comparison is about which files share a slice and not about the
    // order of the walk.
    std::sort(walked.begin(), walked.end());
    EXPECT_EQ(walked, expected);
}

}  // namespace

// Committed, the database keeps its page slices out of memory until they
// are asked for: the walk still reaches their records, on every walk.
TEST_F(GrRDBIteratorTest, ACommittedDatabaseWalksItsPageRecords) {
    std::unique_ptr<GODocument> document(MakeDocument(3));
    GrRDBSliceDoc* slice = fDatabase->FindOrCreateDocSlice(document->GetGADoc());
    // Pages 0 and 2 get records and page 1 gets no slice, so the walk has to step from 0 to 2.
    Log(slice->GetOrCreatePageSlice(*document->GetPage(0))->AddRecord(fConfiguration), 1, 2);
    Log(slice->GetOrCreatePageSlice(*document->GetPage(2))->AddRecord(fConfiguration), 5, 1);
    fDatabase->Commit();
    // Configurations are read back anew: unnamed here.
    const std::string pages = "?@0:1=1 2=2 |?@2:5=5 |";
    // With no names given, each configuration shows as "?". The page pairs are searched for within
    // the text, so further pairs in the walk would not matter here.
    const std::string first = Walk(fDatabase, {});
    EXPECT_NE(first.find(pages), std::string::npos) << first;
    // The first walk brought page slices into memory; a second one must find the same records
    // again, neither fewer nor repeated.
    EXPECT_EQ(Walk(fDatabase, {}), first);
}

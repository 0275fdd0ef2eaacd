/*
 * Checks how a cache of page slices keeps in step with the pages of one document, and how page and
 * document slices write themselves out. The fixture starts the library and builds a ten-page
 * document and a database; a test then makes a cache from a document handle and the database and
 * asks it for slices by page. Page changes reach the cache through signals, from the document
 * model or from the object layer, so the tests change a document or send the messages themselves
 * and then look at indices, flags and records. The last tests cover the file identifier held by a
 * document slice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "GAFileLayer.h"
#include "GAObjectLayer.h"
#include "GODocument.h"
#include "GOInitialize.h"
#include "GOPage.h"
#include "GAArray.h"
#include "GADict.h"
#include "GADocSaveParams.h"
#include "GAName.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOPageSignature.h"
#include "GPathName.h"
#include "GSignal.h"
#include "OvTestSupport.h"
#include "GrRDBPageSliceCache.h"
#include "GrRDBSliceDoc.h"
#include "GrRDBSlicePage.h"
#include "GAString.h"
#include "GrAnyObjectID.h"
#include "GrRecord.h"
#include "GrValueNumber.h"
#include "GrRecordConfigStore.h"
#include "GrReportDatabase.h"

namespace {

class GrRDBPageSliceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        // A failed assertion leaves SetUp at once with the three pointers still null. TearDown
        // runs even then, and deleting a null pointer does nothing.
        ASSERT_TRUE(GOInitialize());
        fDocument = new GODocument(true);
        // The widths run from 100 to 109, so no two pages have the same size.
        for (int32_t i = 0; i < 10; ++i) fDocument->InsertNewPage(i, GRectBase<double>(0, 0, 100 + i, 100));
        fDatabase = new GrReportDatabase();
        fConfiguration = fDatabase->GetConfigurationStore().CreateConfiguration(4, false);
    }
    void TearDown() override {
        // The order is the reverse of SetUp: database, document, library, and last the hooks,
        // which go back to a default-constructed set.
        delete fDatabase;
        delete fDocument;
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }
    // Slices with one record each for the pages; returns the slice of each
    // original index.
    std::map<int32_t, GrRDBSlicePage*> MakeSlices(GrRDBPageSliceCache& cache, GODocument& document,
                                                  std::initializer_list<int32_t> pages) {
        std::map<int32_t, GrRDBSlicePage*> made;
        for (int32_t index : pages) {
            // The returned map holds plain pointers and keeps no slice alive. A caller whose cache
            // may drop an entry has to hold the slice itself.
            GrRDBSlicePage* slice = cache.GetOrCreate(*document.GetPage(index));
            EXPECT_EQ(slice->GetPageIndex(), index);
            EXPECT_NE(slice->AddRecord(fConfiguration), nullptr);
            made[index] = slice;
        }
        return made;
    }

    GODocument* fDocument = nullptr;
    GrReportDatabase* fDatabase = nullptr;
    // Made by the configuration store of fDatabase and not deleted by the fixture.
    GrRecordConfiguration* fConfiguration = nullptr;
};

struct PageChangeCase {
    const char* name;
    // Runs once the cache already holds slices for pages 1, 3, 5 and 8.
    std::function<void(GODocument&)> change;
    // Original page index -> index after the change (-1: gone).
    std::map<int32_t, int32_t> expected;
};

TEST_F(GrRDBPageSliceCacheTest, PageChangesMoveEntriesOnce) {
    // Two pages go before 5 and 8, which become 3 and 6; page 3 itself is gone, and 1 lies before
    // the change.
    const std::map<int32_t, int32_t> deleteThreeToFour = {{1, 1}, {3, -1}, {5, 3}, {8, 6}};
    const std::map<int32_t, int32_t> deleteThree = {{1, 1}, {3, -1}, {5, 4}, {8, 7}};
    const PageChangeCase cases[] = {
        {"model deletes pages 3 and 4",
         [](GODocument& d) {
             // After the first call the former page 4 has moved down to index 3, so the same index
             // is deleted twice.
             d.DeletePage(3);
             d.DeletePage(3);
         },
         deleteThreeToFour},
        {"object layer deletes pages 3 to 4",
         [](GODocument& d) {
             // Both ends of the range count: 3, 4 stands for two pages, as 3, 3 in the next case
             // stands for one. The case deletes nothing through the model, so the entries must
             // move on this message alone.
             GSignal<GADocDeletePagesMessage>::Get(716)->Send(GADocDeletePagesMessage(d.GetGADoc(), 3, 4));
         },
         deleteThreeToFour},
        // One removal reported by both layers: the object layer's message
        // comes between the model's announcement and its report.
        {"one removal reported twice",
         [](GODocument& d) {
             // If both reports were counted, page 5 would end at 3 and page 8 at 6, instead of 4
             // and 7.
             GSignal<GODocument::PageMessage>::Get(GODocument::kWillRemovePage)->Send(GODocument::PageMessage(&d, 3));
             GSignal<GADocDeletePagesMessage>::Get(716)->Send(GADocDeletePagesMessage(d.GetGADoc(), 3, 3));
             GSignal<GODocument::PageMessage>::Get(GODocument::kDidRemovePage)->Send(GODocument::PageMessage(&d, 3));
         },
         deleteThree},
        {"two pages inserted after index 2",
         [](GODocument& d) {
             GODocument source(true);
             source.InsertNewPage(0, GRectBase<double>(0, 0, 50, 50));
             source.InsertNewPage(1, GRectBase<double>(0, 0, 60, 60));
             // Both source pages go in at position 3, so the old page 3 moves to 5 and page 8 to
             // 10, while page 1 stays.
             d.InsertPages(3, &source, 0, 2);
         },
         {{1, 1}, {3, 5}, {5, 7}, {8, 10}}},
        {"one page inserted at index 3",
         [](GODocument& d) { d.InsertNewPage(3, GRectBase<double>(0, 0, 70, 70)); },
         {{1, 1}, {3, 4}, {5, 6}, {8, 9}}},
        {"another document's pages deleted",
         [](GODocument&) {
             GODocument other(true);
             for (int32_t i = 0; i < 5; ++i) other.InsertNewPage(i, GRectBase<double>(0, 0, 10, 10));
             // These indices also exist in the cached document. A cache that looked at the index
             // without comparing documents would lose page 1 here.
             other.DeletePage(0);
             GSignal<GADocDeletePagesMessage>::Get(716)->Send(GADocDeletePagesMessage(other.GetGADoc(), 0, 2));
         },
         {{1, 1}, {3, 3}, {5, 5}, {8, 8}}},
    };
    for (const PageChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh document and cache for each case, as the changes would otherwise add up. The
        // cache is declared after the document and so is destroyed before it.
        GODocument document(true);
        for (int32_t i = 0; i < 10; ++i) document.InsertNewPage(i, GRectBase<double>(0, 0, 100 + i, 100));
        GrRDBPageSliceCache cache(document.GetGADoc(), fDatabase);
        std::map<int32_t, GrRDBSlicePage*> slices = MakeSlices(cache, document, {1, 3, 5, 8});
        // Keep the slices alive so that a dropped one can still be asked.
        std::map<int32_t, GSharedObject<GrRDBSlicePage>> held;
        for (const auto& s : slices) held[s.first] = s.second;

        c.change(document);

        GTable<int32_t> indices;
        cache.SortedIndices(indices);
        // The wanted text follows the original indices, which gives ascending new ones because no
        // case reorders pages. For the first case both texts are "1 3 6 ".
        std::string got, want;
        for (int32_t i = 0; i < indices.Count(); ++i) got += std::to_string(indices[i]) + " ";
        for (const auto& e : c.expected)
            if (e.second >= 0) want += std::to_string(e.second) + " ";
        EXPECT_EQ(got, want);
        for (const auto& e : c.expected) {
            if (e.second < 0) continue;
            // The pointer must be the same slice under its new index, not a new one made for that
            // page. The slice keeps an index of its own, which has to move along with the cache
            // key.
            EXPECT_EQ(cache.Get(e.second), slices[e.first]) << "from " << e.first;
            EXPECT_EQ(slices[e.first]->GetPageIndex(), e.second);
            GTable<GrRecord*> records;
            slices[e.first]->FindRecords(fConfiguration, records);
            EXPECT_EQ(records.Count(), 1);
        }
    }
}

TEST_F(GrRDBPageSliceCacheTest, GetOrCreateReturnsTheSliceOfAKnownPage) {
    GrRDBPageSliceCache cache(fDocument->GetGADoc(), fDatabase);
    // Get looks up without creating, so a page not asked for before gives null.
    EXPECT_EQ(cache.Get(4), nullptr);
    GrRDBSlicePage* first = cache.GetOrCreate(*fDocument->GetPage(4));
    EXPECT_EQ(cache.GetOrCreate(*fDocument->GetPage(4)), first);
    EXPECT_EQ(cache.Get(4), first);
    EXPECT_EQ(first->GetDocument(), fDocument);
    EXPECT_EQ(first->GetReportDatabase(), fDatabase);
}

// A changed page finishes its slice: the entry is marked changed only when
// the slice's records changed since the last finish.
TEST_F(GrRDBPageSliceCacheTest, ChangedPageFinishesItsSliceAndMarksTheEntry) {
    GrRDBPageSliceCache cache(fDocument->GetGADoc(), fDatabase);
    GSharedObject<GOPage> page = fDocument->GetPage(4);
    GrRDBSlicePage* slice = cache.GetOrCreate(*page);
    GrRecord* record = slice->AddRecord(fConfiguration);
    record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(1)),
                     GAutoPtr<GrObjectID>(new GrAnyObjectID(3)));
    EXPECT_TRUE(slice->IsModified());
    // Adding a record marks the slice at once, but the entry's flag waits until the slice is
    // finished.
    EXPECT_FALSE(cache.GetEntry(4)->changed);

    page->NotifyChanged();
    EXPECT_TRUE(cache.GetEntry(4)->changed);
    EXPECT_FALSE(slice->IsModified());
    EXPECT_NE(slice->GetSignature(), nullptr);

    // No record was added since the last finish, so the flag falls back to false: it tells of the
    // latest finish and does not add up earlier ones.
    page->NotifyChanged();
    EXPECT_FALSE(cache.GetEntry(4)->changed);

    // A page of another document changes nothing here.
    GODocument other(true);
    other.InsertNewPage(0, GRectBase<double>(0, 0, 10, 10));
    other.InsertNewPage(1, GRectBase<double>(0, 0, 10, 10));
    other.InsertNewPage(2, GRectBase<double>(0, 0, 10, 10));
    other.InsertNewPage(3, GRectBase<double>(0, 0, 10, 10));
    other.InsertNewPage(4, GRectBase<double>(0, 0, 10, 10));
    // Changes the slice again before the foreign page reports. If that report were taken for page
    // 4 of this document, the entry would turn changed and the slice unmodified.
    record->AddValue(GName("Instances"), GAutoPtr<GrValue>(new GrValueNumber(1)),
                     GAutoPtr<GrObjectID>(new GrAnyObjectID(5)));
    other.GetPage(4)->NotifyChanged();
    EXPECT_FALSE(cache.GetEntry(4)->changed);
    EXPECT_TRUE(slice->IsModified());
    // Finishes the slice without a page notification and sets the same flags.
    cache.RefreshFlags();
    EXPECT_TRUE(cache.GetEntry(4)->changed);
    EXPECT_FALSE(slice->IsModified());
}

TEST_F(GrRDBPageSliceCacheTest, PageSliceWritesItsSignatureFlateCompressedWithoutPredictor) {
    GrRDBPageSliceCache cache(fDocument->GetGADoc(), fDatabase);
    GrRDBSlicePage* slice = cache.GetOrCreate(*fDocument->GetPage(2));
    slice->AddRecord(fConfiguration);
    const GADoc doc = fDocument->GetGADoc();
    const GADict written = slice->Write(doc);

    GAObject type, index, signature, annotations;
    written.Get(type, GName("Type"));
    written.Get(index, GName("PageIndex"));
    written.Get(signature, GName("Signature"));
    written.Get(annotations, GName("AnnotSignature"));
    EXPECT_EQ(GANumber(index).GetLong(), 2);
    EXPECT_EQ(GAArray(annotations).GetCount(), 0);
    const GAStream stream(signature);
    GADict streamDict;
    stream.GetDict(streamDict);
    GAObject filter, parms;
    streamDict.Get(filter, GName("Filter"));
    streamDict.Get(parms, GName("DecodeParms"));
    ASSERT_EQ(filter.GetType(), kGAName);
    EXPECT_TRUE(GAName(filter).Equals(GBuffer("FlateDecode")));
    // Either form passes: no DecodeParms entry at all, or one that is null.
    EXPECT_FALSE(parms.IsValid() && parms.GetType() != kGANull) << "a predictor was written";
    // The decoded data is the signature's own byte form.
    GBuffer expected, data;
    ASSERT_NE(slice->GetSignature(), nullptr);
    slice->GetSignature()->Serialize(expected);
    stream.GetData(data);
    EXPECT_EQ(data, expected);
    // Two empty buffers would also compare equal, so the length is checked as well.
    EXPECT_GT(expected.Length(), 0);

    GADict catalog;
    doc.GetCatalog(catalog);
    // Putting the dictionary under the catalog makes it part of the saved file. Without qpdf the
    // save still runs, but its result is not checked.
    catalog.Put(GName("OVPageSlice"), written);
    ovtest::ScratchDir scratch;
    GADoc saving = doc;
    saving.Save(GADocSaveParams(0, GPathName(scratch.File("slice.pdf").c_str()), 0, 0));
    if (ovtest::HaveTool("qpdf")) {
        std::string check;
        EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", scratch.File("slice.pdf")}, check), 0) << check;
    }
}

}  // namespace

namespace {

class GrRDBSliceDocTest : public GrRDBPageSliceCacheTest {};

// "OrigDocID" holds the two parts of the trailer identifier as hexadecimal
// strings: both empty for a document that has none.
TEST_F(GrRDBSliceDocTest, WritesTheFileIdentifierAsHexStrings) {
    struct IdCase {
        const char* first;
        const char* second;
    };
    const IdCase cases[] = {{"", ""}, {"\x01\xab", "\xff\x00\x10"}};
    for (const IdCase& c : cases) {
        GODocument document(true);
        document.InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
        // The second part has a zero byte in the middle, so its length of 3 is given outright;
        // reading up to the terminator would keep one byte. The empty case passes 0.
        const GBuffer first(c.first), second(c.second, c.second[0] ? 3 : 0);
        if (first.Length() > 0) document.GetGADoc().SetID(first, second);
        GrRDBSliceDoc slice(document.GetGADoc(), fDatabase);
        slice.AddRecord(fConfiguration);
        slice.GetOrCreatePageSlice(*document.GetPage(0))->AddRecord(fConfiguration);

        const GADoc target = fDatabase->GetScratchDocument();
        const GADict written = slice.Write(target);
        GAObject info, pages;
        written.Get(info, GName("FileInfo"));
        written.Get(pages, GName("PageSlices"));
        EXPECT_EQ(GAArray(pages).GetCount(), 1);
        GAObject idObject;
        GADict(info).Get(idObject, GName("OrigDocID"));
        const GAArray id(idObject);
        ASSERT_EQ(id.GetCount(), 2);
        const GBuffer* expected[] = {&first, &second};
        for (int32_t part = 0; part < 2; ++part) {
            GAString text;
            id.GetString(text, part);
            GBuffer bytes;
            text.GetBytes(bytes);
            EXPECT_EQ(bytes, *expected[part]) << part;
            EXPECT_TRUE(text.IsHex()) << part;
        }
    }
}

// Closing the live document detaches the slice; the identifier read just
// before the close stays with it.
TEST_F(GrRDBSliceDocTest, KeepsTheIdentifierWhenItsDocumentCloses) {
    // Allocated on the heap so that the document can be closed by delete while the slice lives on.
    GODocument* document = new GODocument(true);
    document->InsertNewPage(0, GRectBase<double>(0, 0, 100, 100));
    document->GetGADoc().SetID(GBuffer("first"), GBuffer("second"));
    GrRDBSliceDoc slice(document->GetGADoc(), fDatabase);
    ASSERT_TRUE(slice.GetDocument().IsValid());
    delete document;
    EXPECT_FALSE(slice.GetDocument().IsValid());
    GBuffer first, second;
    slice.GetFileIdentifier(first, second);
    EXPECT_EQ(first, GBuffer("first"));
    EXPECT_EQ(second, GBuffer("second"));
}

}  // namespace

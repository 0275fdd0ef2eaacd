// The version-2 history's private data in a certified document: the
// "VP2" dictionary of the catalog, its streams and filter chain, values of
// the wrong type, and the data after a save as another reader sees them.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocSaveParams.h"
#include "GAFileLayer.h"
#include "GAName.h"
#include "GANumber.h"
#include "GAObjectLayer.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GName.h"
#include "GOInitialize.h"
#include "GODocument.h"
#include "GODocumentImp.h"
#include "GPathName.h"
#include "GcwHistoryValues.h"
#include "GcwPrivateDataReaderWriter.h"
#include "OvTestSupport.h"
#include "VP2DataItem.h"

namespace gcwprivatedatatest {

namespace V = GcwHistoryValues;
using RW = GcwPrivateDataReaderWriter;

// Checks GcwPrivateDataReaderWriter on a one-page document held in memory, then on files saved
// from it. The tests write, list and delete entries through the reader-writer, then look at the
// stored result with static helpers that walk from the catalog to "VP2" to "PrivateData" without
// it. SetUp must start the object layer before the document is made, and TearDown must drop fDoc
// and fDocument before GOTerminate. The save test reopens the written file and, where qpdf is
// installed, has it decode the same streams.
class GcwPrivateDataReaderWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFileLayer();
        ASSERT_TRUE(GOInitialize());
        fDocument.reset(new GODocument(true));
        fDocument->EnsureCatalog();
        fDocument->GetImp()->InsertNewPage(0, GRectBase<double>(0, 0, 300, 300));
        fDoc = fDocument->GetGADoc();
    }
    void TearDown() override {
        fDoc = GADoc();
        fDocument.reset();
        GOTerminate();
        SetObjectLayerHooks(GAObjectLayerHooks());
    }

    static GADict Catalog(const GADoc& doc) {
        GADict catalog;
        doc.GetCatalog(catalog);
        return catalog;
    }
    // GetDict's result is dropped, so a caller recognises a missing "VP2" by IsValid() on the
    // returned handle or by asking the catalog with Has.
    static GADict VP2(const GADoc& doc) {
        GADict vp2;
        V::GetDict(Catalog(doc), RW::kVP2, vp2);
        return vp2;
    }
    static GADict PrivateData(const GADoc& doc) {
        GADict privateData;
        V::GetDict(VP2(doc), RW::kPrivateData, privateData);
        return privateData;
    }
    // The names of a filter value: one name, or the names of an array, each
    // with "A" for an array around them.
    static std::string Names(const GAObject& value) {
        if (value.GetType() == kGAName) {
            GBuffer text;
            GAName(value).GetString(text);
            return std::string(reinterpret_cast<const char*>(text.Data()), text.Length());
        }
        // Another type is shown as its number in brackets, so a mismatch prints what was found.
        // The save test expects "<1>" for the stream written without a filter.
        if (value.GetType() != kGAArray) return "<" + std::to_string(value.GetType()) + ">";
        const GAArray array(value);
        std::string out = "A";
        // The recursion lets nested arrays show their structure; two names in one array give "A
        // ASCIIHexDecode FlateDecode".
        for (int32_t i = 0; i < array.GetCount(); ++i) out += " " + Names(V::Get(array, i));
        return out;
    }
    GAObject NameObject(const char* text) const { return GAName(fDoc, GBuffer(text), kGADirect); }
    GAObject NameArray(std::initializer_list<const char*> names) const {
        const GAArray array(fDoc, kGADirect);
        for (const char* name : names) array.Append(NameObject(name));
        return array;
    }
    // The string starts out filled, so an expected "" proves that Read empties it for an unknown
    // id instead of leaving it untouched. Ids does the same with a set.
    static std::string Read(RW& rw, const std::string& id) {
        std::string bytes = "left over";
        rw.Read(id, bytes);
        return bytes;
    }
    static std::set<std::string> Ids(RW& rw) {
        std::set<std::string> ids{"left over"};
        rw.Enumerate(ids);
        return ids;
    }

    // Released by hand in TearDown together with fDoc, because members are destroyed after
    // TearDown, when GOTerminate has already run.
    std::unique_ptr<GODocument> fDocument;
    GADoc fDoc;
    ovtest::ScratchDir fScratch;
};

TEST_F(GcwPrivateDataReaderWriterTest, AnUnknownIdReadsEmptyAndNoVP2ListsNothing) {
    RW rw(fDoc);
    EXPECT_EQ(rw.GetFilter().GetType(), kGANull);
    EXPECT_EQ(Read(rw, "123"), "");
    EXPECT_TRUE(Ids(rw).empty());
    rw.Write("1", "one");
    EXPECT_EQ(Read(rw, "2"), "");
    EXPECT_EQ(Read(rw, "1"), "one");
    EXPECT_EQ(Ids(rw), (std::set<std::string>{"1"}));
}

TEST_F(GcwPrivateDataReaderWriterTest, WithoutAFilterTheLastDeleteTakesVP2Away) {
    RW rw(fDoc);
    rw.Write("1", "one");
    rw.Write("2", "two");
    // The null object under a key removes it: no filter leaves no entry.
    EXPECT_FALSE(VP2(fDoc).Has(GName(RW::kPrivateDataFilter)));
    EXPECT_TRUE(VP2(fDoc).IsIndirect());
    EXPECT_TRUE(PrivateData(fDoc).IsIndirect());
    GAStream stream;
    ASSERT_TRUE(V::GetStream(PrivateData(fDoc), "1", stream));
    GADict dict;
    stream.GetDict(dict);
    EXPECT_FALSE(dict.Has(GName("Filter")));
    rw.Delete("1");
    // Entry "2" is still stored, so the dictionary stays. The next delete empties it, and with no
    // filter chain left to keep, "VP2" leaves the catalog too.
    EXPECT_TRUE(VP2(fDoc).IsValid());
    rw.Delete("2");
    EXPECT_FALSE(Catalog(fDoc).Has(GName(RW::kVP2)));
    EXPECT_TRUE(Ids(rw).empty());
    // Deleting in a document without "VP2" changes nothing.
    rw.Delete("2");
    EXPECT_FALSE(Catalog(fDoc).Has(GName(RW::kVP2)));
}

TEST_F(GcwPrivateDataReaderWriterTest, ASingleFilterNameIsStoredAsAnArrayAndKeepsVP2) {
    RW rw(fDoc);
    rw.SetFilter(NameObject("FlateDecode"));
    EXPECT_EQ(Names(rw.GetFilter()), "FlateDecode");
    rw.Write("7", std::string(1000, 'z'));
    const GAObject stored = V::Get(VP2(fDoc), RW::kPrivateDataFilter);
    EXPECT_EQ(Names(stored), "A FlateDecode");
    GAStream stream;
    ASSERT_TRUE(V::GetStream(PrivateData(fDoc), "7", stream));
    GADict dict;
    stream.GetDict(dict);
    // The two places differ in form: the "VP2" entry wraps the name in an array, while the
    // stream's own dictionary carries the bare name.
    EXPECT_EQ(Names(V::Get(dict, "Filter")), "FlateDecode");
    EXPECT_EQ(Read(rw, "7"), std::string(1000, 'z'));

    rw.Delete("7");
    EXPECT_FALSE(VP2(fDoc).Has(GName(RW::kPrivateData)));
    // The last entry takes "PrivateData" with it, but the stored filter chain keeps "VP2" in
    // place, unlike the case without a filter.
    ASSERT_TRUE(VP2(fDoc).IsValid());
    EXPECT_EQ(Names(V::Get(VP2(fDoc), RW::kPrivateDataFilter)), "A FlateDecode");

    // A new reader-writer of the document takes the stored chain.
    RW again(fDoc);
    EXPECT_EQ(Names(again.GetFilter()), "A FlateDecode");
    // The chain a reader-writer holds belongs to the scratch document, not to the document whose
    // "VP2" it was read from.
    EXPECT_EQ(again.GetFilter().GetDoc().GetDocImp(), GADoc::GetScratchDoc().GetDocImp());
}

TEST_F(GcwPrivateDataReaderWriterTest, ValuesOfTheWrongTypeAreAbsentAndWritesReplaceThem) {
    const struct {
        const char* what;
        int vp2;  // 0 a number, 1 a dictionary holding "PrivateData"
        int privateData;  // 0 a number, 1 a dictionary whose "5" is a dictionary
    } cases[] = {{"VP2 a number", 0, 0}, {"PrivateData a number", 1, 0}, {"an entry no stream", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GADict catalog = Catalog(fDoc);
        if (c.vp2 == 0) {
            catalog.Put(GName(RW::kVP2), GANumber(fDoc, 3, kGADirect));
        } else {
            const GADict vp2(fDoc, kGAIndirect);
            catalog.Put(GName(RW::kVP2), vp2);
            vp2.Put(GName(RW::kPrivateDataFilter), GANumber(fDoc, 1, kGADirect));
            if (c.privateData == 0) {
                vp2.Put(GName(RW::kPrivateData), GANumber(fDoc, 4, kGADirect));
            } else {
                const GADict privateData(fDoc, kGAIndirect);
                vp2.Put(GName(RW::kPrivateData), privateData);
                privateData.Put(GName("5"), GADict(fDoc, kGADirect));
            }
        }
        // Made after the malformed values are in place, so that the constructor meets them as well
        // as the reads.
        RW rw(fDoc);
        // A number names no filter chain.
        EXPECT_EQ(rw.GetFilter().GetType(), kGANull);
        EXPECT_EQ(Read(rw, "5"), "");
        EXPECT_TRUE(Ids(rw).empty());
        EXPECT_NO_THROW(rw.Delete("5"));
        rw.Write("6", "six");
        EXPECT_EQ(Read(rw, "6"), "six");
        // The wrong-typed "5" of the third case must not be listed here, neither before nor after
        // the write.
        EXPECT_EQ(Ids(rw), (std::set<std::string>{"6"}));
        catalog.Remove(GName(RW::kVP2));
    }
}

TEST_F(GcwPrivateDataReaderWriterTest, DataItemsWriteAndReadTheirBytesThroughIt) {
    RW rw(fDoc);
    rw.SetFilter(NameObject("FlateDecode"));
    // The length is given because the text starts with a zero byte: 1 + 6 + 1 = 8 bytes. As a
    // reference, the item stores them through rw on construction, and its value is the id they are
    // stored under.
    const VP2::DataItem item(std::string("\0binary\xff", 8), VP2::DataItem::kReference, &rw);
    EXPECT_EQ(Ids(rw), (std::set<std::string>{item.GetValue()}));
    std::string bytes;
    item.GetBytes(bytes);
    EXPECT_EQ(bytes, std::string("\0binary\xff", 8));
    // The clean-up through a real store: nothing references the entry now.
    VP2::CleanUpPrivateData(std::set<std::string>(), rw);
    EXPECT_TRUE(Ids(rw).empty());
}

TEST_F(GcwPrivateDataReaderWriterTest, EntriesSurviveAnIncrementalSaveAsOtherReadersSeeThem) {
    const bool haveQpdf = ovtest::HaveTool("qpdf");
    const std::string base = fScratch.File("base.pdf");
    const std::string updated = fScratch.File("updated.pdf");
    std::string binary;
    // 31 is odd, so the products run through all 256 byte values before repeating, and 3,000 bytes
    // cover that cycle more than eleven times. Zero bytes and bytes above 127 are therefore
    // included.
    for (int i = 0; i < 3000; ++i) binary.push_back(static_cast<char>((i * 31) & 0xff));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1", "plain text"}, {"22", binary}, {"333", std::string()}};
    {
        RW rw(fDoc);
        rw.Write("1", expected[0].second);
        // Stored in the base file so that the delete made in the update has to hide an entry of an
        // earlier revision.
        rw.Write("gone", "deleted in the update");
        fDoc.Save(GADocSaveParams(0, GPathName(base.c_str()), 0, 0));
    }
    {
        GADoc doc{GPathName(base.c_str())};
        RW rw(doc);
        EXPECT_EQ(Read(rw, "1"), expected[0].second);
        // Hexadecimal over Flate: the first filter of the array decodes first.
        rw.SetFilter(NameArray({"ASCIIHexDecode", "FlateDecode"}));
        rw.Write("22", expected[1].second);
        rw.Write("333", expected[2].second);
        rw.Delete("gone");
        doc.Save(GADocSaveParams(GADocSaveParams::kIncremental, GPathName(updated.c_str()), 0, 0));
        doc.Close();
    }
    // An incremental save appends, so the updated file must begin with the base file byte for
    // byte.
    ASSERT_EQ(ovtest::ReadFileBytes(updated).compare(0, ovtest::ReadFileBytes(base).size(), ovtest::ReadFileBytes(base)),
              0);
    GADoc doc(GPathName(updated.c_str()), GBuffer(), 0);
    RW rw(doc);
    EXPECT_EQ(Names(rw.GetFilter()), "A ASCIIHexDecode FlateDecode");
    EXPECT_EQ(Ids(rw), (std::set<std::string>{"1", "22", "333"}));
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.first);
        EXPECT_EQ(Read(rw, entry.first), entry.second);
        const GAObject stream = V::Get(PrivateData(doc), entry.first.c_str());
        ASSERT_EQ(stream.GetType(), kGAStream);
        GADict dict;
        GAStream(stream).GetDict(dict);
        // The stream names the chain as it was asked for.
        EXPECT_EQ(Names(V::Get(dict, "Filter")), entry.first == "1" ? "<1>" : "A ASCIIHexDecode FlateDecode");
        // Without qpdf the reader's own checks above still run for each entry; the test is
        // reported as skipped after the loop.
        if (!haveQpdf) continue;
        std::string output;
        // qpdf names an object as number and generation, "12,0" for example; with
        // --filtered-stream-data it prints the stream after decoding.
        const std::string object = std::to_string(stream.GetObjectNumber()) + "," + std::to_string(stream.GetGeneration());
        ASSERT_EQ(ovtest::RunToolCapture({"qpdf", "--show-object=" + object, "--filtered-stream-data", updated}, output),
                  0)
            << output;
        EXPECT_EQ(output, entry.second);
    }
    doc.Close();
    if (!haveQpdf) GTEST_SKIP() << "needs qpdf";
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", updated}, output), 0) << output;
}

}  // namespace gcwprivatedatatest

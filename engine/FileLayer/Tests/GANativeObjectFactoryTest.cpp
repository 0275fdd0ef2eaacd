// The native object factory: lazy loading counted in parses, the creation
// modes, text strings, streams written through the temporary store, object
// streams (and the ones that would load for ever), purges and deletion of
// unreferenced objects, offsets in revisions, the linearization dictionary,
// and every object of the corpus against qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FileLayerTestSupport.h"
#include "GAArray.h"
#include "GADeepProcessingStrategy.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GAStream.h"
#include "GAString.h"
#include "GAUndoManager.h"
#include "GAVisitor.h"
#include "GAXRef.h"
#include "GAXRefOriginal.h"
#include "GEmptyMessage.h"
#include "GInStream.h"
#include "GName.h"
#include "GSignal.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "NativeDocTestSupport.h"
#include "OvTestSupport.h"
#include "OvExceptionTestSupport.h"

namespace {

using doctest::Id;
using doctest::PdfBuilder;
using doctest::Text;
using doctest::ToBuffer;
using doctest::ToString;

class NativeFactoryTest : public doctest::FileLayerTest {
protected:
    GADoc OpenBytes(const std::string& bytes, int32_t mode = 1) {
        const std::string path = Write("doc" + std::to_string(++fFiles) + ".pdf", bytes);
        return GADoc(doctest::Path(path), GBuffer(), mode);
    }
    static GANativeObjectFactory& Factory(const GADoc& doc) { return doctest::Native(doc)->Factory(); }
    // The id of the engine exception that `work` throws; 0 when it throws none.
    static int32_t ErrorOf(const std::function<void()>& work) {
        return ovtest::ThrownId(work);
    }
    static void SignalLowMemory() {
        GSignal<GEmptyMessage>::Get(GANativeObjectFactory::kLowMemorySignal)->Send(GEmptyMessage());
    }

    int32_t fFiles = 0;
};

// A catalog, its pages, a dictionary naming two more objects, a string and
// a number; returns the bytes.
std::string FactoryFile(PdfBuilder* out = nullptr) {
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.Object(3, "<< /Name (three) /Four 4 0 R /Five 5 0 R >>");
    pdf.Object(4, "(four)");
    pdf.Object(5, "[1 2.5 /Five]");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 6 /Root 1 0 R");
    pdf.StartXRef(xref);
    if (out) *out = pdf;
    return pdf.Bytes();
}

TEST_F(NativeFactoryTest, OpeningParsesNoObjectUntilOneIsAskedFor) {
    GADoc doc = OpenBytes(FactoryFile());
    GANativeObjectFactory& factory = Factory(doc);
    EXPECT_EQ(factory.GetParseCount(), 0);
    EXPECT_EQ(factory.GetLoadedCount(), 0);

    GAObject three;
    doc.GetObject(three, 3);
    EXPECT_EQ(factory.GetParseCount(), 1);
    EXPECT_TRUE(factory.IsLoaded(Id(3)));
    EXPECT_FALSE(factory.IsLoaded(Id(4)));
    doc.GetObject(three, 3);
    EXPECT_EQ(factory.GetParseCount(), 1);

    // A reference is followed only when its entry is read.
    GAObject four;
    GADict(three).Get(four, GName("Four"));
    EXPECT_EQ(Text(four), "four");
    EXPECT_EQ(factory.GetParseCount(), 2);
    EXPECT_FALSE(factory.IsLoaded(Id(5)));

    // The same holds for a real file with object streams.
    for (const std::string& path : doctest::CorpusFiles()) {
        if (path.find("annotation-line.pdf") == std::string::npos) continue;
        GADoc real(doctest::Path(path), GBuffer(), 0);
        GANativeObjectFactory& realFactory = Factory(real);
        EXPECT_EQ(realFactory.GetParseCount(), 0);
        GAObject pages;
        real.GetObject(pages, 2);  // compressed in object stream 21
        EXPECT_EQ(pages.GetType(), kGADict);
        // The object stream, then its contents.
        EXPECT_EQ(realFactory.GetParseCount(), 2);
        EXPECT_TRUE(realFactory.IsLoaded(Id(21)));
    }
}

TEST_F(NativeFactoryTest, CreationModesDecideNumberTableAndUndo) {
    GADoc doc = OpenBytes(FactoryFile());
    GANativeObjectFactory& factory = Factory(doc);
    doc.GetUndoManager().AddCheckpoint();
    struct Case {
        int32_t mode;
        bool indirect;
        bool inlineObject;
    };
    const Case cases[] = {{kGADirect, false, false}, {kGAIndirect, true, false}, {kGAInline, false, true},
                          {7, true, false}};
    std::vector<std::function<GAObject(int32_t)>> makers = {
        [&](int32_t m) { return GAObject(GADict(doc, m)); },
        [&](int32_t m) { return GAObject(GAArray(doc, m)); },
        [&](int32_t m) { return GAObject(GANumber(doc, 2.5, m)); },
        [&](int32_t m) { return GAObject(GAName(doc, ToBuffer("N"), m)); },
        [&](int32_t m) { return GAObject(GAString(doc, ToBuffer("s"), m)); },
    };
    uint32_t lastNumber = 5;
    for (const Case& c : cases) {
        for (size_t k = 0; k < makers.size(); ++k) {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + " maker " + std::to_string(k));
            const int32_t records = doc.GetUndoManager().GetRecordCount();
            const GAObject object = makers[k](c.mode);
            EXPECT_EQ(object.IsIndirect(), c.indirect);
            EXPECT_EQ(object.IsInline(), c.inlineObject);
            if (c.indirect) {
                EXPECT_GT(object.GetObjectNumber(), lastNumber);
                lastNumber = object.GetObjectNumber();
                EXPECT_TRUE(factory.IsLoaded(Id(lastNumber)));
                EXPECT_EQ(factory.GetObject(Id(lastNumber)), object.GetObjectImp());
                EXPECT_EQ(factory.GetReferenceCount(object.GetObjectImp()), 0);
                EXPECT_EQ(doc.GetUndoManager().GetRecordCount(), records + 1);
                EXPECT_EQ(ErrorOf([&] { factory.GetByteOffset(lastNumber, 0); }), 1000107);
            } else {
                EXPECT_EQ(doc.GetUndoManager().GetRecordCount(), records);
            }
        }
    }
}

TEST_F(NativeFactoryTest, AReadOnlyDocumentNumbersNewObjectsAboveItsOwn) {
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    pdf.Object(3, "(three)");
    const int64_t xref = pdf.Position();
    pdf.XRefTable({{0, 65535, 0, false}, {1, 0, pdf.OffsetOf(1), true}, {2, 1, 0, false}, {3, 0, pdf.OffsetOf(3), true}},
                  "/Size 4 /Root 1 0 R");
    pdf.StartXRef(xref);
    GADoc doc = OpenBytes(pdf.Bytes(), 0);
    // The file's free number first (with the generation it must have),
    // then numbers above the highest.
    const GADict first(doc, kGAIndirect);
    EXPECT_EQ(first.GetObjectNumber(), 2u);
    EXPECT_EQ(first.GetGeneration(), 1);
    const GADict second(doc, kGAIndirect);
    EXPECT_EQ(second.GetObjectNumber(), 4u);
    const GADict third(doc, kGAIndirect);
    EXPECT_EQ(third.GetObjectNumber(), 5u);
    EXPECT_EQ(ErrorOf([&] { doc.GetObjectOffset(third); }), 1000107);
    // So a read-only document can stamp its dates.
    GADict info;
    doc.GetOrCreateInfo(info);
    EXPECT_EQ(info.GetObjectNumber(), 6u);
}

TEST_F(NativeFactoryTest, TextStringsTakePDFDocEncodingWhenTheyCan) {
    GADoc doc = OpenBytes(FactoryFile());
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"Hello", "Hello"},
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xCE\xA9 x", std::string("\xFE\xFF\x03\xA9\x00\x20\x00\x78", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const GAString string(doc, GString(c.utf8, GUTF8Encoding::Instance()), kGADirect);
        EXPECT_EQ(Text(string), c.bytes);
    }
}

TEST_F(NativeFactoryTest, StreamsAreWrittenThroughTheStore) {
    GADoc doc = OpenBytes(FactoryFile());
    GANativeObjectFactory& factory = Factory(doc);
    const std::string data(5000, 'x');
    for (bool indirectLength : {false, true}) {
        SCOPED_TRACE(indirectLength ? "indirect Length" : "direct Length");
        GADict dict(doc, kGADirect);
        dict.Put(GName("Kind"), GAName(doc, ToBuffer("Test"), kGADirect));
        if (indirectLength) dict.Put(GName("Length"), GANumber(doc, 0, kGAIndirect));
        const GAStream stream(doc, dict, ToBuffer(data), GTable<GAFilter>(), kGADirect);
        GBuffer read;
        stream.GetData(read);
        EXPECT_EQ(ToString(read), data);

        GADict streamDict;
        stream.GetDict(streamDict);
        GAObject length;
        streamDict.Get(length, GName("Length"));
        EXPECT_EQ(GANumber(length).GetLong(), 5000);
        EXPECT_EQ(length.IsIndirect(), indirectLength);
        EXPECT_FALSE(streamDict.Has(GName("ZQRN:PalvenneLength")));

        // The stored text names the length in place of the placeholder.
        std::unique_ptr<GInStream> stored(factory.GetXRef()->OpenObject(
            GAObjectId(stream.GetObjectNumber(), stream.GetGeneration())));
        ASSERT_TRUE(stored);
        const std::string text = nativetest::ReadAll(*stored);
        const std::string expected =
            indirectLength ? "/Length " + std::to_string(length.GetObjectNumber()) + " 0 R " : "/Length 5000 ";
        EXPECT_NE(text.find(expected), std::string::npos) << text.substr(0, 120);
        EXPECT_EQ(text.find("Palvenne"), std::string::npos);
        // Dropped and loaded again, the stream reads its data from the store.
        const uint32_t number = stream.GetObjectNumber();
        GAObject again(factory.ReloadObject(number, 0));
        GAStream(again).GetData(read);
        EXPECT_EQ(ToString(read), data);
    }

    // Encoded through a filter: the stored bytes differ, the data does not.
    GTable<GAFilter> filters;
    filters.Append(GAFlateFilter(1, 1, 1, 8));
    GADict dict(doc, kGADirect);
    const GAStream flate(doc, dict, ToBuffer(data), filters, kGADirect);
    GBuffer decoded;
    flate.GetData(decoded);
    EXPECT_EQ(ToString(decoded), data);
    std::unique_ptr<GInStream> raw(flate.GetInStream(false));
    EXPECT_LT(nativetest::ReadAll(*raw).size(), data.size());
    GADict flateDict;
    flate.GetDict(flateDict);
    GAName filter;
    flateDict.GetName(filter, GName("Filter"));
    EXPECT_TRUE(filter.Equals("FlateDecode"));

    // A dictionary that already belongs to a container cannot become the
    // stream's own; nothing is stored for it.
    GADict owner(doc, kGADirect);
    GADict owned(doc, kGADirect);
    owner.Put(GName("Kid"), owned);
    GAObject three;
    doc.GetObject(three, 3);
    GADict(three).Put(GName("Owner"), owner);
    const int32_t loaded = factory.GetLoadedCount();
    EXPECT_EQ(ErrorOf([&] { GAStream(doc, owned, ToBuffer(data), GTable<GAFilter>(), kGADirect); }), 1000103);
    EXPECT_EQ(factory.GetLoadedCount(), loaded);

    // A read-only document has no store to write to.
    GADoc readOnly = OpenBytes(FactoryFile(), 0);
    GADict other(readOnly, kGADirect);
    EXPECT_EQ(ErrorOf([&] { GAStream(readOnly, other, ToBuffer(data), GTable<GAFilter>(), kGADirect); }), 1000104);
}

TEST_F(NativeFactoryTest, MissingObjectsAreNullAndMisplacedOnesFail) {
    PdfBuilder pdf;
    FactoryFile(&pdf);
    GADoc doc = OpenBytes(pdf.Bytes());
    GANativeObjectFactory& factory = Factory(doc);
    for (uint32_t number : {0u, 6u, 99u, 536870911u}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(factory.GetObject(Id(number))->GetType(), kGANull);
        EXPECT_EQ(factory.GetLoadedCount(), 0);
    }
    // The right number with another generation is another object.
    EXPECT_EQ(factory.GetObject(Id(3, 1))->GetType(), kGANull);

    // An entry that points at another object: without a repair scan to look
    // for it elsewhere, a parser error.
    PdfBuilder wrong;
    wrong.Object(1, "<< /Type /Catalog >>");
    const int64_t two = wrong.Object(2, "(two)");
    const int64_t xref = wrong.Position();
    wrong.XRefTable({{0, 65535, 0, false}, {1, 0, wrong.OffsetOf(1), true}, {2, 0, two, true}, {3, 0, two, true},
                     {4, 0, xref + 5, true}},
                    "/Size 5 /Root 1 0 R");
    wrong.StartXRef(xref);
    GADoc damaged = OpenBytes(wrong.Bytes());
    GAObject object;
    EXPECT_EQ(ErrorOf([&] { damaged.GetObject(object, 3); }), 1000110);
    EXPECT_EQ(ErrorOf([&] { damaged.GetObject(object, 4); }), 1000110);
    damaged.GetObject(object, 2);
    EXPECT_EQ(Text(object), "two");
}

// Records the strings and names a walk meets, in order.
class LeafRecorder : public GAVisitor {
public:
    void VisitString(const GAString& string) override { leaves.push_back("(" + Text(string) + ")"); }
    void VisitName(const GAName& name) override {
        GBuffer bytes;
        name.GetString(bytes);
        leaves.push_back("/" + ToString(bytes));
    }
    std::vector<std::string> leaves;
};

TEST_F(NativeFactoryTest, AWalkPassesOverAnObjectThatCannotBeReadAndGoesOnWithTheRest) {
    // Object 5, which the catalog names from a dictionary, an array and a
    // dictionary inside it, holds damage; the walk meets the others as it
    // meets them when object 5 is nothing.
    const auto leavesOf = [&](const std::string& five) {
        PdfBuilder pdf;
        pdf.Object(1,
                   "<< /Type /Catalog /Pages 2 0 R /A 5 0 R /B [3 0 R 5 0 R 4 0 R] /C << /D 5 0 R /E (six) >> >>");
        pdf.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        pdf.Object(3, "(three)");
        pdf.Object(4, "(four)");
        pdf.Object(5, five);
        const int64_t xref = pdf.Position();
        pdf.XRefTable(pdf.Entries(), "/Size 6 /Root 1 0 R");
        pdf.StartXRef(xref);
        GADoc doc = OpenBytes(pdf.Bytes(), 0);
        GADict catalog;
        doc.GetCatalog(catalog);
        LeafRecorder recorder;
        GADeepProcessingStrategy strategy;
        catalog.Accept(recorder, strategy);
        return recorder.leaves;
    };
    const std::vector<std::string> healthy = leavesOf("null");
    std::vector<std::string> sorted = healthy;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"(four)", "(six)", "(three)", "/Catalog", "/Pages"}));
    for (const char* damaged : {"", "<< /A (x) /B >> ]] @@ garbage \x01 )(", "<< /Open [1 2"}) {
        SCOPED_TRACE(damaged);
        std::vector<std::string> leaves;
        ASSERT_NO_THROW(leaves = leavesOf(damaged));
        EXPECT_EQ(leaves, healthy);
    }
}

// A file whose objects 5, 6 and 7 the cross-reference stream places in
// object stream 10; `streamText` is the object stream's dictionary entries
// and data; `extra` more objects.
std::string ObjectStreamFile(const std::string& streamDict, const std::string& streamData,
                             const std::vector<PdfBuilder::StreamEntry>& moreEntries = {},
                             const std::string& extra = "", const std::string& length = "") {
    PdfBuilder pdf;
    const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
    const int64_t ten =
        pdf.Object(10, "<< /Type /ObjStm " + streamDict + " /Length " +
                           (length.empty() ? std::to_string(streamData.size()) : length) + " >>\nstream\n" +
                           streamData + "\nendstream");
    int64_t eleven = 0;
    if (!extra.empty()) eleven = pdf.Object(11, extra);
    const int64_t xref = pdf.Position();
    std::vector<PdfBuilder::StreamEntry> entries = {
        {0, 0, 65535}, {1, static_cast<uint64_t>(one), 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
        {2, 10, 0},    {2, 10, 1},                          {2, 10, 2}, {0, 0, 0}, {0, 0, 0},
        {1, static_cast<uint64_t>(ten), 0}, {1, static_cast<uint64_t>(eleven), 0}, {1, static_cast<uint64_t>(xref), 0}};
    for (const PdfBuilder::StreamEntry& entry : moreEntries) entries.push_back(entry);
    pdf.XRefStream(12, entries, {1, 4, 2}, static_cast<int32_t>(entries.size()), "/Root 1 0 R");
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

TEST_F(NativeFactoryTest, ObjectStreamsLoadAllTheirObjectsAtOnce) {
    GADoc doc = OpenBytes(ObjectStreamFile("/N 3 /First 12", "5 0 6 5 7 9 <<>> [1]"));
    GANativeObjectFactory& factory = Factory(doc);
    GAObject five;
    doc.GetObject(five, 5);
    EXPECT_EQ(five.GetType(), kGADict);
    EXPECT_TRUE(five.IsIndirect());
    EXPECT_EQ(five.GetObjectNumber(), 5u);
    EXPECT_TRUE(factory.IsLoaded(Id(6)));
    // N says three, the stream holds two: the third is null and not entered.
    EXPECT_FALSE(factory.IsLoaded(Id(7)));
    GAObject seven;
    doc.GetObject(seven, 7);
    EXPECT_EQ(seven.GetType(), kGANull);
    // The stream once, its contents for each of the two requests.
    EXPECT_EQ(factory.GetParseCount(), 3);

    // An object already loaded keeps its copy when the stream is read again.
    GAObject six;
    doc.GetObject(six, 6);
    GAArray(six).Append(GANumber(doc, 2, kGADirect));
    GAObject reloaded(factory.ReloadObject(5, 0));
    EXPECT_NE(reloaded.GetObjectImp(), five.GetObjectImp());
    GAObject sixAgain;
    doc.GetObject(sixAgain, 6);
    EXPECT_EQ(sixAgain.GetObjectImp(), six.GetObjectImp());
    EXPECT_EQ(GAArray(sixAgain).GetCount(), 2);
}

TEST_F(NativeFactoryTest, ObjectStreamsThatLoadForEverFail) {
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t number;
        int32_t error = 1000110;
    };
    std::vector<Case> cases;
    // Object stream 10 placed inside itself by the cross-reference data.
    {
        PdfBuilder pdf;
        const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
        pdf.Stream(10, "/Type /ObjStm /N 1 /First 5", "5 0 (five)");
        const int64_t xref = pdf.Position();
        pdf.XRefStream(12, {{0, 0, 65535}, {1, static_cast<uint64_t>(one), 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                            {2, 10, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 10, 1}, {0, 0, 0},
                            {1, static_cast<uint64_t>(xref), 0}},
                       {1, 4, 2}, 13, "/Root 1 0 R");
        pdf.StartXRef(xref);
        cases.push_back({"a stream inside itself", pdf.Bytes(), 5});
    }
    // Two object streams, each placed inside the other.
    {
        PdfBuilder pdf;
        const int64_t one = pdf.Object(1, "<< /Type /Catalog >>");
        const int64_t xref = pdf.Position();
        pdf.XRefStream(12, {{0, 0, 65535}, {1, static_cast<uint64_t>(one), 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                            {2, 10, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 11, 0}, {2, 10, 1},
                            {1, static_cast<uint64_t>(xref), 0}},
                       {1, 4, 2}, 13, "/Root 1 0 R");
        pdf.StartXRef(xref);
        cases.push_back({"streams inside each other", pdf.Bytes(), 5});
    }
    // The Length of object stream 10 is object 6, kept in object stream 10:
    // a Length that cannot be read, so the data end where "endstream" stands
    // and the objects load.
    cases.push_back({"a Length kept in the stream it measures",
                     ObjectStreamFile("/N 2 /First 8", "5 0 6 5 <<>> 15", {}, "", "6 0 R"),
                     5, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GADoc doc = OpenBytes(c.bytes);
        GAObject object;
        const int32_t error = ErrorOf([&] { doc.GetObject(object, static_cast<int32_t>(c.number)); });
        EXPECT_EQ(error, c.error);
        // The document stays usable.
        GADict catalog;
        doc.GetCatalog(catalog);
        EXPECT_TRUE(catalog.Has(GName("Type")));
    }
}

TEST_F(NativeFactoryTest, PurgesDropWhatNobodyHoldsAndKeepEdits) {
    for (int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode ? "writable" : "read-only");
        GADoc doc = OpenBytes(FactoryFile(), mode);
        GANativeObjectFactory& factory = Factory(doc);
        GAObject held;
        doc.GetObject(held, 4);
        {
            GAObject dropped;
            doc.GetObject(dropped, 2);
        }
        // A changed object held by nothing but the table.
        {
            GAObject three;
            doc.GetObject(three, 3);
            GADict(three).Put(GName("Edited"), GANumber(doc, 7, kGADirect));
        }
        // A changed object whose direct part a handle holds.
        GAObject part;
        {
            GAObject one;
            doc.GetObject(one, 1);
            GADict catalog(one);
            catalog.Put(GName("Part"), GAArray(doc, kGADirect));
            catalog.Get(part, GName("Part"));
        }
        SignalLowMemory();
        EXPECT_TRUE(factory.IsLoaded(Id(4)));
        EXPECT_FALSE(factory.IsLoaded(Id(2)));
        EXPECT_TRUE(factory.IsLoaded(Id(1)));
        // Written to the store when there is one; kept when there is not.
        EXPECT_EQ(factory.IsLoaded(Id(3)), mode == 0);
        GAObject three;
        doc.GetObject(three, 3);
        GANumber edited;
        GADict(three).GetNumber(edited, GName("Edited"));
        EXPECT_EQ(edited.GetLong(), 7);
        // Nor does a purge that an unrelated read runs throw.
        for (int32_t i = 0; i < GANativeObjectFactory::kPurgeInterval; ++i) factory.PurgeIfDue();
        GAObject five;
        doc.GetObject(five, 5);
        EXPECT_EQ(GAArray(five).GetCount(), 3);
        GAArray(part).Append(GANumber(doc, 1, kGADirect));
        GAObject one;
        doc.GetObject(one, 1);
        GAArray stillThere;
        GADict(one).GetArray(stillThere, GName("Part"));
        EXPECT_EQ(stillThere.GetCount(), 1);
    }
}

TEST_F(NativeFactoryTest, APurgeFallingDueDuringASaveWaitsForItsEnd) {
    GADoc doc = OpenBytes(FactoryFile());
    GANativeObjectFactory& factory = Factory(doc);
    {
        GAObject dropped;
        doc.GetObject(dropped, 2);
    }
    {
        const GANativeObjectFactory::SaveScope saving(factory);
        for (int32_t i = 0; i < GANativeObjectFactory::kPurgeInterval; ++i) factory.PurgeIfDue();
        EXPECT_TRUE(factory.IsLoaded(Id(2)));
        // Low memory does not wait.
        SignalLowMemory();
        EXPECT_FALSE(factory.IsLoaded(Id(2)));
        {
            GAObject again;
            doc.GetObject(again, 2);
        }
        for (int32_t i = 0; i < GANativeObjectFactory::kPurgeInterval; ++i) factory.PurgeIfDue();
        EXPECT_TRUE(factory.IsLoaded(Id(2)));
    }
    // The first count after the save runs the purge that fell due.
    factory.PurgeIfDue();
    EXPECT_FALSE(factory.IsLoaded(Id(2)));
}

// A catalog whose pages share large arrays (each of more parts than a save
// keeps) beside small objects; returns the bytes.
std::string LargeObjectsFile() {
    std::string large = "[";
    for (int32_t i = 0; i < GANativeObjectFactory::kSaveReleaseParts; ++i) large += std::to_string(i) + " ";
    large += "]";
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [7 0 R 8 0 R] /Count 2 >>");
    pdf.Object(3, large);
    pdf.Object(4, "(four)");
    pdf.Object(5, "<< /Widths " + large + " /Four 4 0 R /Three 3 0 R >>");
    pdf.Object(6, large);
    pdf.Object(7, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Big 3 0 R /Font 5 0 R /More 6 0 R >>");
    pdf.Object(8, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Big 3 0 R /Font 5 0 R /Small 4 0 R >>");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 9 /Root 1 0 R");
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

TEST_F(NativeFactoryTest, ASaveLetsGoOfTheLargeObjectsItHasFinishedWith) {
    GADoc doc = OpenBytes(LargeObjectsFile());
    GANativeObjectFactory& factory = Factory(doc);
    // Read before the save: kept, as outside a save.
    {
        GAObject before;
        doc.GetObject(before, 6);
    }
    factory.ReleaseIdleSaveLoads();
    EXPECT_TRUE(factory.IsLoaded(Id(6)));
    GAObject held;
    {
        const GANativeObjectFactory::SaveScope saving(factory);
        {
            GAObject large;
            doc.GetObject(large, 3);
            GAObject small;
            doc.GetObject(small, 4);
            GAObject edited;
            doc.GetObject(edited, 5);
            GADict(edited).Put(GName("Edited"), GANumber(doc, 1, kGADirect));
        }
        doc.GetObject(held, 3);
        // A handle holds it as well as the table: it stays.
        factory.ReleaseIdleSaveLoads();
        EXPECT_TRUE(factory.IsLoaded(Id(3)));
        held.Reset();
        const int32_t parses = factory.GetParseCount();
        factory.ReleaseIdleSaveLoads();
        EXPECT_FALSE(factory.IsLoaded(Id(3)));
        EXPECT_TRUE(factory.IsLoaded(Id(4)));
        EXPECT_TRUE(factory.IsLoaded(Id(5)));
        EXPECT_TRUE(factory.IsLoaded(Id(6)));
        // Read again when it is used again.
        GAObject again;
        doc.GetObject(again, 3);
        EXPECT_EQ(GAArray(again).GetCount(), GANativeObjectFactory::kSaveReleaseParts);
        EXPECT_EQ(factory.GetParseCount(), parses + 1);
        doc.GetObject(held, 3);
    }
    // What the save read and is still held stays after it, held or not.
    held.Reset();
    factory.ReleaseIdleSaveLoads();
    EXPECT_TRUE(factory.IsLoaded(Id(3)));
    GAObject five;
    doc.GetObject(five, 5);
    EXPECT_TRUE(GADict(five).Has(GName("Edited")));
}

// Letting large objects go and reading them again changes nothing in what
// is written: the file is the same when handles keep every object loaded.
TEST_F(NativeFactoryTest, ASaveThatReadsLargeObjectsAgainWritesTheSameBytes) {
    ovtest::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000000");
    auto save = [&](bool holdAll, const std::string& name) {
        GADoc doc = OpenBytes(LargeObjectsFile());
        std::vector<GAObject> handles;
        for (int32_t number = 1; holdAll && number <= 8; ++number) {
            GAObject object;
            doc.GetObject(object, number);
            handles.push_back(object);
        }
        const std::string target = fScratch.File(name);
        doctest::Native(doc)->Save(GADocSaveParams(0, doctest::Path(target), 0, 0));
        handles.clear();
        doc.Close();
        return ovtest::ReadFileBytes(target);
    };
    const std::string kept = save(true, "kept.pdf");
    const std::string read = save(false, "read.pdf");
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(read, kept);
}

TEST_F(NativeFactoryTest, UnreferencedCreatedObjectsAreDeleted) {
    GADoc doc = OpenBytes(FactoryFile());
    GANativeObjectFactory& factory = Factory(doc);
    GAObject three;
    doc.GetObject(three, 3);
    GADict container(three);
    uint32_t first = 0;
    uint32_t second = 0;
    {
        GADict outer(doc, kGAIndirect);
        GADict inner(doc, kGAIndirect);
        outer.Put(GName("Inner"), inner);
        container.Put(GName("Outer"), outer);
        first = outer.GetObjectNumber();
        second = inner.GetObjectNumber();
        EXPECT_EQ(factory.GetReferenceCount(outer.GetObjectImp()), 1);
        EXPECT_EQ(factory.GetReferenceCount(inner.GetObjectImp()), 1);
    }
    EXPECT_FALSE(factory.DeleteUnreferencedObjects());
    container.Remove(GName("Outer"));
    // The outer one first; that leaves the inner one without references,
    // which the next call deletes.
    EXPECT_TRUE(factory.DeleteUnreferencedObjects());
    EXPECT_FALSE(factory.IsLoaded(Id(first)));
    EXPECT_TRUE(factory.IsLoaded(Id(second)));
    EXPECT_TRUE(factory.DeleteUnreferencedObjects());
    EXPECT_FALSE(factory.IsLoaded(Id(second)));
    EXPECT_FALSE(factory.DeleteUnreferencedObjects());
    // The numbers come back for new objects.
    const GADict reused(doc, kGAIndirect);
    EXPECT_TRUE(reused.GetObjectNumber() == first || reused.GetObjectNumber() == second);
}

TEST_F(NativeFactoryTest, OffsetsOfRevisions) {
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    const int64_t oldTwo = pdf.Object(2, "(old)");
    const int64_t first = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 3 /Root 1 0 R");
    pdf.StartXRef(first);
    const int64_t firstEnd = static_cast<int64_t>(pdf.Bytes().size());
    const int64_t newTwo = pdf.Object(2, "(new)");
    const int64_t three = pdf.Object(3, "(three)");
    const int64_t second = pdf.Position();
    pdf.XRefTable({{2, 0, newTwo, true}, {3, 0, three, true}}, "/Size 4 /Root 1 0 R /Prev " + std::to_string(first));
    pdf.StartXRef(second);
    GADoc doc = OpenBytes(pdf.Bytes(), 0);
    GANativeObjectFactory& factory = Factory(doc);

    GTable<int64_t> ends;
    doc.GetRevisionOffsets(ends);
    ASSERT_EQ(ends.Count(), 2);
    EXPECT_EQ(ends[0], firstEnd);
    EXPECT_EQ(doc.GetObjectOffset(2, 0), newTwo);
    EXPECT_EQ(doc.GetObjectOffsetInRevision(2, 0, 0), oldTwo);
    EXPECT_EQ(doc.GetObjectOffsetInRevision(2, 0, 1), newTwo);
    EXPECT_EQ(ErrorOf([&] { doc.GetObjectOffsetInRevision(3, 0, 0); }), 1000107);
    EXPECT_EQ(ErrorOf([&] { doc.GetObjectOffsetInRevision(2, 0, 2); }), 1000107);
    EXPECT_EQ(ErrorOf([&] { doc.GetObjectOffsetInRevision(2, 0, -1); }), 1000107);
    EXPECT_EQ(doc.FindRevision(firstEnd + 6), 0);
    GTable<GAXRef*> revisions;
    factory.GetRevisionXRefs(revisions);
    ASSERT_EQ(revisions.Count(), 2);
    EXPECT_EQ(revisions[1], static_cast<GAXRef*>(factory.GetXRef()->GetOriginal()));
    EXPECT_FALSE(revisions[0]->IsInUse(Id(3)));
    EXPECT_EQ(factory.GetGeneration(2), 0);
}

TEST_F(NativeFactoryTest, TheLinearizationDictionaryIsTheFirstObject) {
    // Made here: the dictionary first, with every key, then the rest.
    PdfBuilder pdf;
    pdf.Object(7, "<< /Linearized 1 /L 1000 /H [100 20] /O 9 /E 500 /N 1 /T 900 >>");
    pdf.Object(1, "<< /Type /Catalog >>");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 8 /Root 1 0 R");
    pdf.StartXRef(xref);
    GADoc made = OpenBytes(pdf.Bytes());
    const GAObject dict = Factory(made).GetLinearizationDict();
    ASSERT_EQ(dict.GetType(), kGADict);
    EXPECT_EQ(dict.GetObjectNumber(), 7u);
    GADoc plain = OpenBytes(FactoryFile());
    EXPECT_EQ(Factory(plain).GetLinearizationDict().GetType(), kGANull);
    std::string missingKey = pdf.Bytes();
    missingKey.replace(missingKey.find("/T 900"), 6, "/X 900");
    GADoc incomplete = OpenBytes(missingKey);
    EXPECT_EQ(Factory(incomplete).GetLinearizationDict().GetType(), kGANull);

    // Real files: the object qpdf places first in the file, read from the
    // file's bytes. A file updated after it was linearized may start with
    // another object.
    if (!nativetest::HaveTool("qpdf")) GTEST_SKIP() << "no qpdf";
    const std::vector<std::string> corpus = doctest::CorpusFiles();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    int32_t found = 0;
    for (const std::string& path : corpus) {
        const std::string bytes = doctest::ReadFile(path);
        if (bytes.find("/Encrypt") != std::string::npos) continue;
        SCOPED_TRACE(path);
        GADoc doc(doctest::Path(path), GBuffer(), 0);
        const GAObject first = Factory(doc).GetLinearizationDict();
        if (bytes.substr(0, 1024).find("/Linearized") == std::string::npos) {
            EXPECT_EQ(first.GetType(), kGANull);
            continue;
        }
        std::vector<doctest::QpdfEntry> entries;
        ASSERT_TRUE(doctest::QpdfShowXRef(path, entries));
        int64_t lowest = -1;
        for (const doctest::QpdfEntry& entry : entries) {
            if (!entry.compressed && entry.offset > 0 && (lowest < 0 || entry.offset < lowest)) lowest = entry.offset;
        }
        ASSERT_GE(lowest, 0);
        const std::string text = bytes.substr(static_cast<size_t>(lowest), bytes.find("endobj", lowest) - lowest);
        bool all = true;
        for (const char* key : {"/Linearized", "/L ", "/H", "/O ", "/E ", "/N ", "/T "}) {
            all = all && text.find(key) != std::string::npos;
        }
        EXPECT_EQ(first.GetType() == kGADict, all) << text;
        if (all) ++found;
    }
    EXPECT_GT(found, 0);
}

TEST_F(NativeFactoryTest, EqualObjectsAreFound) {
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog >>");
    pdf.Object(2, "<< /A 1 /B [1 2] >>");
    pdf.Object(3, "<< /B [1 2] /A 1 >>");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 4 /Root 1 0 R");
    pdf.StartXRef(xref);
    GADoc doc = OpenBytes(pdf.Bytes());
    GAObject two;
    doc.GetObject(two, 2);
    GAObject equal = two;
    EXPECT_EQ(Factory(doc).FindEquivalent(two), nullptr);
    GAObject three;
    doc.GetObject(three, 3);
    EXPECT_EQ(Factory(doc).FindEquivalent(two), three.GetObjectImp());
    GADict made(doc, kGADirect);
    made.Put(GName("A"), GANumber(doc, 1, kGADirect));
    EXPECT_EQ(Factory(doc).FindEquivalent(made), nullptr);
}

TEST_F(NativeFactoryTest, CorpusObjectsReadWhatQpdfReads) {
    std::vector<std::string> files;
    for (const std::string& path : doctest::CorpusFiles()) {
        if (doctest::ReadFile(path).find("/Encrypt") == std::string::npos) files.push_back(path);
    }
    if (files.empty()) GTEST_SKIP() << "no corpus";
    const int64_t compared = doctest::CompareObjectsWithQpdf(
        files, [](const std::string& path) { return GADoc(doctest::Path(path), GBuffer(), 0); }, fScratch.Path());
    if (compared < 0) GTEST_SKIP() << "no qpdf";
    EXPECT_GT(compared, 100000);
}

}  // namespace

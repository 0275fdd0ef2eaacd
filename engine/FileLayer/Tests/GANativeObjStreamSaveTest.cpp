// The compressed forms of a save: objects flagged compressed go into object
// streams of at most 100 objects or about 1 MiB, and the file then ends
// with a cross-reference stream whose field widths fit its values.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GANativeObjectFactory.h"
#include "GANativeSaveWriter.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GAString.h"
#include "GAFilter.h"
#include "GBuffer.h"
#include "GName.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"
#include "SaveWriterTestSupport.h"

namespace {

using doctest::Path;
using doctest::PdfBuilder;

// Catalog key under which the tests hang their new objects. Once the catalog refers to them they
// are reachable from the document's root.
const GName kKeyItems("OvItems");
const GName kObjStmKeyIndex("OvIndex");
const GName kObjStmKeyRotate("Rotate");

// One object to be placed in a hand-built object stream. There is no generation because objects in
// object streams have generation 0 by definition.
struct Packed {
    uint32_t number;
    std::string text;
};

// An object stream (no filter) holding the objects, its Length as given.
void ObjectStream(PdfBuilder& b, uint32_t number, const std::vector<Packed>& objects, const std::string& length = "") {
    std::string header;
    std::string body;
    for (const Packed& object : objects) {
        // The offset is taken before the body grows, so it counts from the start of the body,
        // which is where First points. For objects 5 and 6 in CompressedFile the header becomes "5
        // 0 6 37 ": the text of 5 is 36 bytes plus its line feed, and First is 9.
        header += std::to_string(object.number) + " " + std::to_string(body.size()) + " ";
        body += object.text + "\n";
    }
    const std::string dict = "/Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
                             std::to_string(header.size());
    // Without a given length the builder writes the stream itself. A given one goes into the
    // dictionary as plain text, so a reference such as "4 0 R" works too and makes a reader
    // resolve another object before it can read this stream.
    if (length.empty()) {
        b.Stream(number, dict, header + body);
    } else {
        // The line feed before "endstream" is not part of the data, so the Length passed in must
        // cover header and body alone.
        b.Object(number, "<< " + dict + " /Length " + length + " >>\nstream\n" + header + body + "\nendstream");
    }
}

// What qpdf shows of the file's object streams: per stream number, the
// stream's text and its decoded data.
struct ObjectStreamView {
    uint32_t number = 0;
    int n = 0;
    int first = 0;
    std::string data;
};

// Reads the integer after the first "key " in the text, or gives -1 when the key is absent. The
// space in the search keeps "/N" from matching a longer name such as "/Names". A key followed by
// something that is no number makes stoi throw.
int IntAfter(const std::string& text, const std::string& key) {
    const size_t at = text.find(key + " ");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + key.size() + 1));
}

// Collects the stream numbers from the compressed entries of the cross-reference data, then
// fetches each stream's dictionary and data. A stream that no entry refers to does not show up.
std::vector<ObjectStreamView> ObjectStreams(const std::string& path, const std::vector<doctest::QpdfEntry>& xref) {
    // The map serves as a sorted set: a stream holding 100 objects is named by 100 entries but
    // listed once, and the result is in ascending order of stream number.
    std::map<uint32_t, bool> numbers;
    for (const auto& entry : xref) {
        if (entry.compressed) numbers[entry.stream] = true;
    }
    std::vector<ObjectStreamView> out;
    for (const auto& number : numbers) {
        ObjectStreamView view;
        view.number = number.first;
        const std::string text = savetest::ObjectText(path, number.first);
        view.n = IntAfter(text, "/N");
        view.first = IntAfter(text, "/First");
        view.data = savetest::StreamData(path, number.first);
        out.push_back(view);
    }
    return out;
}

// Builds the small source files and runs the saves for the tests below. The checks on raw bytes
// run anywhere, while those on the structure need qpdf and are skipped without it.
class ObjStreamSaveTest : public doctest::FileLayerTest {
protected:
    void SetUp() override {
        doctest::FileLayerTest::SetUp();
        fHaveQpdf = ovtest::HaveTool("qpdf");
    }

    // Catalog 1, page tree 2, page 3 with resources 5 and an array 6 kept
    // in object stream 7; cross-reference stream 8.
    std::string CompressedFile() {
        PdfBuilder b("%PDF-1.5\n");
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OvList 6 0 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources 5 0 R /Contents 4 0 R >>");
        b.Stream(4, "", "0 0 1 rg 10 10 50 50 re f");
        ObjectStream(b, 7, {{5, "<< /ProcSet [/PDF] /OvText (five) >>"}, {6, "[1 2 (three) /Four 5 0 R]"}});
        // Taken before the cross-reference stream is written, because object 8 starts here: both
        // its own entry and startxref need this position.
        const int64_t xrefAt = b.Position();
        // The entries are positional: the index in the vector is the object number. Each holds
        // type, second field and third field, and number 0 is the free entry with generation
        // 65535.
        std::vector<PdfBuilder::StreamEntry> entries = {{0, 0, 65535}};
        for (uint32_t n = 1; n <= 4; ++n) entries.push_back({1, static_cast<uint64_t>(b.OffsetOf(n)), 0});
        // Type 2 entries name the object stream and the index within it, so object 5 is the first
        // in stream 7 and object 6, next, the second.
        entries.push_back({2, 7, 0});
        entries.push_back({2, 7, 1});
        entries.push_back({1, static_cast<uint64_t>(b.OffsetOf(7)), 0});
        entries.push_back({1, static_cast<uint64_t>(xrefAt), 0});
        // Field widths of 1, 2 and 2 bytes hold offsets up to 65535, plenty for this file. The 9
        // covers the entries 0 to 8.
        b.XRefStream(8, entries, {1, 2, 2}, 9, "/Root 1 0 R");
        b.StartXRef(xrefAt);
        return b.Bytes();
    }

    // A classic file: catalog 1, page tree 2, page 3, and object 7 with
    // generation 3.
    std::string ClassicFile() {
        PdfBuilder b;
        b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OvSeven 7 3 R >>");
        b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
        b.Object(7, "<< /OvGeneration 3 >>", 3);
        // The numbers 4 to 6 are not used, so Size is 8, one more than the highest number,
        // although the file has four objects.
        b.StartXRef(b.XRefTable(b.Entries(), "/Root 1 0 R /Size 8"));
        return b.Bytes();
    }

    // Saves the classic file with `count` new objects in an array of the
    // catalog, each made by `make` and flagged compressed when asked: the
    // same document with and without object streams.
    void SaveWithNewObjects(const std::string& target, int count, bool compressed,
                            const std::function<GAObject(const GADoc&, int)>& make) {
        // Written anew on each call from the same bytes, so the plain and the packed save of one
        // test start from an identical document.
        const std::string source = Write("classic.pdf", ClassicFile());
        savetest::SaveTo(source, target, 0, [&](const GADoc& doc) {
            GADict catalog;
            doc.GetCatalog(catalog);
            // The array is direct and thus part of the catalog. The save gains no indirect object
            // beyond those from `make`, which keeps the counts per object stream exact.
            const GAArray items(doc, kGADirect);
            for (int i = 0; i < count; ++i) {
                const GAObject object = make(doc, i);
                if (compressed) object.SetCompressed(true);
                items.Append(object);
            }
            // Put last, once the array is filled. Without this step nothing would refer to the new
            // objects.
            catalog.Put(kKeyItems, items);
        });
    }

    bool fHaveQpdf = false;
};

// Saves a file that already has an object stream in full, with no edit and no flag set by the
// test. The objects that were compressed must be so again, and the others must not.
TEST_F(ObjStreamSaveTest, CompressedObjectsStayInObjectStreamsBehindAStreamSection) {
    const std::string source = Write("compressed.pdf", CompressedFile());
    const std::string target = fScratch.File("saved.pdf");
    savetest::SaveTo(source, target, 0);
    const std::string bytes = ovtest::ReadFileBytes(target);
    EXPECT_EQ(bytes.find("trailer"), std::string::npos);
    EXPECT_NE(bytes.find("/Type /ObjStm"), std::string::npos);
    const int64_t startxref = savetest::LastStartXRef(bytes);
    // Runs from the position in startxref to the end of the file, so the searches below see the
    // cross-reference stream and not the objects before it.
    const std::string section = bytes.substr(static_cast<size_t>(startxref));
    EXPECT_NE(section.find("/Type /XRef"), std::string::npos);
    // A full save writes a single section, so there is no earlier one to point to.
    EXPECT_EQ(section.find("/Prev"), std::string::npos);
    // The line end that closes the objects comes right before the section.
    EXPECT_EQ(bytes.substr(static_cast<size_t>(startxref) - 8, 8), "\rendobj\r");
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\r%%EOF\r\n");
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    EXPECT_EQ(savetest::CheckedLikeOriginal(source, target), "");
    EXPECT_EQ(savetest::CompareGraphs(source, target, fScratch.Path()), "");

    std::vector<doctest::QpdfEntry> xref;
    ASSERT_TRUE(doctest::QpdfShowXRef(target, xref));
    int compressed = 0;
    uint32_t own = 0;
    int64_t largest = 0;
    // One pass gathers three things: how many objects are compressed, which number the section has
    // (the entry whose offset equals startxref), and the largest offset, from which the expected
    // field width follows.
    for (const auto& entry : xref) {
        if (entry.compressed) ++compressed;
        if (!entry.compressed && entry.offset == startxref) own = entry.number;
        if (!entry.compressed) largest = std::max(largest, entry.offset);
    }
    // The resources and the array; catalog, tree and page stay outside.
    EXPECT_EQ(compressed, 2);
    // The section lists itself, at its own position, with generation 0.
    ASSERT_NE(own, 0u);
    EXPECT_EQ(section.find(std::to_string(own) + " 0 obj\r<<"), 0u);
    // Widths: 2 bytes for generation 65535 of entry 0, offsets below 65536.
    const std::string text = savetest::ObjectText(target, own);
    // The middle width depends on the largest offset: 255 still fits one byte, 256 needs two. The
    // last width is 2 because 65535 does.
    EXPECT_NE(text.find("/W [ 1 " + std::to_string(largest > 255 ? 2 : 1) + " 2 ]"), std::string::npos) << text;

    // "First" is one past the header, and every offset from it points past
    // the separator that starts the object's text.
    const std::vector<ObjectStreamView> streams = ObjectStreams(target, xref);
    ASSERT_EQ(streams.size(), 1u);
    const ObjectStreamView& view = streams[0];
    EXPECT_EQ(view.n, 2);
    // Must hold before the next lines, which subtract 1 from First and read the byte before an
    // object's text.
    ASSERT_GT(view.first, 0);
    ASSERT_LE(static_cast<size_t>(view.first), view.data.size());
    // Leaves out the byte just before First, which is the separator of the first object. What
    // remains is the number and offset pairs, closed by a space.
    const std::string header = view.data.substr(0, static_cast<size_t>(view.first) - 1);
    std::istringstream pairs(header);
    int number = 0;
    int offset = 0;
    int listed = 0;
    // Ends when no full pair is left, so `listed` counts the pairs really present and can be held
    // against N.
    while (pairs >> number >> offset) {
        ++listed;
        const size_t at = static_cast<size_t>(view.first + offset);
        ASSERT_LT(at, view.data.size());
        const char separator = view.data[at - 1];
        EXPECT_TRUE(separator == '\r' || separator == ' ') << number;
        // The two packed objects are a dictionary and an array, so their text has to begin with
        // one of these brackets. An offset wrong by one would land on the separator or inside the
        // text.
        EXPECT_TRUE(view.data[at] == '<' || view.data[at] == '[') << number;
    }
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(header.back(), ' ');
}

// Saves the same 101 dictionaries once plainly and once flagged. The plain file is the reference:
// the graphs must be equal, and the packed file must split them into 100 and 1.
TEST_F(ObjStreamSaveTest, TheHundredAndFirstObjectStartsASecondStream) {
    const std::string plain = fScratch.File("plain.pdf");
    const std::string packed = fScratch.File("packed.pdf");
    auto make = [](const GADoc& doc, int i) {
        const GADict dict(doc, kGAIndirect);
        // A different value in each dictionary lets the graph comparison notice objects that were
        // swapped or written twice.
        dict.Put(kObjStmKeyIndex, GANumber(doc, i, kGADirect));
        return GAObject(dict);
    };
    SaveWithNewObjects(plain, 101, false, make);
    SaveWithNewObjects(packed, 101, true, make);
    EXPECT_EQ(ovtest::ReadFileBytes(plain).find("/ObjStm"), std::string::npos);
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    EXPECT_EQ(savetest::CheckedLikeOriginal(plain, packed), "");
    EXPECT_EQ(savetest::CompareGraphs(plain, packed, fScratch.Path()), "");
    std::vector<doctest::QpdfEntry> xref;
    ASSERT_TRUE(doctest::QpdfShowXRef(packed, xref));
    const std::vector<ObjectStreamView> streams = ObjectStreams(packed, xref);
    std::vector<int> counts;
    for (const auto& view : streams) counts.push_back(view.n);
    // The views come in order of stream number, which need not be the order in which the streams
    // were filled, so the counts are sorted before they are compared.
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{1, 100}));
}

// With four objects the limit of 100 is far away, so the split can come from the size alone. Two
// strings make 800,000 bytes, under 1,048,576; the third brings 1,200,000 and closes the stream,
// which gives 3 and 1.
TEST_F(ObjStreamSaveTest, AStreamClosesOnceItPassesOneMebibyte) {
    const std::string plain = fScratch.File("plain.pdf");
    const std::string packed = fScratch.File("packed.pdf");
    // Four strings of 400,000 bytes: the third pushes the first stream past
    // the limit and stays in it; the fourth starts the next one.
    auto make = [](const GADoc& doc, int i) {
        // Each string repeats its own letter, 'a' to 'd', so a mix-up between them shows in the
        // graph comparison.
        const std::string text(400000, static_cast<char>('a' + i));
        return GAObject(GAString(doc, doctest::ToBuffer(text), kGAIndirect));
    };
    SaveWithNewObjects(plain, 4, false, make);
    SaveWithNewObjects(packed, 4, true, make);
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    EXPECT_EQ(savetest::CheckedLikeOriginal(plain, packed), "");
    EXPECT_EQ(savetest::CompareGraphs(plain, packed, fScratch.Path()), "");
    std::vector<doctest::QpdfEntry> xref;
    ASSERT_TRUE(doctest::QpdfShowXRef(packed, xref));
    std::vector<int> counts;
    for (const auto& view : ObjectStreams(packed, xref)) counts.push_back(view.n);
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{1, 3}));
}

TEST_F(ObjStreamSaveTest, AStreamFlaggedCompressedIsWrittenOnItsOwn) {
    // A stream cannot stand inside an object stream, even when the
    // factory's flag says so; the dictionary next to it can.
    const std::string plain = fScratch.File("plain.pdf");
    const std::string packed = fScratch.File("packed.pdf");
    // Captured by reference, so that switching it between the two saves changes what the same
    // `make` does.
    bool flagStream = false;
    auto make = [&flagStream](const GADoc& doc, int i) {
        // Item 1 is the dictionary, which may be packed; item 0 is the stream.
        if (i == 1) return GAObject(GADict(doc, kGAIndirect));
        GTable<GAFilter> none;
        const GAStream stream(doc, GADict(doc, kGADirect), doctest::ToBuffer("stream data"), none, 0);
        const GAObjectId id(stream.GetObjectNumber(), stream.GetGeneration());
        // Sets the flag in the factory by object id. SaveWithNewObjects sets it on the returned
        // object as well, but only after this.
        if (flagStream) doctest::Native(doc)->Factory().SetCompressed(id, true);
        return GAObject(stream);
    };
    SaveWithNewObjects(plain, 2, false, make);
    flagStream = true;
    SaveWithNewObjects(packed, 2, true, make);
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    EXPECT_EQ(savetest::QpdfCheck(packed).status, 0) << savetest::QpdfCheck(packed).output;
    EXPECT_EQ(savetest::CompareGraphs(plain, packed, fScratch.Path()), "");
    std::vector<doctest::QpdfEntry> xref;
    ASSERT_TRUE(doctest::QpdfShowXRef(packed, xref));
    std::vector<int> counts;
    for (const auto& view : ObjectStreams(packed, xref)) counts.push_back(view.n);
    // One object stream with one object, the dictionary. Had the stream been packed too, the count
    // would be 2.
    EXPECT_EQ(counts, std::vector<int>{1});
}

TEST_F(ObjStreamSaveTest, AnObjectWithAGenerationStaysOutsideObjectStreams) {
    // An update of a classic file: object 7 (generation 3) and a new object
    // are both flagged compressed; only the new one goes into a stream, and
    // the update ends with a stream section since it wrote one.
    const std::string original = ClassicFile();
    const std::string source = Write("classic.pdf", original);
    const std::string target = fScratch.File("updated.pdf");
    savetest::SaveTo(source, target, GADocSaveParams::kIncremental, [](const GADoc& doc) {
        GAObject seven;
        doc.GetObject(seven, 7);
        // The edit changes object 7, so the update has to write it again, and the value is looked
        // for at the end of the test.
        GADict(seven).Put(kObjStmKeyIndex, GANumber(doc, 7, kGADirect));
        seven.SetCompressed(true);
        const GADict added(doc, kGAIndirect);
        added.Put(kObjStmKeyIndex, GANumber(doc, 8, kGADirect));
        added.SetCompressed(true);
        GADict catalog;
        doc.GetCatalog(catalog);
        catalog.Put(kKeyItems, added);
    });
    const std::string bytes = ovtest::ReadFileBytes(target);
    // An incremental save appends, so the original must remain byte for byte as the start of the
    // file. What follows it is the update.
    ASSERT_EQ(bytes.substr(0, original.size()), original);
    const std::string update = bytes.substr(original.size());
    // Object 7 appears in the update as an object of its own with generation 3. A type 2 entry has
    // no field for a generation, so packing the object would lose the 3.
    EXPECT_NE(update.find("\r7 3 obj"), std::string::npos);
    EXPECT_NE(update.find("/Type /ObjStm"), std::string::npos);
    EXPECT_EQ(update.find("trailer"), std::string::npos);
    const std::string section = bytes.substr(static_cast<size_t>(savetest::LastStartXRef(bytes)));
    // The new section is a stream while the old one is a classic table; Prev still links them by
    // the position of the old one.
    EXPECT_NE(section.find("/Prev " + std::to_string(savetest::LastStartXRef(original))), std::string::npos);
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    savetest::GraphOptions options;
    // The keys the test itself adds would count as differences, so they are left out. Everything
    // else must match the source.
    options.ignoredKeys = {"/OvIndex", "/OvItems"};
    EXPECT_EQ(savetest::CheckedLikeOriginal(source, target), "");
    EXPECT_EQ(savetest::CompareGraphs(source, target, fScratch.Path(), options), "");
    std::vector<doctest::QpdfEntry> xref;
    ASSERT_TRUE(doctest::QpdfShowXRef(target, xref));
    int compressed = 0;
    // The entries qpdf shows cover the whole file, old section and update together, so the count
    // of 1 also proves that no older object moved into a stream.
    for (const auto& entry : xref) {
        if (entry.number == 7) {
            EXPECT_FALSE(entry.compressed);
            EXPECT_EQ(entry.generation, 3);
        }
        if (entry.compressed) ++compressed;
    }
    EXPECT_EQ(compressed, 1);
    EXPECT_NE(savetest::ObjectText(target, 7, 3).find("/OvIndex 7"), std::string::npos);
}

TEST_F(ObjStreamSaveTest, AnUpdateGivesNoNewObjectANumberTheFileStillReads) {
    // Objects 4 and 5 are the Lengths of the object streams 9 and 10:
    // nothing from the trailer reaches them, yet the streams read them.
    PdfBuilder b("%PDF-1.5\n");
    // The catalog reaches objects 6 and 7, which lie in the streams 9 and 10. Reading them takes
    // the Lengths in 4 and 5, though no object reachable from here refers to those numbers.
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OvA 6 0 R /OvB 7 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    const std::vector<Packed> first = {{6, "<< /OvSix 6 >>"}};
    const std::vector<Packed> second = {{7, "<< /OvSeven 7 >>"}};
    // The data of each stream is 5 bytes of header and the text.
    const std::string lengthA = std::to_string(std::string("6 0 << /OvSix 6 >>\n").size());
    const std::string lengthB = std::to_string(std::string("7 0 << /OvSeven 7 >>\n").size());
    // The Lengths are objects of their own: 4 holds the number 19 and 5 holds 21.
    b.Object(4, lengthA);
    b.Object(5, lengthB);
    ObjectStream(b, 9, first, "4 0 R");
    ObjectStream(b, 10, second, "5 0 R");
    const int64_t xrefAt = b.Position();
    std::vector<PdfBuilder::StreamEntry> entries = {{0, 0, 65535}};
    for (uint32_t n = 1; n <= 5; ++n) entries.push_back({1, static_cast<uint64_t>(b.OffsetOf(n)), 0});
    entries.push_back({2, 9, 0});
    entries.push_back({2, 10, 0});
    // Number 8 is free with generation 65535, the highest there is, so it may not be used again.
    // That is why the check below looks for it along with 4 and 5.
    entries.push_back({0, 0, 65535});
    entries.push_back({1, static_cast<uint64_t>(b.OffsetOf(9)), 0});
    entries.push_back({1, static_cast<uint64_t>(b.OffsetOf(10)), 0});
    entries.push_back({1, static_cast<uint64_t>(xrefAt), 0});
    b.XRefStream(11, entries, {1, 2, 2}, 12, "/Root 1 0 R");
    b.StartXRef(xrefAt);
    const std::string source = Write("lengths.pdf", b.Bytes());
    // Checks the hand-built source first, so that a complaint about the saved file can be laid to
    // the save.
    if (fHaveQpdf) {
        ASSERT_EQ(savetest::QpdfCheck(source).status, 0) << savetest::QpdfCheck(source).output;
    }

    const std::string target = fScratch.File("updated.pdf");
    savetest::SaveTo(source, target, GADocSaveParams::kIncremental, [](const GADoc& doc) {
        GAObject page;
        doc.GetObject(page, 3);
        GADict(page).Put(kObjStmKeyRotate, GANumber(doc, 90, kGADirect));
        // The new object and the object stream that holds it both need numbers, and so does the
        // new cross-reference stream. This is where a careless choice would take 4, 5 or 8.
        const GADict added(doc, kGAIndirect);
        added.SetCompressed(true);
        GADict catalog;
        doc.GetCatalog(catalog);
        catalog.Put(kKeyItems, added);
    });
    const std::string bytes = ovtest::ReadFileBytes(target);
    // The search starts after the source's bytes, where the update begins, so the original objects
    // 4 and 5 are not found. The leading "\r" keeps "4 0 obj" from matching within "14 0 obj".
    for (const char* taken : {"\r4 0 obj", "\r5 0 obj", "\r8 0 obj"}) {
        EXPECT_EQ(bytes.find(taken, b.Bytes().size()), std::string::npos) << taken;
    }
    EXPECT_NE(bytes.substr(static_cast<size_t>(savetest::LastStartXRef(bytes))).find("/Type /XRef"),
              std::string::npos);
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    EXPECT_EQ(savetest::QpdfCheck(target).status, 0) << savetest::QpdfCheck(target).output;
    savetest::GraphOptions options;
    options.ignoredKeys = {"/Rotate", "/OvItems"};
    EXPECT_EQ(savetest::CompareGraphs(source, target, fScratch.Path(), options), "");
}

// Saves a read-only document to another path, once in full and once linearized, and then tries to
// save it over itself. The copies must succeed and the last save must fail, and in all three the
// source file stays as it was.
TEST_F(ObjStreamSaveTest, AReadOnlyDocumentSavesACopyWithItsObjectStreams) {
    // The object streams (and the hint stream of a linearized copy) are the
    // writer's own objects, no changes of the document.
    const std::string original = CompressedFile();
    struct Case {
        const char* name;
        uint32_t flags;
    };
    const Case cases[] = {{"full", 0}, {"linearized", GADocSaveParams::kLinearized}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = Write(std::string("read-only-") + c.name + ".pdf", original);
        const std::string target = fScratch.File(std::string("copy-") + c.name + ".pdf");
        GADoc doc(Path(source), GBuffer(), 0);
        doctest::Native(doc)->Save(GADocSaveParams(c.flags, Path(target), 0, 0));
        // Saving the copy must not turn the document writable as a side effect.
        EXPECT_FALSE(doctest::Native(doc)->IsWritable());
        doc.Close();
        EXPECT_EQ(ovtest::ReadFileBytes(source), original);
        if (c.flags == 0) {
            EXPECT_NE(ovtest::ReadFileBytes(target).find("/Type /ObjStm"), std::string::npos);
        }
        // Goes on with the next case instead of skipping, since GTEST_SKIP would return from the
        // test and leave out the check after the loop.
        if (!fHaveQpdf) continue;
        EXPECT_EQ(savetest::CheckedLikeOriginal(source, target), "");
        EXPECT_EQ(savetest::CompareGraphs(source, target, fScratch.Path()), "");
    }

    // Over its own file a read-only document still cannot write them.
    const std::string source = Write("read-only-itself.pdf", original);
    GADoc doc(Path(source), GBuffer(), 0);
    // These parameters name no target, so the save is aimed at the document's own file and has to
    // be refused with this error.
    EXPECT_EQ(ovtest::ThrownId([&] { doctest::Native(doc)->Save(GADocSaveParams(0)); }), 1000104);
    doc.Close();
    EXPECT_EQ(ovtest::ReadFileBytes(source), original);
}

// The same full save as above on real files, where the numbering and contents of the object
// streams are not chosen by the test.
TEST_F(ObjStreamSaveTest, ReadOnlyRealFilesWithObjectStreamsSaveInFullElsewhere) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    const char* const samples[] = {
        "bug1865341.pdf", "doc_actions.pdf", "type4psfunc.pdf", "issue11279.pdf",
        "bug1708041.pdf", "annotation-choice-widget.pdf", "issue16176.pdf",
    };
    int tried = 0;
    for (const char* name : samples) {
        const std::string file = corpus + "/" + name;
        const std::string original = ovtest::ReadFileBytes(file);
        // A sample that is not in the corpus reads as empty and is passed over, so a partial
        // corpus still tests what it has.
        if (original.empty()) continue;
        SCOPED_TRACE(name);
        ++tried;
        const std::string target = fScratch.File("copy.pdf");
        GADoc doc(Path(file), GBuffer(), 0);
        doctest::Native(doc)->Save(GADocSaveParams(0, Path(target), 0, 0));
        doc.Close();
        EXPECT_EQ(ovtest::ReadFileBytes(file), original);
        EXPECT_NE(ovtest::ReadFileBytes(target).find("/Type /ObjStm"), std::string::npos);
        EXPECT_EQ(savetest::CheckedLikeOriginal(file, target), "");
        EXPECT_EQ(savetest::CompareGraphs(file, target, fScratch.Path()), "");
    }
    // If no sample was found the loop checked nothing, and a skip says so where a pass would
    // mislead.
    if (tried == 0) GTEST_SKIP() << "none of the sample files is in the corpus";
}

// Feeds a current width and a value and expects the wider of the two needs. A writer can thus run
// over all its values and carry the width along.
TEST(ObjStreamSaveWidths, AFieldIsAsWideAsTheHighestByteInUseAndNeverShrinks) {
    struct Case {
        int32_t width;
        int64_t value;
        int32_t expected;
    };
    // The width follows from the highest byte that is not zero: 0xFFFF fills two bytes, 0x10000
    // needs a third. In {4, 0x100, 4} two bytes would do but the 4 stays, and in {3, 1 << 40, 6}
    // the value wins.
    const Case cases[] = {
        {1, 0, 1},
        {1, 0xFF, 1},
        {1, 0x100, 2},
        {1, 65535, 2},
        {1, 0x10000, 3},
        {1, 0xFFFFFF, 3},
        {1, 0x1000000, 4},
        {1, int64_t(1) << 32, 5},
        {1, int64_t(1) << 40, 6},
        {1, int64_t(1) << 48, 7},
        {1, (int64_t(1) << 56) - 1, 7},
        // The top byte is not looked at.
        {1, int64_t(1) << 56, 1},
        {4, 0x100, 4},
        {3, int64_t(1) << 40, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GANativeSaveWriter::XRefFieldWidth(c.width, c.value), c.expected) << c.width << " " << c.value;
    }
}

}  // namespace

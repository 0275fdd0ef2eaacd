// Saving file-backed documents: full saves with their new numbering,
// classic tables and trailers, incremental updates after the file's bytes,
// merging of equal objects, the free chain, and real files that must come
// out as the same document for qpdf and render the same with pdftoppm.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GAFilter.h"
#include "GAStream.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GANativeSaveWriter.h"
#include "GANumber.h"
#include "GASaveInfoTable.h"
#include "GBuffer.h"
#include "GMemoryOutStream.h"
#include "GName.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"
#include "SaveWriterTestSupport.h"

namespace {

using doctest::ErrorOf;
using doctest::Path;
using doctest::PdfBuilder;
using savetest::ClassicSection;

const GName kKeyRotate("Rotate");
const GName kKeyAdded("OvAdded");
const GName kKeyIndex("OvIndex");
const GName kKeyPages("Pages");
const GName kKeyKids("Kids");

// The binary comment after the header line.
std::string BinaryComment() {
    std::string text = "%";
    for (int b = 0x80; b <= 0xFC; b += 4) text.push_back(static_cast<char>(b));
    return text + "\r";
}

// The number of the reference that the key holds in qpdf's text of an
// object ("/Key 12 0 R"), 0 when there is none.
uint32_t ReferenceIn(const std::string& objectText, const std::string& key) {
    const size_t at = objectText.find(key + " ");
    if (at == std::string::npos) return 0;
    return static_cast<uint32_t>(std::stoul(objectText.substr(at + key.size() + 1)));
}

class SaveWriterTest : public doctest::FileLayerTest {
protected:
    void SetUp() override {
        doctest::FileLayerTest::SetUp();
        fHaveQpdf = ovtest::HaveTool("qpdf");
    }

    // Catalog 5, page tree 9 and page 12 (generation 2) with its contents 14,
    // in a classic table that lists the numbers in use only.
    std::string NumberedFile() {
        PdfBuilder b;
        b.Object(5, "<< /Type /Catalog /Pages 9 0 R >>");
        b.Object(9, "<< /Type /Pages /Kids [12 2 R] /Count 1 >>");
        b.Object(12, "<< /Type /Page /Parent 9 0 R /MediaBox [0 0 200 200] /Contents 14 0 R >>", 2);
        b.Stream(14, "", "0 0 1 rg 20 20 100 100 re f");
        b.StartXRef(b.XRefTable(b.Entries(), "/Root 5 0 R /Size 15"));
        return b.Bytes();
    }

    // "" when qpdf finds the saved file sound and the same document as the
    // original.
    std::string AgreesWith(const std::string& original, const std::string& saved,
                           const savetest::GraphOptions& options = savetest::GraphOptions()) {
        std::string check = savetest::CheckedLikeOriginal(original, saved);
        if (!check.empty()) return check;
        return savetest::CompareGraphs(original, saved, fScratch.Path(), options);
    }

    bool fHaveQpdf = false;
};

// ---------------------------------------------------------------------------
// Full saves

TEST_F(SaveWriterTest, AFullSaveNumbersTheObjectsFromOneInTableOrder) {
    const std::string source = Write("numbered.pdf", NumberedFile());
    const std::string target = fScratch.File("full.pdf");
    savetest::SaveTo(source, target, 0);
    const std::string bytes = ovtest::ReadFileBytes(target);

    // Header and binary comment.
    const std::string header = "%PDF-1.4\r" + BinaryComment();
    ASSERT_EQ(header.size(), 43u);
    ASSERT_EQ(bytes.substr(0, header.size()), header);

    // The numbers go to the records in the table's order: 1, 2, 3, 4 with
    // generation 0, also for the object that had generation 2.
    GASaveInfoTable order;
    for (const GAObjectId& id : {GAObjectId(5, 0), GAObjectId(9, 0), GAObjectId(12, 2), GAObjectId(14, 0)}) {
        order.Set(id, GASaveInfo(id.GetNumber(), id.GetGeneration()));
    }
    std::map<uint32_t, uint32_t> expected;  // old -> new
    uint32_t next = 1;
    for (int32_t i = order.GetRecords().FirstEntry(); i >= 0; i = order.GetRecords().NextEntry(i)) {
        expected[order.GetRecords().KeyAt(i).GetNumber()] = next++;
    }

    // One classic section: the free head, then the objects, each offset at
    // its "N 0 obj" right after a line end; the first one right after the
    // header.
    const int64_t startxref = savetest::LastStartXRef(bytes);
    const ClassicSection section = savetest::ReadClassicSection(bytes, startxref);
    ASSERT_TRUE(section.found);
    ASSERT_EQ(section.runs, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 5}}));
    EXPECT_EQ(bytes.substr(static_cast<size_t>(startxref), 29), "xref\r0 5\r0000000000 65535 f\r\n");
    EXPECT_EQ(section.lines.at(0).kind, 'f');
    EXPECT_EQ(section.lines.at(0).generation, 65535u);
    int64_t smallest = -1;
    for (uint32_t n = 1; n <= 4; ++n) {
        const ClassicSection::Line& line = section.lines.at(n);
        EXPECT_EQ(line.kind, 'n');
        EXPECT_EQ(line.generation, 0u);
        const std::string at = "\r" + std::to_string(n) + " 0 obj";
        EXPECT_EQ(bytes.substr(static_cast<size_t>(line.value) - 1, at.size()), at) << n;
        if (smallest < 0 || line.value < smallest) smallest = line.value;
    }
    EXPECT_EQ(smallest, static_cast<int64_t>(header.size()) + 1);
    // The objects are written in the order they were numbered.
    for (uint32_t n = 1; n < 4; ++n) EXPECT_LT(section.lines.at(n).value, section.lines.at(n + 1).value);
    // The table ends with the last object's "\r", then the trailer.
    EXPECT_EQ(bytes.substr(static_cast<size_t>(startxref) - 8, 8), "\rendobj\r");
    EXPECT_EQ(section.trailer.find("\r"), 0u);
    EXPECT_NE(section.trailer.find("/Size 5"), std::string::npos);
    EXPECT_NE(section.trailer.find("/Root " + std::to_string(expected[5]) + " 0 R"), std::string::npos);
    EXPECT_EQ(section.trailer.find("/Prev"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "\r%%EOF\r\n");
    EXPECT_EQ(bytes.find("/ObjStm"), std::string::npos);

    // References carry the new numbers.
    const std::string pages = "\r" + std::to_string(expected[9]) + " 0 obj\r<< ";
    const size_t pagesAt = bytes.find(pages);
    ASSERT_NE(pagesAt, std::string::npos);
    EXPECT_NE(bytes.find("[ " + std::to_string(expected[12]) + " 0 R\r]", pagesAt), std::string::npos);

    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    EXPECT_EQ(AgreesWith(source, target), "");
    const std::string pixels = savetest::ComparePixels(source, target, fScratch.Path());
    if (pixels.rfind("skip", 0) != 0) {
        EXPECT_EQ(pixels, "");
    }
}

// With SOURCE_DATE_EPOCH set, a save stamps that moment and derives the
// identifiers from the document: the same file saved from and into other
// folders, under other names (an editor writes a file of a made-up name and
// then puts it in place), gives the same bytes. Without it each save is
// unique.
TEST_F(SaveWriterTest, AReproducibleSaveGivesTheSameBytesWhereverItIsMade) {
    auto saveIn = [&](const std::string& folder, const std::string& name = "numbered.pdf") {
        mkdir(fScratch.File(folder).c_str(), 0700);
        const std::string source = Write(folder + "/" + name, NumberedFile());
        const std::string target = fScratch.File(folder + "/." + name + ".saved");
        GADoc doc(Path(source));
        doc.Save(GADocSaveParams(0, Path(target), 0, 0));
        doc.Close();
        return ovtest::ReadFileBytes(target);
    };
    std::string first, second, again;
    {
        ovtest::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000000");
        first = saveIn("a");
        second = saveIn("b");
        EXPECT_EQ(saveIn("b2", ".numbered.pdf.x3Zq9T"), first);
    }
    {
        ovtest::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000001");
        again = saveIn("c");
    }
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("/ModDate (D:20231114221320Z)"), std::string::npos) << first;
    EXPECT_NE(first.find("/ID\r[ <"), std::string::npos);
    // Another moment is another file.
    EXPECT_NE(again, first);
    // The clock and random bytes otherwise; a value that is not a count of
    // seconds is not taken for one.
    for (const char* value : {"", "17e8", "-5", "99999999999999999999"}) {
        ovtest::ScopedEnv epoch("SOURCE_DATE_EPOCH", value);
        const std::string tag = std::to_string(std::string(value).size());
        const std::string one = saveIn("d" + tag);
        const std::string two = saveIn("e" + tag);
        EXPECT_NE(one, two) << value;
        EXPECT_EQ(one.find("D:20231114221320"), std::string::npos) << value;
    }
}

TEST_F(SaveWriterTest, TheCatalogsMetadataIsTheLastObjectWritten) {
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Metadata 3 0 R >>");
    b.Stream(3, "/Type /Metadata /Subtype /XML", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    b.Object(5, "<< /Producer (fixture) >>");
    b.StartXRef(b.XRefTable(b.Entries(), "/Root 1 0 R /Info 5 0 R /Size 6"));
    const std::string source = Write("metadata.pdf", b.Bytes());
    const std::string target = fScratch.File("saved.pdf");
    savetest::SaveTo(source, target, 0);
    const std::string bytes = ovtest::ReadFileBytes(target);

    const ClassicSection section = savetest::ReadClassicSection(bytes, savetest::LastStartXRef(bytes));
    ASSERT_TRUE(section.found);
    ASSERT_EQ(section.lines.size(), 6u);
    int64_t last = 0;
    uint32_t lastNumber = 0;
    for (const auto& line : section.lines) {
        if (line.second.kind == 'n' && line.second.value > last) {
            last = line.second.value;
            lastNumber = line.first;
        }
    }
    const std::string text = bytes.substr(static_cast<size_t>(last));
    EXPECT_EQ(text.find(std::to_string(lastNumber) + " 0 obj\r<< "), 0u);
    EXPECT_NE(text.find("/Subtype /XML"), std::string::npos);
    EXPECT_LT(text.find("\rendstream\rendobj\rxref\r"), text.size()) << text;
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    EXPECT_EQ(AgreesWith(source, target), "");
}

TEST_F(SaveWriterTest, AReferenceToNothingStaysAReferenceToNothing) {
    // 3 is in no section: the reference reads as null. Renumbered, the
    // file's objects take 1 to 4; the reference must not come to name one.
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OvLinks [3 0 R 6 0 R] >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /OvNext 5 0 R >>");
    b.Object(5, "<< /OvData 7 >>");
    b.Object(7, "(seven)");
    b.StartXRef(b.XRefTable(b.Entries(), "/Root 1 0 R /Size 8"));
    const std::string source = Write("dangling.pdf", b.Bytes());
    const std::string target = fScratch.File("saved.pdf");
    savetest::SaveTo(source, target, 0);
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    // The graph comparison resolves both references to nothing.
    EXPECT_EQ(AgreesWith(source, target), "");
    const std::string catalog = savetest::ObjectText(target, 1);
    const size_t links = catalog.find("/OvLinks [ ");
    ASSERT_NE(links, std::string::npos) << catalog;
    const uint32_t missing = static_cast<uint32_t>(std::stoul(catalog.substr(links + 11)));
    EXPECT_GT(missing, 4u);
    EXPECT_EQ(savetest::ObjectText(target, missing), "null\n");
}

TEST_F(SaveWriterTest, MergingWritesEqualObjectsOnceAndKeepsAnnotationArrays) {
    // Two equal resource dictionaries (5, 6); two equal annotation arrays,
    // each the value of a page's "Annots" (7, 8), and a third equal array
    // reached from the catalog (9).
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OvSame 9 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources 5 0 R /Annots 7 0 R >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources 6 0 R /Annots 8 0 R >>");
    b.Object(5, "<< /ProcSet [/PDF /Text] >>");
    b.Object(6, "<< /ProcSet [/PDF /Text] >>");
    b.Object(7, "[]");
    b.Object(8, "[]");
    b.Object(9, "[]");
    b.StartXRef(b.XRefTable(b.Entries(), "/Root 1 0 R /Size 10"));
    const std::string source = Write("merge.pdf", b.Bytes());
    const std::string merged = fScratch.File("merged.pdf");
    const std::string plain = fScratch.File("plain.pdf");
    savetest::SaveTo(source, merged, GADocSaveParams::kMergeEqualObjects);
    savetest::SaveTo(source, plain, 0);

    const std::string mergedBytes = ovtest::ReadFileBytes(merged);
    const ClassicSection section = savetest::ReadClassicSection(mergedBytes, savetest::LastStartXRef(mergedBytes));
    ASSERT_TRUE(section.found);
    // Nine objects less the merged resources and the catalog's array.
    EXPECT_EQ(section.lines.size(), 8u);
    const std::string plainBytes = ovtest::ReadFileBytes(plain);
    EXPECT_EQ(savetest::ReadClassicSection(plainBytes, savetest::LastStartXRef(plainBytes)).lines.size(), 10u);
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";

    savetest::GraphOptions options;
    options.allowMerged = true;
    EXPECT_EQ(AgreesWith(source, merged, options), "");
    EXPECT_EQ(AgreesWith(source, plain), "");
    // Find the pages through the catalog and the tree.
    const std::string catalog = savetest::ObjectText(merged, ReferenceIn(section.trailer, "/Root"));
    const std::string tree = savetest::ObjectText(merged, ReferenceIn(catalog, "/Pages"));
    const size_t kids = tree.find("/Kids [ ");
    ASSERT_NE(kids, std::string::npos);
    const uint32_t first = static_cast<uint32_t>(std::stoul(tree.substr(kids + 8)));
    const uint32_t second = static_cast<uint32_t>(std::stoul(tree.substr(tree.find("0 R ", kids) + 4)));
    const std::string page1 = savetest::ObjectText(merged, first);
    const std::string page2 = savetest::ObjectText(merged, second);
    EXPECT_EQ(ReferenceIn(page1, "/Resources"), ReferenceIn(page2, "/Resources"));
    // Both annotation arrays stay; the catalog's array went into one of them.
    const uint32_t annots1 = ReferenceIn(page1, "/Annots");
    const uint32_t annots2 = ReferenceIn(page2, "/Annots");
    EXPECT_NE(annots1, annots2);
    const uint32_t same = ReferenceIn(catalog, "/OvSame");
    EXPECT_TRUE(same == annots1 || same == annots2) << catalog;
}

// ---------------------------------------------------------------------------
// Incremental saves

TEST_F(SaveWriterTest, AnIncrementalSaveAppendsTheChangesWithAClassicSection) {
    const std::string original = NumberedFile();
    const std::string source = Write("numbered.pdf", original);
    const std::string target = fScratch.File("updated.pdf");
    savetest::SaveTo(source, target, GADocSaveParams::kIncremental, [](const GADoc& doc) {
        GAObject page;
        doc.GetObject(page, 12);
        GADict(page).Put(kKeyRotate, GANumber(doc, 90, kGADirect));
        GADict catalog;
        doc.GetCatalog(catalog);
        const GADict added(doc, kGAIndirect);
        added.Put(kKeyIndex, GANumber(doc, 1, kGADirect));
        catalog.Put(kKeyAdded, added);
    });
    const std::string bytes = ovtest::ReadFileBytes(target);
    ASSERT_GT(bytes.size(), original.size());
    EXPECT_EQ(bytes.substr(0, original.size()), original);
    const std::string update = bytes.substr(original.size());

    // Only the page, the catalog and the new object; the new object takes
    // the lowest number the file does not use, the others keep theirs.
    EXPECT_EQ(update.find("\r"), 0u);
    EXPECT_NE(update.find("\r12 2 obj"), std::string::npos);
    EXPECT_NE(update.find("\r5 0 obj"), std::string::npos);
    EXPECT_NE(update.find("\r1 0 obj"), std::string::npos);
    EXPECT_EQ(update.find("\r9 0 obj"), std::string::npos);
    EXPECT_EQ(update.find(" 0 obj\r<<\r>>"), std::string::npos);

    const int64_t startxref = savetest::LastStartXRef(bytes);
    const ClassicSection section = savetest::ReadClassicSection(bytes, startxref);
    ASSERT_TRUE(section.found);
    EXPECT_EQ(section.runs, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 2}, {5, 1}, {12, 1}}));
    EXPECT_EQ(section.lines.at(12).generation, 2u);
    for (uint32_t n : {1u, 5u, 12u}) {
        const std::string at = "\r" + std::to_string(n) + " " + std::to_string(section.lines.at(n).generation) + " obj";
        EXPECT_EQ(bytes.substr(static_cast<size_t>(section.lines.at(n).value) - 1, at.size()), at);
        EXPECT_GT(section.lines.at(n).value, static_cast<int64_t>(original.size()));
    }
    EXPECT_NE(section.trailer.find("/Prev " + std::to_string(savetest::LastStartXRef(original))), std::string::npos);
    EXPECT_NE(section.trailer.find("/Size 15"), std::string::npos);
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    savetest::GraphOptions options;
    options.ignoredKeys = {"/Rotate", "/OvAdded"};
    EXPECT_EQ(AgreesWith(source, target, options), "");
    EXPECT_NE(savetest::ObjectText(target, 12, 2).find("/Rotate 90"), std::string::npos);
    EXPECT_NE(savetest::ObjectText(target, 5).find("/OvAdded 1 0 R"), std::string::npos);
}

TEST_F(SaveWriterTest, TheFreeChainLinksTheFreedNumbersInOrder) {
    // 3 and 5 are free (generation 1), 7 free for good (65535).
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /OvKeep 6 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    b.Object(6, "<< /OvSix 6 >>");
    std::vector<PdfBuilder::Entry> entries = b.Entries();
    entries[0].offset = 3;
    entries.push_back({3, 1, 5, false});
    entries.push_back({5, 1, 0, false});
    entries.push_back({7, 65535, 0, false});
    b.StartXRef(b.XRefTable(entries, "/Root 1 0 R /Size 8"));
    const std::string original = b.Bytes();
    const std::string source = Write("free.pdf", original);

    // An update whose new object takes number 3 again.
    const std::string updated = fScratch.File("updated.pdf");
    savetest::SaveTo(source, updated, GADocSaveParams::kIncremental, [](const GADoc& doc) {
        GADict catalog;
        doc.GetCatalog(catalog);
        catalog.Put(kKeyAdded, GADict(doc, kGAIndirect));
    });
    std::string bytes = ovtest::ReadFileBytes(updated);
    ClassicSection section = savetest::ReadClassicSection(bytes, savetest::LastStartXRef(bytes));
    ASSERT_TRUE(section.found);
    EXPECT_NE(bytes.find("\r3 1 obj", original.size()), std::string::npos);
    ASSERT_TRUE(section.lines.count(5));
    EXPECT_EQ(section.lines.at(0).kind, 'f');
    EXPECT_EQ(section.lines.at(0).generation, 65535u);
    EXPECT_EQ(section.lines.at(0).value, 5);
    EXPECT_EQ(section.lines.at(3).kind, 'n');
    EXPECT_EQ(section.lines.at(3).generation, 1u);
    EXPECT_EQ(section.lines.at(5).kind, 'f');
    EXPECT_EQ(section.lines.at(5).generation, 1u);
    EXPECT_EQ(section.lines.at(5).value, 0);
    EXPECT_NE(section.trailer.find("/Size 8"), std::string::npos);
    if (fHaveQpdf) {
        savetest::GraphOptions options;
        options.ignoredKeys = {"/OvAdded"};
        EXPECT_EQ(AgreesWith(source, updated, options), "");
    }

    // A full save: free numbers past the last object are not listed, and
    // the chain ends at entry 0.
    const std::string full = fScratch.File("full.pdf");
    savetest::SaveTo(source, full, 0);
    bytes = ovtest::ReadFileBytes(full);
    section = savetest::ReadClassicSection(bytes, savetest::LastStartXRef(bytes));
    ASSERT_TRUE(section.found);
    EXPECT_EQ(section.runs, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 5}}));
    EXPECT_EQ(section.lines.at(0).value, 0);
    if (fHaveQpdf) {
        EXPECT_EQ(AgreesWith(source, full), "");
    }
}

TEST_F(SaveWriterTest, AnUpdateOfACrossReferenceStreamFileEndsWithAStream) {
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    const int64_t xrefAt = b.Position();
    const std::vector<PdfBuilder::StreamEntry> entries = {{0, 0, 65535},
                                                          {1, static_cast<uint64_t>(b.OffsetOf(1)), 0},
                                                          {1, static_cast<uint64_t>(b.OffsetOf(2)), 0},
                                                          {1, static_cast<uint64_t>(b.OffsetOf(3)), 0},
                                                          {1, static_cast<uint64_t>(xrefAt), 0}};
    b.XRefStream(4, entries, {1, 2, 2}, 5, "/Root 1 0 R");
    b.StartXRef(xrefAt);
    const std::string original = b.Bytes();
    const std::string source = Write("xrefstream.pdf", original);
    const std::string target = fScratch.File("updated.pdf");
    savetest::SaveTo(source, target, GADocSaveParams::kIncremental, [](const GADoc& doc) {
        GAObject page;
        doc.GetObject(page, 3);
        GADict(page).Put(kKeyRotate, GANumber(doc, 90, kGADirect));
    });
    const std::string bytes = ovtest::ReadFileBytes(target);
    ASSERT_EQ(bytes.substr(0, original.size()), original);
    const std::string update = bytes.substr(original.size());
    // The page (and the catalog, whose mark of coming from a stream section
    // was cleared), then the section: a stream under a number the file
    // does not use, with "Prev".
    EXPECT_NE(update.find("\r3 0 obj"), std::string::npos);
    EXPECT_EQ(update.find("\r2 0 obj"), std::string::npos);
    // The file's own section is not written again, though the trailer it
    // holds was edited (the file identifier).
    EXPECT_EQ(update.find("\r4 0 obj"), std::string::npos);
    EXPECT_EQ(update.find("trailer"), std::string::npos);
    EXPECT_EQ(update.find("/ObjStm"), std::string::npos);
    const int64_t startxref = savetest::LastStartXRef(bytes);
    const std::string stream = bytes.substr(static_cast<size_t>(startxref));
    const uint32_t own = static_cast<uint32_t>(std::stoul(stream));
    EXPECT_GT(own, 4u);
    EXPECT_EQ(stream.find(std::to_string(own) + " 0 obj\r<<"), 0u);
    EXPECT_NE(stream.find("/Type /XRef"), std::string::npos);
    EXPECT_NE(stream.find("/Prev " + std::to_string(xrefAt)), std::string::npos);
    EXPECT_NE(stream.find("/Root 1 0 R"), std::string::npos);
    EXPECT_NE(stream.find("/Size " + std::to_string(own + 1)), std::string::npos);
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    savetest::GraphOptions options;
    options.ignoredKeys = {"/Rotate"};
    EXPECT_EQ(AgreesWith(source, target, options), "");
    std::vector<doctest::QpdfEntry> xref;
    ASSERT_TRUE(doctest::QpdfShowXRef(target, xref));
    std::map<uint32_t, int64_t> offsets;
    for (const auto& entry : xref) offsets[entry.number] = entry.offset;
    EXPECT_EQ(offsets[own], startxref);
    EXPECT_EQ(bytes.substr(static_cast<size_t>(offsets[3]) - 1, 8), "\r3 0 obj");
    EXPECT_GT(offsets[3], static_cast<int64_t>(original.size()));
    EXPECT_EQ(offsets[2], b.OffsetOf(2));

    // A full save of it (nothing compressed) writes a classic trailer,
    // without the keys that belonged to the stream.
    const std::string full = fScratch.File("full.pdf");
    savetest::SaveTo(source, full, 0);
    const std::string fullBytes = ovtest::ReadFileBytes(full);
    const ClassicSection section = savetest::ReadClassicSection(fullBytes, savetest::LastStartXRef(fullBytes));
    ASSERT_TRUE(section.found);
    for (const char* key : {"/Type", "/W ", "/Index", "/Filter", "/Length", "/DecodeParms"}) {
        EXPECT_EQ(section.trailer.find(key), std::string::npos) << key;
    }
    EXPECT_NE(section.trailer.find("/Root 1 0 R"), std::string::npos);
    EXPECT_EQ(AgreesWith(source, full), "");
}

// A page, Info and, reached from the trailer only, a dictionary under
// "QTest" that leads to an array, and a string under "Nulls". With
// `streams` the dictionary and the array are in an object stream and the
// section is a cross-reference stream.
std::string TrailerKeysFile(bool streams) {
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    b.Object(4, "<< /Title (Trailer keys) >>");
    const std::string reached = "<< /Reached (by QTest) /Next 6 0 R >>";
    const std::string next = "[ null 1 ]";
    const std::string keys = "/Root 1 0 R /Info 4 0 R /QTest 5 0 R /Nulls [null 7 0 R]";
    if (!streams) {
        b.Object(5, reached);
        b.Object(6, next);
        b.Object(7, "(only the trailer reaches this)");
        b.StartXRef(b.XRefTable(b.Entries(), "/Size 8 " + keys));
        return b.Bytes();
    }
    b.Object(7, "(only the trailer reaches this)");
    const std::string header = "5 0 6 " + std::to_string(reached.size() + 1) + " ";
    b.Stream(8, "/Type /ObjStm /N 2 /First " + std::to_string(header.size()), header + reached + " " + next);
    const int64_t xrefAt = b.Position();
    std::vector<PdfBuilder::StreamEntry> entries = {{0, 0, 65535}};
    for (uint32_t n = 1; n <= 4; ++n) entries.push_back({1, static_cast<uint64_t>(b.OffsetOf(n)), 0});
    entries.push_back({2, 8, 0});
    entries.push_back({2, 8, 1});
    entries.push_back({1, static_cast<uint64_t>(b.OffsetOf(7)), 0});
    entries.push_back({1, static_cast<uint64_t>(b.OffsetOf(8)), 0});
    entries.push_back({1, static_cast<uint64_t>(xrefAt), 0});
    b.XRefStream(9, entries, {1, 2, 2}, 10, keys);
    b.StartXRef(xrefAt);
    return b.Bytes();
}

// The number of the reference that follows `pattern` in the text, 0 when
// there is none.
uint32_t ReferenceAfter(const std::string& text, const std::string& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, std::regex(pattern + " ?([0-9]+) 0 R"))) return 0;
    return static_cast<uint32_t>(std::stoul(match[1].str()));
}

TEST_F(SaveWriterTest, TrailerKeysOfTheFileAndWhatOnlyTheyReachAreSaved) {
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    struct Case {
        const char* name;
        uint32_t flags;
    };
    const Case cases[] = {{"full", 0},
                          {"merged", GADocSaveParams::kMergeEqualObjects},
                          {"linearized", GADocSaveParams::kLinearized},
                          {"incremental", GADocSaveParams::kIncremental}};
    for (const bool streams : {false, true}) {
        const std::string source = Write(streams ? "keys-streams.pdf" : "keys.pdf", TrailerKeysFile(streams));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (streams ? ", object streams" : ", classic table"));
            const std::string target = fScratch.File(std::string("keys-") + c.name + (streams ? "-os" : "") + ".pdf");
            // An edit, so that an update writes a section and a trailer.
            savetest::SaveTo(source, target, c.flags, [](const GADoc& doc) {
                GAObject page;
                doc.GetObject(page, 3);
                GADict(page).Put(kKeyRotate, GANumber(doc, 90, kGADirect));
            });
            EXPECT_EQ(savetest::CheckedLikeOriginal(source, target), "");
            // qpdf reaches the objects from the saved trailer.
            std::string trailer;
            ovtest::RunToolCapture({"qpdf", "--show-object=trailer", target}, trailer);
            const uint32_t qtest = ReferenceAfter(trailer, "/QTest");
            const uint32_t nulls = ReferenceAfter(trailer, "/Nulls \\[ ?null");
            ASSERT_NE(qtest, 0u) << trailer;
            ASSERT_NE(nulls, 0u) << trailer;
            EXPECT_NE(savetest::ObjectText(target, qtest).find("(by QTest)"), std::string::npos);
            const uint32_t next = ReferenceAfter(savetest::ObjectText(target, qtest), "/Next");
            ASSERT_NE(next, 0u);
            EXPECT_NE(savetest::ObjectText(target, next).find("null 1"), std::string::npos);
            EXPECT_NE(savetest::ObjectText(target, nulls).find("(only the trailer reaches this)"),
                      std::string::npos);
            // The writer's own keys are its own, not copies of the original's.
            for (const char* key : {"/XRefStm", "/DecodeParms"}) {
                EXPECT_EQ(trailer.find(key), std::string::npos) << key;
            }
        }
    }
}

TEST_F(SaveWriterTest, HandlesHeldAcrossASaveAreNeverAnotherObject) {
    struct Case {
        const char* name;
        bool newDocument;
        uint32_t flags;
        bool ontoItself;
    };
    const Case cases[] = {{"a new document saved to a path", true, 0, false},
                          {"a file saved in full elsewhere", false, 0, false},
                          {"a file saved in full onto itself", false, 0, true},
                          {"a file updated onto itself", false, GADocSaveParams::kIncremental, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string source = Write("held.pdf", NumberedFile());
        GADoc doc;
        GADict page;
        GAArray kids;
        if (c.newDocument) {
            // Numbered as they are made: the save numbers them otherwise.
            doc.Open();
            GADict catalog;
            doc.GetCatalog(catalog);
            const GADict pages(doc, kGAIndirect);
            page = GADict(doc, kGAIndirect);
            page.Put(GName("Type"), GAName(doc, GBuffer("Page"), kGADirect));
            page.Put(GName("Parent"), pages);
            kids = GAArray(doc, kGADirect);
            kids.Append(page);
            pages.Put(GName("Type"), GAName(doc, GBuffer("Pages"), kGADirect));
            pages.Put(kKeyKids, kids);
            pages.Put(GName("Count"), GANumber(doc, 1, kGADirect));
            catalog.Put(kKeyPages, pages);
        } else {
            doc = GADoc(Path(source));
            GAObject object;
            doc.GetObject(object, 12);
            page = GADict(object);
            doc.GetObject(object, 9);
            GADict(object).GetArray(kids, kKeyKids);
        }
        const uint32_t number = page.GetObjectNumber();
        page.Put(kKeyRotate, GANumber(doc, 90, kGADirect));
        const std::string target = c.ontoItself ? source : fScratch.File("held-saved.pdf");
        doc.Save(GADocSaveParams(c.flags, Path(target), 0, 0));

        // What the document has under the number now is read from the saved
        // file; the handles from before stand for nothing the document has.
        GAObject now;
        doc.GetObject(now, static_cast<int32_t>(number));
        EXPECT_NE(now.GetObjectImp(), page.GetObjectImp());
        EXPECT_EQ(ErrorOf([&] { page.Put(kKeyAdded, GANumber(doc, 1, kGADirect)); }), 1000102);
        EXPECT_EQ(ErrorOf([&] {
                      GAObject parent;
                      page.Get(parent, GName("Parent"));
                  }),
                  1000102);
        EXPECT_EQ(ErrorOf([&] { kids.Append(GANumber(doc, 1, kGADirect)); }), 1000102);
        EXPECT_EQ(ErrorOf([&] { page.GetDoc(); }), 1000102);
        // Their own values still read as they were.
        GAObject rotate;
        page.Get(rotate, kKeyRotate);
        EXPECT_EQ(rotate.GetType(), kGANumber);
        // The document goes on with what it loads anew.
        GADict catalog;
        doc.GetCatalog(catalog);
        GADict pages;
        catalog.GetDict(pages, kKeyPages);
        GAArray savedKids;
        pages.GetArray(savedKids, kKeyKids);
        GADict savedPage;
        savedKids.GetDict(savedPage, 0);
        GAObject savedRotate;
        savedPage.Get(savedRotate, kKeyRotate);
        EXPECT_EQ(savedRotate.GetType(), kGANumber);
        savedPage.Put(kKeyAdded, GANumber(doc, 1, kGADirect));
        doc.Close();
    }
}

TEST_F(SaveWriterTest, AVeryHighObjectNumberCostsNoMemory) {
    // The page is object 400,000,000: an update lists it in a run of one.
    constexpr uint32_t high = 400000000;
    PdfBuilder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [" + std::to_string(high) + " 0 R] /Count 1 >>");
    b.Object(high, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    b.StartXRef(b.XRefTable(b.Entries(), "/Root 1 0 R /Size " + std::to_string(high + 1)));
    const std::string source = Write("high.pdf", b.Bytes());
    const std::string target = fScratch.File("updated.pdf");
    savetest::SaveTo(source, target, GADocSaveParams::kIncremental, [](const GADoc& doc) {
        GAObject page;
        doc.GetObject(page, static_cast<int32_t>(high));
        GADict(page).Put(kKeyRotate, GANumber(doc, 90, kGADirect));
    });
    std::string bytes = ovtest::ReadFileBytes(target);
    const ClassicSection section = savetest::ReadClassicSection(bytes, savetest::LastStartXRef(bytes));
    ASSERT_TRUE(section.found);
    EXPECT_EQ(section.runs, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {high, 1}}));
    EXPECT_NE(section.trailer.find("/Size " + std::to_string(high + 1)), std::string::npos);

    // A full save numbers it 3 or lower.
    const std::string full = fScratch.File("full.pdf");
    savetest::SaveTo(target, full, 0);
    bytes = ovtest::ReadFileBytes(full);
    EXPECT_EQ(savetest::ReadClassicSection(bytes, savetest::LastStartXRef(bytes)).runs,
              (std::vector<std::pair<uint32_t, uint32_t>>{{0, 4}}));
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    EXPECT_EQ(AgreesWith(target, full), "");
}

// ---------------------------------------------------------------------------
// The writer's parts

TEST_F(SaveWriterTest, AnObjectThatCannotBeFoundIsWrittenAsNull) {
    const std::string source = Write("numbered.pdf", NumberedFile());
    GADoc doc(Path(source));
    GANativeSaveWriter writer(doctest::Native(doc)->Factory());
    GASaveInfoTable table;
    table.Set(GAObjectId(77, 0), GASaveInfo(3, 0));
    table.Set(GAObjectId(9, 0), GASaveInfo(4, 0));
    GTable<GAObjectId> ids;
    ids.Append(GAObjectId(77, 0));
    ids.Append(GAObjectId(9, 0));
    GBuffer written;
    GMemoryOutStream out(written);
    const int64_t end = writer.WriteObjectList(out, 100, ids, table);
    const std::string text = doctest::ToString(written);
    EXPECT_EQ(text.substr(0, 20), "\r3 0 obj null\rendobj");
    EXPECT_EQ(table.Find(GAObjectId(77, 0))->offset, 101);
    EXPECT_EQ(table.Find(GAObjectId(9, 0))->offset, 120 + 1);
    EXPECT_EQ(text.substr(20, 9), "\r4 0 obj\r");
    EXPECT_EQ(end, 100 + static_cast<int64_t>(text.size()));
    doc.Close();
}

TEST_F(SaveWriterTest, TheSaveMustBeOfTheKindItsOutputWasPreparedFor) {
    const std::string original = NumberedFile();
    const std::string source = Write("numbered.pdf", original);
    GADoc doc(Path(source));
    GBuffer written;
    GMemoryOutStream out(written);
    GANativeObjectFactory& factory = doctest::Native(doc)->Factory();
    EXPECT_EQ(ErrorOf([&] { factory.WriteDocument(out, 0, GADocSaveParams(0), true); }), 1000001);
    EXPECT_EQ(ErrorOf([&] { factory.WriteDocument(out, 100, GADocSaveParams(GADocSaveParams::kIncremental), false); }),
              1000001);
    EXPECT_TRUE(written.IsEmpty());
    doc.Close();
    EXPECT_EQ(ovtest::ReadFileBytes(source), original);
}

TEST_F(SaveWriterTest, ADocumentWithoutACatalogIsNotSaved) {
    // No reader opens a file without a catalog: the save fails, the file
    // that was there stays as it was, and nothing is left behind.
    struct Case {
        const char* name;
        const char* root;
    };
    const Case cases[] = {
        {"no Root, and the scan finds no catalog", ""},
        {"Root names a number", "/Root 3 0 R"},
        {"Root names no object", "/Root 20 0 R"},
    };
    for (const Case& c : cases) {
        PdfBuilder b;
        b.Object(1, "<< /Type /Pages /Kids [2 0 R] /Count 1 >>");
        b.Object(2, "<< /Type /Page /Parent 1 0 R /MediaBox [0 0 200 200] >>");
        b.Object(3, "42");
        b.StartXRef(b.XRefTable(b.Entries(), std::string(c.root) + " /Size 4"));
        const std::string original = b.Bytes();
        for (int32_t mode : {1, 0}) {
            for (uint32_t flags : {0u, GADocSaveParams::kIncremental}) {
                SCOPED_TRACE(std::string(c.name) + (mode ? ", writable" : ", read-only") +
                             (flags ? ", update" : ", full"));
                const std::string source = Write("nocatalog.pdf", original);
                const std::string target = Write("existing.pdf", "what was there");
                GADoc doc(Path(source), GBuffer(), mode);
                EXPECT_EQ(ErrorOf([&] { doctest::Native(doc)->Save(GADocSaveParams(flags, Path(target), 0, 0)); }),
                          1000128);
                EXPECT_EQ(ErrorOf([&] { doctest::Native(doc)->Save(GADocSaveParams(flags)); }), 1000128);
                doc.Close();
                EXPECT_EQ(ovtest::ReadFileBytes(target), "what was there");
                EXPECT_EQ(ovtest::ReadFileBytes(source), original);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Real files

class SaveWriterCorpusTest : public SaveWriterTest {};

TEST_F(SaveWriterCorpusTest, SavedFilesAreTheSameDocumentsForQpdfAndPdftoppm) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!fHaveQpdf) GTEST_SKIP() << "qpdf not installed";
    // Classic and stream sections, object streams (one of more than 100
    // objects, one whose Length is an indirect object of the file), several
    // revisions, forms and annotations, dangling references, integers
    // beyond 32 bits.
    struct Sample {
        const char* name;
        bool merge;
    };
    const Sample samples[] = {
        {"image-rotated-black-white-ratio.pdf", false},
        {"issue10640.pdf", false},
        {"poppler-67295-0.pdf", false},
        {"annotation-choice-widget.pdf", true},
        {"issue15053.pdf", false},
        {"file_pdfjs_test.pdf", false},
        {"160F-2019.pdf", true},
        {"issue6127.pdf", false},
        {"annotation-highlight-without-appearance.pdf", false},
        {"issue16553.pdf", false},
        {"type4psfunc.pdf", false},
        {"pdkids.pdf", true},
        // A pattern matrix of 8e-06: renders differently once such a
        // number is written as 0.
        {"tracemonkey_freetext.pdf", false},
    };
    int tried = 0;
    for (const Sample& sample : samples) {
        const std::string file = corpus + "/" + sample.name;
        if (ovtest::ReadFileBytes(file).empty()) continue;
        SCOPED_TRACE(sample.name);
        ++tried;
        const std::string full = fScratch.File("full.pdf");
        const std::string updated = fScratch.File("updated.pdf");
        savetest::SaveTo(file, full, 0);
        EXPECT_EQ(AgreesWith(file, full), "");
        const std::string pixels = savetest::ComparePixels(file, full, fScratch.Path());
        if (pixels.rfind("skip", 0) != 0) {
            EXPECT_EQ(pixels, "");
        }

        savetest::SaveTo(file, updated, GADocSaveParams::kIncremental, [](const GADoc& doc) {
            GADict catalog;
            doc.GetCatalog(catalog);
            const GADict added(doc, kGAIndirect);
            added.Put(kKeyIndex, GANumber(doc, 7, kGADirect));
            catalog.Put(kKeyAdded, added);
        });
        const std::string original = ovtest::ReadFileBytes(file);
        const std::string update = ovtest::ReadFileBytes(updated);
        EXPECT_EQ(update.substr(0, original.size()), original);
        savetest::GraphOptions options;
        options.ignoredKeys = {"/OvAdded"};
        EXPECT_EQ(AgreesWith(file, updated, options), "");
        EXPECT_NE(update.find("/OvIndex 7", original.size()), std::string::npos);

        if (sample.merge) {
            const std::string merged = fScratch.File("merged.pdf");
            savetest::SaveTo(file, merged, GADocSaveParams::kMergeEqualObjects);
            savetest::GraphOptions mergeOptions;
            mergeOptions.allowMerged = true;
            EXPECT_EQ(AgreesWith(file, merged, mergeOptions), "");
            EXPECT_LE(ovtest::ReadFileBytes(merged).size(), ovtest::ReadFileBytes(full).size());
        }
    }
    if (tried == 0) GTEST_SKIP() << "none of the sample files is in the corpus";
}

}  // namespace

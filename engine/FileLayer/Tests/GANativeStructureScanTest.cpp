// The recovery of damaged files: the scan of the whole file, the order in
// which the sections it finds are read, the offsets put right, the entries
// made from the objects found when the sections cannot serve, the catalog
// for a trailer without "Root", the second place an object is read from,
// and damaged copies of real files compared with what qpdf reads from the
// undamaged ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "GAArray.h"
#include "GADict.h"
#include "GADoc.h"
#include "GADocNativeImp.h"
#include "GADocSaveParams.h"
#include "GAException.h"
#include "GAName.h"
#include "GANativeObjectFactory.h"
#include "GANativeStructureScan.h"
#include "GANumber.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GAString.h"
#include "GAXRef.h"
#include "GAXRefOriginal.h"
#include "GBuffer.h"
#include "GException.h"
#include "GInStream.h"
#include "GName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "NativeDocTestSupport.h"
#include "OvExceptionTestSupport.h"
#include "OvTestSupport.h"

namespace {

using doctest::PdfBuilder;
using doctest::Text;

// Each test builds a PDF's bytes, writes them to a scratch file and opens that, so the recovery
// runs as it does for any file on disk. Most tests then look at the scan the document made, if it
// made one, and at the objects read through it.
class StructureScanTest : public doctest::FileLayerTest {
protected:
    GADoc OpenBytes(const std::string& name, const std::string& bytes, int32_t mode = 0) {
        return GADoc(doctest::Path(Write(name, bytes)), GBuffer(), mode);
    }
    // The engine's id of the exception the work throws; the test of a file without a catalog
    // counts 0 as nothing thrown.
    static int32_t ErrorOf(const std::function<void()>& work) {
        return ovtest::ThrownId(work);
    }
};

// With false the document only hands out a scan it has already made and gives null otherwise. The
// tests rely on this to tell whether opening or loading needed a scan, so asking must not start
// one. The document keeps the scan: the pointer is of no use after Close.
GANativeStructureScan* ScanOf(const GADoc& doc) { return doctest::Native(doc)->GetStructureScan(false); }

// The cross-reference entries as they stand after any repair, so that a test can ask how an object
// is listed without loading it.
GAXRefOriginal& XRefOf(const GADoc& doc) { return *doctest::Native(doc)->GetXRef()->GetOriginal(); }

// The object of that id, the null object when the document has none.
GAObject Load(const GADoc& doc, uint32_t number, uint16_t generation = 0) {
    // Goes through the document's factory, the path on which a misplaced object is noticed.
    // Loading may therefore start the scan and make the document count as repaired, and it may
    // throw.
    return GAObject(doctest::Native(doc)->Factory().GetObject(GAObjectId(number, generation)));
}

// Bytes inserted after the header line move every object.
std::string InsertAfterHeader(const std::string& bytes, const std::string& junk) {
    // The search for the line end starts at "%PDF-", not at the first byte, so bytes in front of
    // the header do no harm. With "%PDF-1.5\n" at the start, the junk goes in at 9. Offsets in
    // tables and after "startxref" keep their old values and are all too small by the junk's
    // length.
    const size_t line = bytes.find('\n', bytes.find("%PDF-")) + 1;
    return bytes.substr(0, line) + junk + bytes.substr(line);
}

// Takes out the last "startxref", the blanks after it and its number: "startxref\n1234\n%%EOF"
// leaves "\n%%EOF". Those of earlier revisions stay. The keyword must be there, which the corpus
// test checks before it calls this.
std::string WithoutStartXRef(const std::string& bytes) {
    const size_t at = bytes.rfind("startxref");
    // 9 is the length of "startxref".
    size_t end = at + 9;
    while (end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n' || bytes[end] == ' ')) ++end;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
    return bytes.substr(0, at) + bytes.substr(end);
}

// The pages below the catalog's page tree, each node once.
int32_t CountPages(const GADoc& doc) {
    GADict catalog;
    doc.GetCatalog(catalog);
    GAObject root;
    catalog.Get(root, GName("Pages"));
    // A stack of nodes with their depths in place of recursion, since damaged files can hold trees
    // of any shape.
    std::vector<std::pair<GAObject, int32_t>> pending = {{root, 0}};
    // Object and generation numbers of the nodes visited. A tree whose Kids lead back to a parent
    // ends here, and a page listed twice counts once.
    std::set<std::pair<uint32_t, uint16_t>> seen;
    int32_t pages = 0;
    while (!pending.empty()) {
        const GAObject node = pending.back().first;
        const int32_t depth = pending.back().second;
        pending.pop_back();
        // Direct nodes have no number to remember, so the depth limit is the bound that holds for
        // them too. A kid that is no dictionary, such as a reference to a missing object, is not a
        // page.
        if (node.GetType() != kGADict || depth > 64) continue;
        if (node.IsIndirect() && !seen.insert({node.GetObjectNumber(), node.GetGeneration()}).second) continue;
        const GADict dict(node);
        GAObject kids;
        dict.Get(kids, GName("Kids"));
        // A node without a Kids array is a page; its Type is not looked at. A page tree root that
        // lost its Kids therefore counts as one page.
        if (kids.GetType() != kGAArray) {
            ++pages;
            continue;
        }
        const GAArray array(kids);
        // Pushed last to first, so that the stack gives the kids back in the order of the
        // document.
        for (int32_t i = array.GetCount() - 1; i >= 0; --i) {
            GAObject kid;
            array.Get(kid, i);
            pending.push_back({kid, depth + 1});
        }
    }
    return pages;
}

// A catalog, its page tree with one page, and Info.
void SmallDocument(PdfBuilder& pdf) {
    // Numbers 1 to 3 are taken by this; the tests add their own objects from 4 on and expect
    // CountPages to give 1.
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
}

// ---------------------------------------------------------------------------
// The scan and the rebuild

TEST_F(StructureScanTest, MovedRevisionsAreReadNewestFirstAndPutRight) {
    // Two revisions, each with its own table, then moved as a whole: no offset in the file is
    // right any more, neither those in the tables nor "Prev" nor the one after "startxref".
    PdfBuilder pdf;
    SmallDocument(pdf);
    pdf.Object(4, "(old four)");
    pdf.Object(5, "(five)");
    // Taken before the table is written, since this is where "startxref" and the next revision's
    // "Prev" must point.
    const int64_t first = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 6 /Root 1 0 R");
    pdf.StartXRef(first);
    // The second revision changes 4 and frees 5.
    const int64_t four = pdf.Object(4, "(new four)");
    const int64_t second = pdf.Position();
    // An entry is number, generation, offset and whether it is in use. Object 5 is freed with
    // generation 1, the one a new object 5 would have to take.
    pdf.XRefTable({{4, 0, four, true}, {5, 1, 0, false}},
                  "/Size 6 /Root 1 0 R /Info 6 0 R /Prev " + std::to_string(first));
    pdf.StartXRef(second);
    // 99 percent signs and a line end make 100 bytes, the difference in every position expected
    // below.
    const std::string moved = InsertAfterHeader(pdf.Bytes(), std::string(99, '%') + "\n");

    GADoc doc = OpenBytes("moved.pdf", moved);
    EXPECT_TRUE(doc.WasRepaired());
    GANativeStructureScan* scan = ScanOf(doc);
    ASSERT_NE(scan, nullptr);
    // The newest section comes first: a later section's entries must win over those of an earlier
    // one.
    EXPECT_EQ(scan->GetSections().Count(), 2);
    EXPECT_EQ(scan->GetSections()[0], second + 100);
    EXPECT_EQ(scan->GetSections()[1], first + 100);
    // The trailer of the newest section.
    EXPECT_TRUE(doc.HasInfo());
    // Objects 1 to 3 are listed by the first revision alone, 4 by both. Its offset must be the
    // second revision's, moved by 100 like the others.
    for (uint32_t number = 1; number <= 4; ++number) {
        const int64_t expected = (number == 4 ? four : pdf.OffsetOf(number)) + 100;
        EXPECT_EQ(doc.GetObjectOffset(static_cast<int32_t>(number), 0), expected) << number;
    }
    EXPECT_EQ(Text(Load(doc, 4)), "new four");
    // The free entry stays as the second section says.
    EXPECT_FALSE(XRefOf(doc).IsInUse(GAObjectId(5, 0)));
    // The first revision's "(five)" still stands in the file and the scan sees its header, but an
    // object that a section read says is free must not come back.
    EXPECT_EQ(Load(doc, 5).GetType(), kGANull);
    EXPECT_EQ(CountPages(doc), 1);
}

// A repaired document has no sound section for an update to point back to, so a save asked for as
// incremental must write the whole document. The test changes one page, saves incrementally and
// checks that the objects left alone are in the result.
TEST_F(StructureScanTest, AnUpdateAskedOfARebuiltFileIsWrittenInFull) {
    PdfBuilder pdf;
    // Object 4 hangs on the catalog under a key of its own, so a full save has a reference to
    // reach it by and the test a way to find it again, whatever its new number.
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R /OvFour 4 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    pdf.Object(4, "(four)");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 5 /Root 1 0 R");
    pdf.StartXRef(xref);
    const std::string moved = InsertAfterHeader(pdf.Bytes(), std::string(40, '%') + "\n");
    const std::string target = fScratch.File("saved.pdf");
    {
        // The block ends the document's life before the saved file is opened and read.
        GADoc doc = OpenBytes("moved.pdf", moved, 1);
        ASSERT_TRUE(doc.WasRepaired());
        GAObject page;
        doc.GetObject(page, 3);
        // One changed object is enough: an incremental save would write the page and nothing else.
        GADict(page).Put(GName("Rotate"), GANumber(doc, 90, kGADirect));
        doc.Save(GADocSaveParams(GADocSaveParams::kIncremental, doctest::Path(target), 0, 0));
        doc.Close();
    }
    // An update without "Prev" would list the page alone: the catalog, the
    // page tree and object 4 would be lost to every reader.
    const std::string saved = ovtest::ReadFileBytes(target);
    // An incremental save keeps the file it started from as its first bytes and appends to them. A
    // different start shows that the file was written anew.
    EXPECT_NE(saved.substr(0, moved.size()), moved);
    GADoc reopened(doctest::Path(target), GBuffer(), 0);
    // The saved file's own cross-reference data must serve without a scan.
    EXPECT_FALSE(reopened.WasRepaired());
    EXPECT_EQ(CountPages(reopened), 1);
    GADict catalog;
    reopened.GetCatalog(catalog);
    GAObject four;
    catalog.Get(four, GName("OvFour"));
    EXPECT_EQ(Text(four), "four");
    reopened.Close();
    // Comes last, so that a machine without qpdf still runs all the checks above before the test
    // counts as skipped.
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "qpdf not installed";
    std::string output;
    EXPECT_EQ(ovtest::RunToolCapture({"qpdf", "--check", target}, output), 0) << output;
}

// The table is sound here and only the number after "startxref" is wrong. The scan has to find the
// table by itself, and generations other than 0 have to come through.
TEST_F(StructureScanTest, AStartXRefIntoAnObjectKeepsEveryHeadersNumberAndGeneration) {
    PdfBuilder pdf;
    SmallDocument(pdf);
    pdf.Object(7, "(seven, generation two)", 2);
    pdf.Object(8, "[1 2 3]", 5);
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 9 /Root 1 0 R");
    // Six bytes into object 7, where neither a table nor an object header starts.
    pdf.StartXRef(pdf.OffsetOf(7) + 6);

    GADoc doc = OpenBytes("into.pdf", pdf.Bytes());
    ASSERT_NE(ScanOf(doc), nullptr);
    EXPECT_EQ(ScanOf(doc)->GetSections().Count(), 1);
    EXPECT_EQ(ScanOf(doc)->GetSections()[0], xref);
    const GAObject seven = Load(doc, 7, 2);
    EXPECT_EQ(seven.GetObjectNumber(), 7u);
    EXPECT_EQ(seven.GetGeneration(), 2);
    EXPECT_EQ(Text(seven), "seven, generation two");
    GAObject eight;
    // Asked for by number alone, the object must come with the generation of its entry, 5, not
    // with 0.
    doc.GetObject(eight, 8);
    EXPECT_EQ(eight.GetGeneration(), 5);
    EXPECT_EQ(eight.GetType(), kGAArray);
    EXPECT_EQ(CountPages(doc), 1);
}

// Later bytes in a PDF are newer, since updates are appended. Of two headers with the same number
// and generation, the scan must keep the second.
TEST_F(StructureScanTest, OfTwoCopiesOfAnObjectTheLaterWins) {
    PdfBuilder pdf;
    SmallDocument(pdf);
    const int64_t older = pdf.Object(12, "(older)");
    pdf.Object(13, "(between)");
    // The same number and generation as above, so the two copies differ only in where they stand.
    const int64_t newer = pdf.Object(12, "(newer)");
    const int64_t xref = pdf.Position();
    // The table names the older copy; the scan's rebuild takes the newer.
    std::vector<PdfBuilder::Entry> entries = pdf.Entries();
    // All entries for 12 are pointed at the older copy, so "(newer)" can only come from the scan.
    for (PdfBuilder::Entry& entry : entries) {
        if (entry.number == 12) entry.offset = older;
    }
    pdf.XRefTable(entries, "/Size 14 /Root 1 0 R");
    pdf.StartXRef(xref);

    // Without "startxref" the document cannot open by its table alone, which forces the scan.
    GADoc doc = OpenBytes("twice.pdf", WithoutStartXRef(pdf.Bytes()));
    ASSERT_NE(ScanOf(doc), nullptr);
    const int64_t* found = ScanOf(doc)->GetObjects().Lookup(GAObjectId(12, 0));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, newer);
    EXPECT_EQ(Text(Load(doc, 12)), "newer");
    EXPECT_EQ(Text(Load(doc, 13)), "between");
}

// Objects 1-3, the catalog's older copy 7, object 4, then two
// cross-reference streams: the newer one changes the catalog to 7.
std::string TwoStreamFile(const std::string& rootEntry, int64_t* streams) {
    // An entry has 7 bytes: one for its type, four for the offset and two for the generation.
    const int widths[3] = {1, 4, 2};
    PdfBuilder pdf("%PDF-1.5\n");
    SmallDocument(pdf);
    pdf.Object(4, "<< /Title (first) >>");
    streams[0] = pdf.Position();
    // Entry 0 heads the list of free objects, with generation 65535.
    std::vector<PdfBuilder::StreamEntry> entries = {{0, 0, 65535}};
    for (uint32_t number = 1; number <= 4; ++number) entries.push_back({1, uint64_t(pdf.OffsetOf(number)), 0});
    // The cross-reference stream is an object itself, number 5, and lists its own position. "Size"
    // is 6 for objects 0 to 5.
    entries.push_back({1, uint64_t(streams[0]), 0});
    pdf.XRefStream(5, entries, widths, 6, rootEntry + " /Info 4 0 R");
    pdf.StartXRef(streams[0]);
    const int64_t six = pdf.Object(6, "<< /Title (second) >>");
    // The key Second tells this catalog from object 1, which has the same page tree.
    const int64_t seven = pdf.Object(7, "<< /Type /Catalog /Pages 2 0 R /Second true >>");
    streams[1] = pdf.Position();
    // "Index [6 3]" makes the three entries stand for objects 6, 7 and 8, the last being this
    // stream; objects 1 to 5 are reached through "Prev". An empty rootEntry leaves "Root" out of
    // both streams.
    pdf.XRefStream(8, {{1, uint64_t(six), 0}, {1, uint64_t(seven), 0}, {1, uint64_t(streams[1]), 0}}, widths, 9,
                   "/Index [6 3] /Info 6 0 R /Prev " + std::to_string(streams[0]) +
                       (rootEntry.empty() ? "" : " /Root 7 0 R"));
    pdf.StartXRef(streams[1]);
    return pdf.Bytes();
}

// Run once with "Root" in both streams and once without. Object 7 must be the catalog either way:
// the newest stream names it, and it is also the last catalog in the file.
TEST_F(StructureScanTest, CrossReferenceStreamsAreReadNewestFirstAndTheNewestGivesTheTrailer) {
    for (const std::string root : {"/Root 1 0 R", ""}) {
        SCOPED_TRACE(root.empty() ? "no Root: the last catalog" : "Root from the stream");
        int64_t streams[2];
        // "% moved\n" has 8 bytes, the difference expected of both sections. The streams array
        // keeps the positions from before the move.
        const std::string moved = InsertAfterHeader(TwoStreamFile(root, streams), "% moved\n");
        GADoc doc = OpenBytes("streams.pdf", moved);
        GANativeStructureScan* scan = ScanOf(doc);
        ASSERT_NE(scan, nullptr);
        ASSERT_EQ(scan->GetSections().Count(), 2);
        EXPECT_EQ(scan->GetSections()[0], streams[1] + 8);
        EXPECT_EQ(scan->GetSections()[1], streams[0] + 8);
        // The newest stream's dictionary is the trailer, Info and all.
        GAObject info;
        doc.GetInfo(info);
        GAObject title;
        GADict(info).Get(title, GName("Title"));
        EXPECT_EQ(Text(title), "second");
        GADict catalog;
        doc.GetCatalog(catalog);
        EXPECT_EQ(catalog.GetObjectNumber(), 7u);
        EXPECT_TRUE(catalog.Has(GName("Second")));
        EXPECT_EQ(CountPages(doc), 1);
        doc.Close();
    }
}

// A linearized file spreads its entries over two sections, so a single one found may list only
// part of the objects. The expected result is that no section is used and the entries come from
// the object headers seen.
TEST_F(StructureScanTest, ALinearizedFileWithOneTableGetsOneEntryPerObjectFound) {
    PdfBuilder pdf;
    pdf.Object(9, "<< /Linearized 1 /L 2000 /H [0 0] /O 3 /E 0 /N 1 /T 0 >>");
    SmallDocument(pdf);
    pdf.Object(4, "(four)", 3);
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 10 /Root 1 0 R");
    // One byte past the start of the table, so the table is not found there and the scan runs.
    pdf.StartXRef(xref + 1);

    GADoc doc = OpenBytes("linearized.pdf", pdf.Bytes());
    GANativeStructureScan* scan = ScanOf(doc);
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(scan->IsLinearized());
    EXPECT_TRUE(scan->GetSections().IsEmpty());
    // Objects 9, 1, 2, 3 and 4. The dictionary with the linearization data is an object like the
    // others and gets its entry too.
    EXPECT_EQ(scan->GetObjects().Count(), 5);
    GTable<GAObjectId> inUse;
    XRefOf(doc).GetInUseObjectIDs(inUse);
    EXPECT_EQ(inUse.Count(), 5);
    // Entries made from objects count as a classic table, although none was read.
    EXPECT_TRUE(XRefOf(doc).HasXRefTable());
    EXPECT_EQ(Text(Load(doc, 4, 3)), "four");
    // No trailer was read: "Root" is the catalog found.
    EXPECT_EQ(CountPages(doc), 1);
}

// Bytes that look like objects but must not be taken for them. The false headers of 1 and 3 stand
// after the real ones, and the later copy of an object wins, so taking either would replace the
// catalog or the page.
TEST_F(StructureScanTest, BrokenBodiesAndFalseHeadersArePassedOver) {
    PdfBuilder pdf;
    SmallDocument(pdf);
    // A dictionary whose key is a number, referred to by nothing.
    pdf.Object(4, "<< 12 /Key >>");
    // Stream data the scan reads through (its Length is elsewhere), holding
    // the start of a catalog that does not check.
    pdf.Object(5, "<< /Length 6 0 R >>\nstream\nxx 1 0 obj << /Type /Catalog /Pages 99 0 R \nendstream");
    pdf.Object(6, "80");
    pdf.Object(7, "(a text with 3 0 obj inside)");
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 8 /Root 1 0 R");
    // A trailer whose only key has no value, placed after the sound one. It cannot be parsed, and
    // the catalog must be found all the same.
    pdf.Raw("trailer\n<< /Size >>\n");
    pdf.StartXRef(xref);

    GADoc doc = OpenBytes("broken.pdf", WithoutStartXRef(pdf.Bytes()));
    GANativeStructureScan* scan = ScanOf(doc);
    ASSERT_NE(scan, nullptr);
    // Still the real headers, not those in the stream of object 5 and in the string of object 7.
    EXPECT_EQ(*scan->GetObjects().Lookup(GAObjectId(1, 0)), pdf.OffsetOf(1));
    EXPECT_EQ(*scan->GetObjects().Lookup(GAObjectId(3, 0)), pdf.OffsetOf(3));
    GAObjectId catalog;
    ASSERT_TRUE(scan->GetLastCatalog(catalog));
    EXPECT_EQ(catalog.GetNumber(), 1u);
    EXPECT_EQ(CountPages(doc), 1);
    EXPECT_EQ(Text(Load(doc, 7)), "a text with 3 0 obj inside");
    // What cannot be parsed stays unreadable; the rest of the file is used.
    EXPECT_EQ(ErrorOf([&] { Load(doc, 4); }), 1000110);
}

// Three bytes stand before "%PDF-". The scan counts positions from the header, as the offsets in a
// PDF do, while GetObjectOffset and the file itself count from the first byte, so the two differ
// by 3.
TEST_F(StructureScanTest, ObjectsAreOpenedAtTheirHeaderCountedFromTheFilesHeader) {
    PdfBuilder pdf("%PDF-1.4\n", "abc");
    // A comment line that fills the gap up to 5000: the percent sign and the line end are the 2
    // taken off the number of x's.
    pdf.Raw("%" + std::string(static_cast<size_t>(5000 - pdf.Position() - 2), 'x') + "\n");
    ASSERT_EQ(pdf.Position(), 5000);
    SmallDocument(pdf);
    const int64_t xref = pdf.Position();
    pdf.XRefTable(pdf.Entries(), "/Size 4 /Root 1 0 R");
    pdf.StartXRef(xref);
    const std::string bytes = WithoutStartXRef(pdf.Bytes());

    GADoc doc = OpenBytes("prefix.pdf", bytes);
    GANativeStructureScan* scan = ScanOf(doc);
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(*scan->GetObjects().Lookup(GAObjectId(1, 0)), 5000);
    // An object number and the byte of the file where reading must start. Object 1 stands at 5000
    // from the header, which is byte 5003. Object 42 does not exist, and its stream starts at the
    // header, byte 3.
    for (const auto& c : std::vector<std::pair<uint32_t, size_t>>{{1, 5003}, {2, 3 + size_t(pdf.OffsetOf(2))}, {42, 3}}) {
        SCOPED_TRACE(c.first);
        // The caller owns the stream that OpenObjectAt returns.
        std::unique_ptr<GInStream> in(scan->OpenObjectAt(GAObjectId(c.first, 0)));
        GBuffer read;
        ASSERT_EQ(in->Read(read, 12), 12);
        EXPECT_EQ(doctest::ToString(read), bytes.substr(c.second, 12));
    }
    EXPECT_EQ(doc.GetObjectOffset(2, 0), 3 + pdf.OffsetOf(2));
}

TEST_F(StructureScanTest, ATrailerWithoutRootTakesTheLastCatalog) {
    struct Case {
        const char* what;
        std::string secondType;
        int32_t catalog;  // 0: none
    };
    // With two catalogs the later one, 4, is taken. In the second case object 4 is of another type
    // and must not be taken just for being last, which leaves 1.
    for (const Case& c : std::vector<Case>{{"two catalogs", "/Catalog", 4}, {"one catalog", "/Other", 1}}) {
        SCOPED_TRACE(c.what);
        PdfBuilder pdf;
        SmallDocument(pdf);
        pdf.Object(4, "<< /Type " + c.secondType + " /Pages 2 0 R /Fourth true >>");
        const int64_t xref = pdf.Position();
        pdf.XRefTable(pdf.Entries(), "/Size 5");
        pdf.StartXRef(xref);
        GADoc doc = OpenBytes("noroot.pdf", pdf.Bytes());
        // The cross-reference data were read; the scan was made for "Root".
        ASSERT_NE(ScanOf(doc), nullptr);
        // The entries were all right, but a catalog that had to be looked for makes the file a
        // repaired one.
        EXPECT_TRUE(doc.WasRepaired());
        GADict catalog;
        doc.GetCatalog(catalog);
        EXPECT_EQ(catalog.GetObjectNumber(), static_cast<uint32_t>(c.catalog));
        // Supplying the catalog is part of reading: the document must not ask to be saved because
        // of it.
        EXPECT_FALSE(doc.IsModified());
        EXPECT_EQ(CountPages(doc), 1);
        doc.Close();
    }
    // With no catalog anywhere, asking for it throws, but opening succeeds and the other objects
    // can still be located.
    PdfBuilder none;
    none.Object(1, "<< /Type /Pages /Kids [] /Count 0 >>");
    const int64_t xref = none.Position();
    none.XRefTable(none.Entries(), "/Size 2");
    none.StartXRef(xref);
    GADoc doc = OpenBytes("nocatalog.pdf", none.Bytes());
    GADict catalog;
    EXPECT_NE(ErrorOf([&] { doc.GetCatalog(catalog); }), 0);
    EXPECT_EQ(doc.GetObjectOffset(1, 0), none.OffsetOf(1));
}

// A page dictionary with a bare keyword for a value ("/Rotate NaN") is read
// at its offset without that key, as readers read it: no rebuild, and the
// file counts as repaired.
TEST_F(StructureScanTest, ABareKeywordAsADictionaryValueLosesItsKeyAndTheFileCountsAsRepaired) {
    PdfBuilder pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R /Rotate NaN /MediaBox [0 0 612 792] >>");
    pdf.StartXRef(pdf.XRefTable(pdf.Entries(), "/Size 4 /Root 1 0 R"));
    GADoc doc = OpenBytes("nan.pdf", pdf.Bytes());
    // Opening reads no page, so nothing has been put right yet. The order of the checks matters
    // here: the same call gives true once object 3 has been loaded.
    EXPECT_FALSE(doc.WasRepaired());
    const GAObject page = Load(doc, 3);
    ASSERT_EQ(page.GetType(), kGADict);
    EXPECT_TRUE(GADict(page).Has(GName("MediaBox")));
    EXPECT_FALSE(GADict(page).Has(GName("Rotate")));
    EXPECT_EQ(ScanOf(doc), nullptr);
    EXPECT_TRUE(doc.WasRepaired());
}

// The cross-reference data can be read, so opening makes no scan. A wrong offset shows only when
// the object is loaded and another header stands there; then the scan is made and asked for the
// object.
TEST_F(StructureScanTest, AnObjectNotAtItsOffsetIsFoundWhereTheScanSawIt) {
    PdfBuilder pdf;
    SmallDocument(pdf);
    const int64_t four = pdf.Object(4, "(four)");
    const int64_t five = pdf.Object(5, "(five)");
    const int64_t xref = pdf.Position();
    // The table has 5 where 4 is and 6 where nothing is.
    pdf.XRefTable({{0, 65535, 0, false},
                   {1, 0, pdf.OffsetOf(1), true},
                   {2, 0, pdf.OffsetOf(2), true},
                   {3, 0, pdf.OffsetOf(3), true},
                   {4, 0, four, true},
                   {5, 0, four, true},
                   {6, 0, five + 2, true}},
                  "/Size 7 /Root 1 0 R");
    pdf.StartXRef(xref);
    GADoc doc = OpenBytes("misplaced.pdf", pdf.Bytes());
    EXPECT_EQ(ScanOf(doc), nullptr);
    EXPECT_FALSE(doc.WasRepaired());
    // Object 4 is where its entry says, so loading it must not start the scan.
    EXPECT_EQ(Text(Load(doc, 4)), "four");
    EXPECT_EQ(ScanOf(doc), nullptr);
    // The entry for 5 leads to the header of 4. The number does not match, and the scan gives the
    // right place.
    EXPECT_EQ(Text(Load(doc, 5)), "five");
    EXPECT_NE(ScanOf(doc), nullptr);
    EXPECT_TRUE(doc.WasRepaired());
    // Object 6 is neither at its offset nor among the objects the scan saw, so loading it fails.
    EXPECT_EQ(ErrorOf([&] { Load(doc, 6); }), 1000110);
    // The scan lives until the document unloads, and is remembered then.
    doc.Close();
    EXPECT_TRUE(doc.WasRepaired());
    // Opened again, the document has no scan until something needs one, yet it still counts as
    // repaired.
    doc.Open();
    EXPECT_EQ(ScanOf(doc), nullptr);
    EXPECT_TRUE(doc.WasRepaired());
}

// An object stream (number 10) with objects 5 and 6 and a cross-reference
// stream (number 11) for everything; the catalog is object 5.
std::string ScanObjectStreamFile(bool rootInTrailer) {
    const int widths[3] = {1, 4, 2};
    PdfBuilder pdf("%PDF-1.5\n");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Parent 2 0 R >>");
    const std::string five = "<< /Type /Catalog /Pages 2 0 R >>";
    const std::string six = "(compressed six)";
    // Pairs of object number and offset, the offsets counted from "First". The catalog has 33
    // bytes and a blank follows, so object 6 starts at 34. The header is then "5 0 6 34 " and
    // "First" is 9.
    const std::string header = "5 0 6 " + std::to_string(five.size() + 1) + " ";
    pdf.Stream(10, "/Type /ObjStm /N 2 /First " + std::to_string(header.size()), header + five + " " + six);
    const int64_t xref = pdf.Position();
    // One row for each number from 0 to 11. A row of type 2 names the object stream, 10, and the
    // place in it: 0 for object 5 and 1 for object 6. Numbers not in use have rows of type 0.
    pdf.XRefStream(11,
                   {{0, 0, 65535},
                    {0, 0, 0},
                    {1, uint64_t(pdf.OffsetOf(2)), 0},
                    {1, uint64_t(pdf.OffsetOf(3)), 0},
                    {0, 0, 0},
                    {2, 10, 0},
                    {2, 10, 1},
                    {0, 0, 0},
                    {0, 0, 0},
                    {0, 0, 0},
                    {1, uint64_t(pdf.OffsetOf(10)), 0},
                    {1, uint64_t(xref), 0}},
                   widths, 12, rootInTrailer ? "/Root 5 0 R" : "");
    pdf.StartXRef(xref);
    return pdf.Bytes();
}

// Objects in an object stream have no header for the scan to see. They are reached either through
// a section that lists them or by reading what each object stream found holds.
TEST_F(StructureScanTest, ObjectsInObjectStreamsSurviveTheRebuild) {
    const std::string original = ScanObjectStreamFile(true);
    // Fields too wide to read: the objects found, and those their object
    // streams hold, are the entries.
    std::string unreadable = original;
    // Both texts have 10 characters, so nothing in the file moves and only the meaning of the
    // entries is lost.
    unreadable.replace(unreadable.find("/W [1 4 2]"), 10, "/W [1 9 2]");
    struct Case {
        const char* what;
        std::string bytes;
        bool sections;
    };
    // Three ways to the scan: a wrong "startxref", entries that cannot be read, and a trailer
    // without "Root". In the last the catalog is itself compressed, so looking for it has to
    // include the contents of object streams.
    for (const Case& c : std::vector<Case>{{"moved", InsertAfterHeader(original, "%%%%\n"), true},
                                           {"entries unreadable", unreadable, false},
                                           {"no Root", ScanObjectStreamFile(false), false}}) {
        SCOPED_TRACE(c.what);
        GADoc doc = OpenBytes("objstm.pdf", c.bytes);
        ASSERT_NE(ScanOf(doc), nullptr);
        if (c.sections) {
            EXPECT_EQ(ScanOf(doc)->GetSections().Count(), 1);
        }
        EXPECT_TRUE(XRefOf(doc).IsInObjectStream(GAObjectId(6, 0)));
        EXPECT_EQ(Text(Load(doc, 6)), "compressed six");
        GADict catalog;
        doc.GetCatalog(catalog);
        EXPECT_EQ(catalog.GetObjectNumber(), 5u);
        EXPECT_EQ(CountPages(doc), 1);
        doc.Close();
    }
}

// ---------------------------------------------------------------------------
// Hostile input

// Opens the bytes and reads every page and every object the scan found;
// what fails must fail with an engine exception.
void ReadAllOf(const std::string& path) {
    // Three levels of try, so that a failure costs as little as possible: opening may fail as a
    // whole, the pages may fail and the objects are still read, and one bad object does not stop
    // the next. Only GException is caught; anything else fails the test.
    try {
        GADoc doc(doctest::Path(path), GBuffer(), 0);
        try {
            CountPages(doc);
        } catch (const GException&) {
        }
        GANativeStructureScan* scan = ScanOf(doc);
        if (!scan) return;
        // The ids are copied out first, so that no object is loaded while the scan's table is
        // being walked.
        GTable<GAObjectId> ids;
        const GDict<GAObjectId, int64_t>& objects = scan->GetObjects();
        for (int32_t i = objects.FirstEntry(); i >= 0; i = objects.NextEntry(i)) ids.Append(objects.KeyAt(i));
        for (int32_t i = 0; i < ids.Count(); ++i) {
            try {
                Load(doc, ids[i].GetNumber(), ids[i].GetGeneration());
            } catch (const GException&) {
            }
        }
    } catch (const GException&) {
    }
}

// Strings of PDF words, numbers and stray bytes in random order. Nothing is expected of the result
// except that it ends, and ends in one of the two ways.
TEST_F(StructureScanTest, RandomBytesEndInADocumentOrAnEngineException) {
    const std::vector<std::string> words = {"1 0 obj", "12 3 obj", "endobj", "<<", ">>", "[", "]", "/Type",
                                            "/Catalog", "/XRef", "/ObjStm", "/Length", "stream\n", "endstream",
                                            "xref\n0 3\n", "trailer", "startxref\n", "/Root 1 0 R", "(", ")",
                                            "/Prev 9", "/XRefStm 20", "/Linearized 1", "0000000009 00000 n\r\n",
                                            "/N 2 /First 4", " ", "\n", "%"};
    // A fixed seed: std::mt19937 gives the same numbers on each platform, so a failing round can
    // be repeated, and each round's file has its own name.
    std::mt19937 random(20240611);
    for (int32_t round = 0; round < 200; ++round) {
        std::string bytes = "%PDF-1.5\n";
        const int32_t pieces = static_cast<int32_t>(random() % 400);
        for (int32_t i = 0; i < pieces; ++i) {
            // Out of 15 pieces, about 5 are numbers, 2 are single random bytes and 8 are words
            // from the list. The many words make it likely that the parser gets some way into a
            // structure before it breaks.
            if (random() % 3 == 0) {
                bytes += std::to_string(random() % 100000);
            } else if (random() % 5 == 0) {
                bytes.push_back(static_cast<char>(random() & 0xFF));
            } else {
                bytes += words[random() % words.size()];
            }
            bytes.push_back(' ');
        }
        ReadAllOf(Write("random" + std::to_string(round) + ".pdf", bytes));
    }
}

TEST_F(StructureScanTest, EveryCorpusFileWithRandomDamageEndsInADocumentOrAnEngineException) {
    const std::vector<std::string> files = doctest::CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    // One generator runs on through all the files, so the damage done to a file depends on the
    // files before it. To repeat a failure, run the same corpus in the same order.
    std::mt19937 random(77);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const std::string bytes = ovtest::ReadFileBytes(file);
        if (bytes.empty() || bytes.find("startxref") == std::string::npos) continue;
        // The scan always runs: the cross-reference data cannot be found.
        std::string damaged = WithoutStartXRef(bytes);
        // Up to 24 bytes are overwritten, fewer when a place is hit twice or gets the value it
        // had.
        for (int32_t i = 0; i < 24; ++i) damaged[random() % damaged.size()] = static_cast<char>(random() & 0xFF);
        // At least the first half stays and at least one byte goes: of 1000 bytes, 500 to 999 are
        // kept.
        const size_t cut = damaged.size() / 2 + random() % (damaged.size() / 2);
        damaged.resize(cut);
        ReadAllOf(Write("damaged.pdf", damaged));
    }
}

// ---------------------------------------------------------------------------
// Damaged copies of real files

const char* const kCorpusSample[] = {
    // Classic tables: one revision, several, linearized.
    "issue1350.pdf", "canvas.pdf", "pdfjs_wikipedia.pdf", "ArabicCIDTrueType.pdf",
    "annotation-highlight-without-appearance.pdf", "issue925.pdf", "issue9713.pdf", "issue10529.pdf",
    // Cross-reference streams and object streams, linearized or not.
    "bug1708041.pdf", "issue17730.pdf", "page_with_number_and_link.pdf", "tracemonkey_with_editable_annotations.pdf",
    "160F-2019.pdf", "doc_2_3_pages.pdf",
    // Tables with streams beside them.
    "bug1937438_from_word.pdf", "issue10301.pdf", "issue12706.pdf", "tracemonkey_a11y.pdf"};

// The name under which Damages files this damage. The corpus test compares against it to check the
// catalog's number, so both use the one constant.
const char* const kRootMissing = "Root missing";

// Takes any char, also the negative ones that occur in binary data, which std::isdigit does not
// allow.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The position of the last "xref" keyword of a classic table; npos when
// there is none.
size_t LastTable(const std::string& bytes) {
    // Searches backwards. "at" must stay above 0, both for the look at the byte before and for the
    // next search from at - 1.
    for (size_t at = bytes.rfind("xref"); at != std::string::npos && at > 0; at = bytes.rfind("xref", at - 1)) {
        const char before = bytes[at - 1];
        // A letter before it means the "xref" of "startxref".
        if (before >= 'a' && before <= 'z') continue;
        size_t p = at + 4;
        while (p < bytes.size() && (bytes[p] == ' ' || bytes[p] == '\r' || bytes[p] == '\n')) ++p;
        // A table goes on with the number of its first object, as in "xref\n0 6"; the word in
        // other text seldom does.
        if (p < bytes.size() && IsDigit(bytes[p])) return at;
    }
    return std::string::npos;
}

// The position of the last cross-reference stream's "/XRef"; npos when
// there is none.
size_t LastStream(const std::string& bytes) {
    // "/XRefStm" begins with the same five characters. It is a key in the trailer of a classic
    // table and no stream, so a match followed by S is passed over.
    size_t at = bytes.rfind("/XRef");
    while (at != std::string::npos && at + 5 < bytes.size() && bytes[at + 5] == 'S') {
        at = at == 0 ? std::string::npos : bytes.rfind("/XRef", at - 1);
    }
    return at;
}

// Written as {bytes} where the objects are untouched and as {bytes, false} where they are not; the
// corpus test then compares only pages and catalog.
struct Damage {
    std::string bytes;
    // Whether every object stays as it was: not so for a damaged
    // cross-reference stream, an object itself.
    bool objectsKept = true;
};

// The damages of one file, by name.
std::map<std::string, Damage> Damages(const std::string& bytes) {
    // Every damage starts from the undamaged bytes, so they do not add up. Which ones a file gets
    // depends on the kind of its last cross-reference section.
    std::map<std::string, Damage> out;
    out["bytes inserted after the header"] = {InsertAfterHeader(bytes, "% forty bytes of inserted junk here....\n")};
    out["startxref removed"] = {WithoutStartXRef(bytes)};
    {
        const size_t at = bytes.rfind("startxref");
        size_t p = at + 9;
        while (p < bytes.size() && !IsDigit(bytes[p])) ++p;
        size_t end = p;
        while (end < bytes.size() && IsDigit(bytes[end])) ++end;
        // Halved, the offset still lies inside the file but no longer at the section: 5000 becomes
        // 2500.
        const long long value = std::stoll(bytes.substr(p, end - p));
        out["startxref wrong"] = {bytes.substr(0, p) + std::to_string(value / 2) + bytes.substr(end)};
    }
    {
        // "/Root" becomes "/Roox" wherever it occurs. The length stays the same, so all offsets
        // remain right, and the changed name no longer matches, so the next search from the same
        // place moves on.
        std::string noRoot = bytes;
        for (size_t at = noRoot.find("/Root"); at != std::string::npos; at = noRoot.find("/Root", at)) {
            noRoot[at + 4] = 'x';
        }
        out[kRootMissing] = {noRoot, false};
    }
    const size_t table = LastTable(bytes);
    const size_t stream = LastStream(bytes);
    // In a file with both kinds, the one nearer the end of the file decides. At least one must be
    // there, which holds for files picked from the sample below.
    const bool classic = table != std::string::npos && (stream == std::string::npos || table > stream);
    // The cut falls halfway between this position and the end of the file: with a section at 1000
    // in a file of 1400 bytes, 1200 are kept.
    const size_t last = classic ? table : stream;
    // The file cut in its last cross-reference section.
    out["tail truncated"] = {bytes.substr(0, last + (bytes.size() - last) / 2), classic};
    if (classic) {
        const size_t trailer = bytes.find("trailer", table);
        const std::string body = bytes.substr(table, trailer - table);
        // The first half of the table, then the whole trailer. "startxref" still leads to the
        // table, which ends before the entries it announces.
        out["table cut off"] = {bytes.substr(0, table) + body.substr(0, body.size() / 2) + "\n" + bytes.substr(trailer)};
        // Every offset of the table 100 too large.
        std::string shifted = body;
        for (size_t p = 0; p + 18 < shifted.size(); ++p) {
            // An entry in use reads "0000000015 00000 n": ten digits, a blank, five digits, a
            // blank and n, 18 characters in all. A digit just before it would mean that the match
            // starts inside a longer number.
            bool entry = shifted[p + 10] == ' ' && shifted[p + 16] == ' ' && shifted[p + 17] == 'n' &&
                         (p == 0 || !IsDigit(shifted[p - 1]));
            for (size_t k = 0; entry && k < 16; ++k) entry = k == 10 || IsDigit(shifted[p + k]);
            if (!entry) continue;
            char text[24];
            // Written with ten digits again, 0000000015 becoming 0000000115, so the table keeps
            // its length and layout.
            std::snprintf(text, sizeof text, "%010lld", std::stoll(shifted.substr(p, 10)) + 100);
            shifted.replace(p, 10, text);
            // With the loop's own step this passes the 18 characters just handled.
            p += 17;
        }
        out["table offsets wrong"] = {bytes.substr(0, table) + shifted + bytes.substr(trailer)};
    } else {
        // Entries of no known type.
        std::string garbled = bytes;
        const size_t data = garbled.find("stream", stream) + 7;
        const size_t end = garbled.find("endstream", data);
        // The data keep their length, so "endstream" and everything after it stay where they were.
        std::fill(garbled.begin() + static_cast<std::ptrdiff_t>(data),
                  garbled.begin() + static_cast<std::ptrdiff_t>(end), '\xFF');
        out["stream entries unreadable"] = {garbled, false};
        // Bytes inserted before an object in the middle move half the file.
        size_t middle = bytes.find(" 0 obj", bytes.size() / 2);
        while (middle != std::string::npos && middle > 0 && IsDigit(bytes[middle - 1])) --middle;
        // The place found is the blank after an object's number, and the loop above goes back over
        // the digits, so that the comment comes before the whole of "12 0 obj" and does not split
        // it. Objects before it keep their right offsets and those after it are 8 bytes off.
        out["objects moved"] = {bytes.substr(0, middle) + "% moved\n" + bytes.substr(middle)};
    }
    return out;
}

// The page count qpdf reports, or -1 when it gives none. Its exit status 3 means that it succeeded
// with warnings, which is usual for a file it had to repair.
int32_t QpdfPages(const std::string& path) {
    std::string output;
    const int status = ovtest::RunToolCapture({"qpdf", "--show-npages", path}, output);
    if (status != 0 && status != 3) return -1;
    return std::atoi(output.c_str());
}

TEST_F(StructureScanTest, DamagedCorpusFilesOpenWithTheObjectsAndPagesQpdfFinds) {
    const std::string corpus = ovtest::CorpusDir();
    if (corpus.empty()) GTEST_SKIP() << "no corpus";
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "no qpdf";
    // A copy that needed the repair holds every object of the original: its
    // objects are compared with what qpdf reads from the original (standing
    // in a copy of the same name), which is what a repair can do best. qpdf
    // repairs such a copy in its own way; it gives at most the pages the
    // engine gives. Some damages leave an older revision readable without a
    // repair: only the pages are compared there.
    const std::string originals = fScratch.File("originals");
    // Damaged copies and their originals stand under the same file name in two folders. The
    // comparison at the end finds one from the other by that name.
    const std::string damagedFolder = fScratch.File("damaged");
    ASSERT_EQ(ovtest::RunTool({"mkdir", originals, damagedFolder}), 0);
    std::vector<std::string> references;
    int32_t files = 0;
    int32_t repairedByQpdf = 0;
    for (const char* name : kCorpusSample) {
        const std::string bytes = ovtest::ReadFileBytes(corpus + "/" + name);
        // A sample file missing from the corpus is left out; the test is skipped only when none is
        // there.
        if (bytes.empty()) continue;
        ++files;
        const int32_t pages = QpdfPages(corpus + "/" + name);
        ASSERT_GT(pages, 0) << name;
        // The catalog of the undamaged file, which the copy without "Root" must come to by
        // searching.
        uint32_t catalogNumber = 0;
        {
            GADoc original(doctest::Path(corpus + "/" + name), GBuffer(), 0);
            GADict catalog;
            original.GetCatalog(catalog);
            catalogNumber = catalog.GetObjectNumber();
            original.Close();
        }
        int32_t index = 0;
        for (const auto& damage : Damages(bytes)) {
            SCOPED_TRACE(std::string(name) + ": " + damage.first);
            // File and damage numbers together, such as "3-0.pdf", keep the names distinct across
            // all files.
            const std::string copy = std::to_string(files) + "-" + std::to_string(index++) + ".pdf";
            const std::string damagedPath = damagedFolder + "/" + copy;
            doctest::WriteFile(damagedPath, damage.second.bytes);
            const int32_t theirs = QpdfPages(damagedPath);
            // Stays true when opening throws. The failure is recorded below, and the copy still
            // goes into the comparison of objects.
            bool repaired = true;
            try {
                GADoc doc(doctest::Path(damagedPath), GBuffer(), 0);
                const int32_t ours = CountPages(doc);
                // Where qpdf opens the copy, its count is the least the engine must reach. Where
                // qpdf gives up, the engine must find all the pages of the undamaged file.
                if (theirs >= 0) {
                    EXPECT_GE(ours, theirs);
                } else {
                    EXPECT_EQ(ours, pages);
                }
                GADict catalog;
                doc.GetCatalog(catalog);
                if (damage.first == kRootMissing) {
                    EXPECT_EQ(catalog.GetObjectNumber(), catalogNumber);
                }
                repaired = doc.WasRepaired();
                doc.Close();
            } catch (const GException& e) {
                ADD_FAILURE() << e.GetID() << " " << e.GetFullMessageText().ToStdString(GUTF8Encoding::Instance());
            }
            // Pages and catalog are all a changed cross-reference stream
            // leaves to compare. The newest revision's own changes may be
            // lost with its section.
            if (!damage.second.objectsKept) continue;
            if (theirs >= 0) ++repairedByQpdf;
            if (repaired) {
                // Only copies the engine repaired get a reference. For the others an older
                // revision may have been read as it stands, and its objects may rightly differ.
                doctest::WriteFile(originals + "/" + copy, bytes);
                references.push_back(originals + "/" + copy);
            }
        }
    }
    if (files == 0) GTEST_SKIP() << "sample not in the corpus";
    // Guards against a run in which qpdf read none of the copies and its page counts were never
    // used as a bound.
    EXPECT_GT(repairedByQpdf, 0);
    // qpdf reads each reference, the undamaged file, while the function given here opens the
    // damaged copy of the same name with the engine.
    const int64_t compared = doctest::CompareObjectsWithQpdf(
        references,
        [&](const std::string& path) {
            const std::string name = path.substr(path.rfind('/') + 1);
            return GADoc(doctest::Path(damagedFolder + "/" + name), GBuffer(), 0);
        },
        fScratch.Path());
    ASSERT_GE(compared, 0) << "qpdf or Python did not run";
    // A lower limit on the number of objects compared, so that the test cannot pass by comparing
    // hardly anything.
    EXPECT_GT(compared, 10000);
}

}  // namespace

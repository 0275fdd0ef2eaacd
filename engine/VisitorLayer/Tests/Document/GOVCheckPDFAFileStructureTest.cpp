// The file structure check over files built byte by byte: the facts the
// cross-reference reader keeps of each section, each rule of the check, and
// hostile object tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GADoc.h"
#include "GAObjectFactory.h"
#include "GAPDFFile.h"
#include "GAXRefSectionFacts.h"
#include "GBuffer.h"
#include "GOContent.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOPage.h"
#include "GSharedObject.h"
#include "GOVCheckPDFAFileStructure.h"
#include "GOVDocumentTestSupport.h"
#include "GOVFixtureSupport.h"
#include "GOVRegistry.h"
#include "GOVisitorTestSupport.h"
#include "GOValueDict.h"
#include "GPathName.h"
#include "OvTestSupport.h"

using govdoctest::Logged;
using govdoctest::RunVisitorOverPages;

namespace {

using Objects = std::vector<std::pair<int, std::string>>;

// How one cross-reference table of a built file is written.
struct TableStyle {
    // Written straight behind the keyword "xref", before the first subsection header. Any value
    // that holds no line end leaves that header on the keyword's own line.
    std::string afterXRef = "\n";
    // Stands between the first object number and the count in each subsection header, so one style
    // shapes all the headers of a table.
    std::string headerSpace = " ";
};

// Returns one entry of exactly 20 bytes: ten digits of offset, a blank, five digits of generation,
// a blank, the kind letter ("n" in use, "f" free), a blank and a line feed. The fixed width
// matters, because callers overwrite the generation at index 11 and search for the ten digits of
// an offset.
std::string Entry(size_t offset, const char* kind) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 %s \n", offset, kind);
    return line;
}

// One revision: its objects (each body written after "N 0 obj"), then a
// table with one subsection per object (and the free head in the first),
// its trailer and the end marker. `prev` is the previous table, or 0.
size_t AppendRevision(std::string& out, const Objects& objects, const TableStyle& style, size_t prev, int size,
                      const std::string& trailerExtra = "") {
    // Each offset is the length of the output just before its object is written, so it points at
    // the first digit of the object number. The output must therefore start with the PDF header
    // and hold nothing but the file.
    std::vector<size_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(out.size());
        out += std::to_string(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
    }
    // This offset goes into startxref and is also the return value, which the caller hands in as
    // prev to chain the next revision.
    const size_t xref = out.size();
    out += "xref" + style.afterXRef;
    // Only the first revision lists object 0. Replacing five characters at index 11 turns
    // "0000000000 00000 f" into "0000000000 65535 f", the customary head of the free list, without
    // changing the entry's width.
    if (prev == 0) out += "0" + style.headerSpace + "1\n" + Entry(0, "f").replace(11, 5, "65535");
    for (size_t i = 0; i < objects.size(); ++i)
        out += std::to_string(objects[i].first) + style.headerSpace + "1\n" + Entry(offsets[i], "n");
    // Root is written as object 1 in every revision, so the catalog must keep that number. Without
    // a previous table the Prev key is left out rather than written as 0, which ends the chain for
    // a reader.
    out += "trailer\n<< /Size " + std::to_string(size) + " /Root 1 0 R" +
           (prev ? " /Prev " + std::to_string(prev) : std::string()) + trailerExtra + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return xref;
}

// The smallest document the tests need. They change it by position: index 0 is the catalog and
// index 2 the page. The numbers run from 1 without a gap, which Linearized relies on for its
// single subsection.
const Objects kBase = {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                       {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                       {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>"}};

// Size is the highest object number plus one, as the trailer requires: the three base objects give
// 4, and a further object 5 gives 6. The four bytes above 127 in the second line are the usual
// mark of a binary file.
std::string OneRevision(const Objects& objects, const TableStyle& style = TableStyle()) {
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    int size = 0;
    for (const auto& object : objects) size = std::max(size, object.first + 1);
    AppendRevision(out, objects, style, 0, size);
    return out;
}

// A linearized layout: a first-page table at the start whose Prev points
// forward to the main table at the end, each trailer with its ID array.
std::string Linearized(const std::string& firstID, const std::string& lastID) {
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Ten digits hold the place of the main table's offset, which is unknown until the objects are
    // written. The real value is written over them at equal width, so no offset noted in the
    // meantime moves.
    const std::string placeholder = "0000000000";
    const size_t first = out.size();
    // The subsection "0 0" is empty, so all objects of the file come from the main table. This
    // trailer has the Root; its startxref of 0 is not the one a reader starts from, since that is
    // the last in the file.
    out += "xref\n0 0\ntrailer\n<< /Size 4 /Root 1 0 R /Prev " + placeholder + firstID + " >>\nstartxref\n0\n%%EOF\n";
    std::vector<size_t> offsets;
    for (const auto& object : kBase) {
        offsets.push_back(out.size());
        out += std::to_string(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
    }
    // Taken after the objects, so it is larger than the offset of the first table. That makes Prev
    // point forward, which is what sets this layout apart from an incremental update.
    const size_t main = out.size();
    // One subsection covers objects 0 to 3, and its entries are matched to numbers by position
    // alone, so they must follow the order of the base objects.
    out += "xref\n0 4\n" + Entry(0, "f").replace(11, 5, "65535");
    for (size_t offset : offsets) out += Entry(offset, "n");
    // The final startxref leads to the table at the start of the file. This trailer has no Prev,
    // so the chain is first table, main table, end.
    out += "trailer\n<< /Size 4" + lastID + " >>\nstartxref\n" + std::to_string(first) + "\n%%EOF\n";
    char digits[16];
    std::snprintf(digits, sizeof digits, "%010zu", main);
    // The first run of ten zeros is the placeholder, since its trailer precedes the objects and
    // the free entry, which begins with ten zeros too.
    out.replace(out.find(placeholder), placeholder.size(), digits);
    return out;
}

}  // namespace

// Gives the tests three steps: write bytes to a scratch file and open it, run the check at one
// level, and count the logged items of a message.
class GOVCheckPDFAFileStructureTest : public govfixture::FixtureTest {
protected:
    // The caller owns the document. A name used again overwrites the earlier file, so loops let go
    // of one document before they open the next, and tests that keep two open give them different
    // names.
    std::unique_ptr<GODocument> Open(const std::string& name, const std::string& bytes) {
        const std::string path = fScratch.File(name);
        govfixture::WriteFile(path, bytes);
        return std::unique_ptr<GODocument>(new GODocument(GPathName(path.c_str())));
    }
    // The values logged under each message, after a run at `level`.
    std::vector<std::vector<std::string>> Run(GODocument& document, int32_t level) {
        // A new check is made for each run, so one document can be run at several levels without
        // hits carrying over from the level before.
        GOVCheckPDFAFileStructure check(level);
        check.LinkNew();
        RunVisitorOverPages(check, document);
        std::vector<std::vector<std::string>> out;
        bool any = false;
        // One element is added per message even where there is no configuration, so the result can
        // be indexed directly by the message constants.
        for (int32_t m = 0; m < GOVCheckPDFAFileStructure::kMessageCount; ++m) {
            GrRecordConfiguration* configuration = check.GetConfigurationOf(m);
            out.push_back(configuration ? Logged(check, configuration) : std::vector<std::string>());
            any = any || !out.back().empty();
        }
        // Tested in every run: the check reports failure exactly when at least one message has
        // logged something. A failure without an item, or an item without a failure, shows up here
        // whichever rule a test is about.
        EXPECT_EQ(check.HasFailed(), any);
        return out;
    }
    // An item logs several values, such as its location and its message, but one that starts with
    // "Instances=". Counting those gives the number of items; counting all the values would give
    // too many.
    static size_t Hits(const std::vector<std::string>& values) {
        size_t n = 0;
        for (const std::string& value : values)
            if (value.rfind("Instances=", 0) == 0) ++n;
        return n;
    }
};

TEST_F(GOVCheckPDFAFileStructureTest, TheReaderKeepsHowEachSectionWasWritten) {
    std::string bytes = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    TableStyle spaced;
    spaced.afterXRef = "\r\n";
    spaced.headerSpace = "  ";
    const size_t first = AppendRevision(bytes, kBase, TableStyle(), 0, 4);
    // The second revision differs from the first in both style fields, so facts kept for the file
    // as a whole instead of for each section would show.
    AppendRevision(bytes, {{4, "(added)"}}, spaced, first, 5);
    std::unique_ptr<GODocument> document = Open("two.pdf", bytes);
    const std::vector<GAXRefSectionFacts>* sections =
        document->GetGADoc().GetObjectFactory()->GetXRefSectionFacts();
    ASSERT_NE(sections, nullptr);
    ASSERT_EQ(sections->size(), 2u);
    // Sections are listed by rising offset, so the older revision comes first although a reader
    // meets the newer one first, through startxref.
    EXPECT_EQ((*sections)[0].offset, static_cast<int64_t>(first - 0));
    EXPECT_TRUE((*sections)[0].isTable);
    EXPECT_EQ(std::string((*sections)[0].bytesAfterXRef.CString()), "\n");
    EXPECT_TRUE((*sections)[0].singleSpaceHeaders);
    // Objects are the entries in use only, whereas entryCount below takes in the free head as
    // well: 3 against 4 for the same table.
    EXPECT_EQ((*sections)[0].objects.Count(), 3);
    EXPECT_EQ((*sections)[0].entryCount, 4);
    // A carriage return with a line feed counts as one line end, although it is two bytes.
    EXPECT_TRUE((*sections)[1].HasSingleEOLAfterXRef());
    EXPECT_FALSE((*sections)[1].singleSpaceHeaders);
    ASSERT_EQ((*sections)[1].objects.Count(), 1);
    EXPECT_EQ((*sections)[1].objects[0].number, 4u);
    // The offset must be that of the object's first digit in the finished bytes, which is searched
    // for here independently of the offsets the builder noted.
    EXPECT_EQ((*sections)[1].objects[0].offset, static_cast<int64_t>(bytes.find("4 0 obj")));
    // A section of an ordinary update has only its own trailer. A first-page trailer is kept only
    // where two tables are joined because Prev points forward.
    EXPECT_TRUE((*sections)[1].lastTrailer.IsValid());
    EXPECT_FALSE((*sections)[1].firstPageTrailer.IsValid());
    // The file still reads as before: the added object is there.
    GAObject added;
    document->GetGADoc().GetObject(added, 4);
    EXPECT_EQ(added.GetType(), kGAString);
}

TEST_F(GOVCheckPDFAFileStructureTest, LineEndAfterXRefKeyword) {
    // One line feed, one carriage return or the pair of both passes. A blank before the line end,
    // a second line end, or a blank with no line end is a hit. In the last case the file reads
    // "xref 0 1", with the header on the keyword's line.
    const struct {
        const char* eol;
        size_t hits;
    } cases[] = {{"\n", 0}, {"\r", 0}, {"\r\n", 0}, {" \n", 1}, {"\n\n", 1}, {"\r\r", 1}, {" ", 1}};
    for (const auto& c : cases) {
        TableStyle style;
        style.afterXRef = c.eol;
        // Two sections written alike: one hit, not two.
        std::string bytes = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        const size_t first = AppendRevision(bytes, kBase, style, 0, 4);
        AppendRevision(bytes, {{4, "(added)"}}, style, first, 5);
        std::unique_ptr<GODocument> document = Open("eol.pdf", bytes);
        const auto logged = Run(*document, 1);
        EXPECT_EQ(Hits(logged[GOVCheckPDFAFileStructure::kXRefEOL]), c.hits) << testing::PrintToString(c.eol);
        // Odd bytes after the keyword must be reported under their own message only, and must not
        // keep the objects from being read correctly.
        EXPECT_EQ(Hits(logged[GOVCheckPDFAFileStructure::kObjectSyntax]), 0u);
    }
}

TEST_F(GOVCheckPDFAFileStructureTest, SubsectionHeaderSpacingIsAPDFA1Rule) {
    TableStyle style;
    style.headerSpace = "  ";
    std::unique_ptr<GODocument> document = Open("spaces.pdf", OneRevision(kBase, style));
    // The table has four headers with two blanks each, one for the free head and one for each of
    // three objects, yet one hit is expected: the rule reports the file, not each header. From
    // level 2 on the same bytes give none.
    for (int32_t level : {0, 1, 2, 3, 4}) {
        const auto logged = Run(*document, level);
        EXPECT_EQ(Hits(logged[GOVCheckPDFAFileStructure::kSubsectionSpace]), level <= 1 ? 1u : 0u) << level;
    }
    std::unique_ptr<GODocument> single = Open("single.pdf", OneRevision(kBase));
    EXPECT_EQ(Hits(Run(*single, 1)[GOVCheckPDFAFileStructure::kSubsectionSpace]), 0u);
}

TEST_F(GOVCheckPDFAFileStructureTest, DocumentIDsOfTheTwoLinearizedTrailers) {
    // The strings are put into the trailers as they stand, with their leading blank, and an empty
    // one leaves the key out. Both strings of the array count: a difference in either the first or
    // the second is a hit.
    const struct {
        const char* what;
        std::string first, last;
        size_t hits;
    } cases[] = {
        {"equal", " /ID [<AA><BB>]", " /ID [<AA><BB>]", 0},
        {"second differs", " /ID [<AA><BB>]", " /ID [<AA><CC>]", 1},
        {"first differs", " /ID [<AB><BB>]", " /ID [<AA><BB>]", 1},
        // ISO 19005-1 Corrigendum 2: the ID may stand in the first-page
        // trailer alone, but not in the last one alone.
        {"last has none", " /ID [<AA><BB>]", "", 0},
        {"first has none", "", " /ID [<AA><BB>]", 1},
        {"neither has one", "", "", 1},
        {"last has an ID that is no array", " /ID [<AA><BB>]", " /ID 5", 1},
    };
    for (const auto& c : cases) {
        // The two tables of this layout must come back as one section with both trailers, because
        // the comparison of IDs works within a section. The three objects prove that the main
        // table was joined to the empty first one.
        std::unique_ptr<GODocument> document = Open("linearized.pdf", Linearized(c.first, c.last));
        const std::vector<GAXRefSectionFacts>* sections =
            document->GetGADoc().GetObjectFactory()->GetXRefSectionFacts();
        ASSERT_NE(sections, nullptr);
        ASSERT_EQ(sections->size(), 1u) << c.what;
        EXPECT_TRUE(sections->front().firstPageTrailer.IsValid());
        EXPECT_EQ(sections->front().objects.Count(), 3);
        EXPECT_EQ(Hits(Run(*document, 1)[GOVCheckPDFAFileStructure::kLinearizedIDs]), c.hits) << c.what;
    }
    // Two revisions of equal IDs are no linearized file: no comparison.
    std::string bytes = "%PDF-1.4\n";
    // The second strings differ, BB against CC, which would be a hit inside one linearized
    // section. Here Prev points backward, so the tables remain two sections and the difference is
    // allowed.
    const size_t first = AppendRevision(bytes, kBase, TableStyle(), 0, 4, " /ID [<AA><BB>]");
    AppendRevision(bytes, {{4, "(added)"}}, TableStyle(), first, 5, " /ID [<AA><CC>]");
    std::unique_ptr<GODocument> updated = Open("updated.pdf", bytes);
    EXPECT_EQ(Hits(Run(*updated, 1)[GOVCheckPDFAFileStructure::kLinearizedIDs]), 0u);
}

// A file linearized by qpdf, whose last trailer's ID is then blanked out
// (offsets kept): the document still has qpdf's ID, from the first-page
// trailer, and the trailers are no fault; with the first-page ID blanked
// instead they are, and the document has no ID.
TEST_F(GOVCheckPDFAFileStructureTest, QpdfLinearizedFileWithTheIDInTheFirstPageTrailerOnly) {
    if (!ovtest::HaveTool("qpdf")) GTEST_SKIP() << "needs qpdf";
    const std::string plain = fScratch.File("plain.pdf");
    govfixture::WriteFile(plain, OneRevision(kBase));
    const std::string linearized = fScratch.File("qpdf-linearized.pdf");
    ASSERT_EQ(ovtest::RunTool({"qpdf", "--linearize", plain, linearized}), 0);
    const std::string bytes = ovtest::ReadFileBytes(linearized);
    // The first "/ID" is the first-page trailer's, the last the main one's.
    const size_t firstID = bytes.find("/ID");
    const size_t lastID = bytes.rfind("/ID");
    ASSERT_NE(firstID, std::string::npos);
    ASSERT_LT(firstID, lastID);
    // Works on a copy and puts exactly as many blanks as it removes, from "/ID" up to and
    // including the next closing bracket. No byte behind it moves, so the offsets in both tables
    // stay right. It relies on the ID strings holding no such bracket themselves.
    const auto blanked = [&](size_t at) {
        std::string out = bytes;
        const size_t end = out.find(']', at);
        out.replace(at, end + 1 - at, end + 1 - at, ' ');
        return out;
    };
    // Each name says which ID is left, while blank is the offset of the one removed: "first-page
    // only" blanks the last. The value npos stands for the file as qpdf wrote it.
    const struct {
        const char* what;
        size_t blank;
        size_t hits;
        int32_t idLength;  // of each string of the document's ID
    } cases[] = {{"both", std::string::npos, 0, 16}, {"first-page only", lastID, 0, 16}, {"last only", firstID, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<GODocument> document =
            Open("lin.pdf", c.blank == std::string::npos ? bytes : blanked(c.blank));
        const std::vector<GAXRefSectionFacts>* sections =
            document->GetGADoc().GetObjectFactory()->GetXRefSectionFacts();
        ASSERT_NE(sections, nullptr);
        ASSERT_EQ(sections->size(), 1u);
        GBuffer first, second;
        // Shows which trailer the document takes its ID from. With the first-page ID blanked both
        // lengths are 0, although the other trailer still has its array.
        document->GetDocumentID(first, second);
        EXPECT_EQ(first.Length(), c.idLength);
        EXPECT_EQ(second.Length(), c.idLength);
        EXPECT_EQ(Hits(Run(*document, 1)[GOVCheckPDFAFileStructure::kLinearizedIDs]), c.hits);
    }
}

TEST_F(GOVCheckPDFAFileStructureTest, EveryObjectSyntaxProblemIsAnItemWithItsOffset) {
    Objects objects = kBase;
    objects.push_back({4, "(four)"});
    objects.push_back({5, "(five)"});
    std::string bytes = OneRevision(objects);
    // Two blanks between number and generation in objects 4 and 5, the
    // table's offsets moved along.
    const size_t four = bytes.find("4 0 obj");
    // The new text is one byte longer than the 7 it replaces. Object 4 keeps its own offset, but
    // everything behind it moves by one, so object 5 must be looked for after this edit and not
    // before.
    bytes.replace(four, 7, "4  0 obj");
    const size_t five = bytes.find("5 0 obj");
    bytes.replace(five, 7, "5  0 obj");
    // Found after both edits, so it is two bytes beyond the place the file's startxref still
    // names. The first match is the table itself, since the keyword startxref comes later.
    const size_t xref = bytes.find("xref\n");
    char line[16];
    std::snprintf(line, sizeof line, "%010zu", five);
    // The table still lists object 5 one byte too early, hence the search for the digits of five -
    // 1. Starting at the table keeps the search out of the objects. The entry of object 4 needs no
    // change.
    bytes.replace(bytes.find(Entry(five - 1, "n").substr(0, 10), xref), 10, line);
    // The number begins 10 characters after the start of "startxref" and its line feed. The old
    // number's digits are replaced by the new one's; without this the reader would look for the
    // table two bytes too early.
    bytes.replace(bytes.rfind("startxref\n") + 10, std::to_string(xref - 2).size(), std::to_string(xref));
    std::unique_ptr<GODocument> document = Open("blanks.pdf", bytes);
    const auto logged = Run(*document, 1);
    const std::vector<std::string>& syntax = logged[GOVCheckPDFAFileStructure::kObjectSyntax];
    EXPECT_EQ(Hits(syntax), 2u);
    // Code 5, two blanks between the object number and the generation.
    const std::string message = "ObjectFormatMessage=#1001005";
    // Locations are gathered and sorted as text on both sides, so the test does not depend on the
    // order in which the check visits the objects.
    std::vector<std::string> locations;
    for (const std::string& value : syntax)
        if (value.rfind("ObjectLocation=", 0) == 0) locations.push_back(value);
    ASSERT_EQ(locations.size(), 2u) << testing::PrintToString(syntax);
    std::sort(locations.begin(), locations.end());
    std::vector<std::string> expected = {"ObjectLocation=[" + std::to_string(four) + "]",
                                         "ObjectLocation=[" + std::to_string(five) + "]"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(locations, expected);
    // Both items must carry the same message. Its id ends in the problem's code: code 5 gives
    // 1001005.
    size_t messages = 0;
    for (const std::string& value : syntax) messages += value == message ? 1 : 0;
    EXPECT_EQ(messages, 2u) << testing::PrintToString(syntax);
}

TEST_F(GOVCheckPDFAFileStructureTest, ThumbnailsAbove106SamplesArePDFA1Faults) {
    // One side of 120 is enough for a hit, whether it is the width or the height. A square of 106
    // is the largest that passes, so the limit itself is still allowed.
    const struct {
        int width, height;
        bool tooBig;
    } cases[] = {{120, 100, true}, {100, 120, true}, {106, 106, false}};
    for (const auto& c : cases) {
        Objects objects = kBase;
        objects[2].second = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Thumb 4 0 R >>";
        // One byte per sample, matching 8 bits of a single gray component, so the data has the
        // length its dictionary implies and the thumbnail gives no object syntax hit of its own.
        const std::string data(static_cast<size_t>(c.width) * c.height, '\0');
        objects.push_back({4, govfixture::Stream("/Width " + std::to_string(c.width) + " /Height " +
                                                     std::to_string(c.height) +
                                                     " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                                 data)});
        std::unique_ptr<GODocument> document = Open("thumb.pdf", OneRevision(objects));
        for (int32_t level : {0, 1, 2, 3, 4}) {
            const size_t expected = c.tooBig && level <= 1 ? 1u : 0u;
            const auto logged = Run(*document, level);
            EXPECT_EQ(Hits(logged[GOVCheckPDFAFileStructure::kThumbnail]), expected) << c.width << " " << level;
            EXPECT_EQ(Hits(logged[GOVCheckPDFAFileStructure::kObjectSyntax]), 0u);
        }
    }
}

TEST_F(GOVCheckPDFAFileStructureTest, ContentStreamLimits) {
    Objects objects = kBase;
    objects[2].second = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>";
    // Two problems are planted after a harmless line: a name of 130 bytes, beyond the 127 the PDF
    // limits allow, and a string that is never closed.
    objects.push_back({4, govfixture::Stream("", "0 0 m 10 10 l S /" + std::string(130, 'n') + " BMC EMC (open")});
    std::unique_ptr<GODocument> document = Open("content.pdf", OneRevision(objects));
    // The content as a chain reports it: the parsed page content itself.
    GOVCheckPDFAFileStructure check(3);
    // These calls do by hand what a run over the pages does in the other tests, and their order
    // counts: link, turn logging on, prepare the configuration, log the content, finish. The items
    // are read only after the finish.
    check.LinkNew();
    check.EnableLogging(true);
    check.PrepareConfiguration();
    // The page is held for the rest of the test because the content is a plain pointer obtained
    // from it and is still asked for its problems at the end.
    GSharedObject<GOPage> page = document->GetPage(0);
    GOContent* content = page->GetContent();
    ASSERT_NE(content, nullptr);
    {
        // Makes the document the current one while the content is logged, and ends before logging
        // is finished.
        GOContextScope scope(document.get());
        check.LogContent(content);
    }
    check.FinishLogging();
    // The content messages follow each other in the order of the content's problem codes, so the
    // message for a code is the first one plus that code. A code that was noted several times
    // would still be one hit.
    for (int32_t kind = 0; kind < 7; ++kind) {
        const bool noted = content->HasProblemCode(kind);
        EXPECT_EQ(Hits(Logged(check, check.GetConfigurationOf(GOVCheckPDFAFileStructure::kFirstContentProblem + kind))),
                  noted ? 1u : 0u)
            << kind;
    }
    // The loop above would also pass if the content noted nothing at all. These lines make sure
    // that the planted problems were really found.
    EXPECT_TRUE(content->HasProblemCode(0));
    EXPECT_TRUE(content->HasProblemCode(4));
    EXPECT_TRUE(check.HasFailed());
}

// A real beyond 32767 in the content of a page, a form, a tiling pattern
// or an annotation's appearance: a PDF/A-1 fault (PDF 1.4's limit), not a
// PDF/A-2 one (ISO 32000-1 allows reals up to 3.403 x 10^38).
TEST_F(GOVCheckPDFAFileStructureTest, ContentRealsBeyondTheLimitOfTheStandard) {
    // 60000.1 lies between the two limits, above 32767 and far below 3.403 x 10^38, so it is a hit
    // at level 1 and none at level 3.
    const std::string big = "BT 60000.1 Tz ET";
    const struct {
        const char* where;
        std::string page, form, pattern, appearance;
    } rows[] = {
        {"nowhere", "", "", "", ""},
        {"page", big, "", "", ""},
        {"form", "", big, "", ""},
        {"pattern", "", "", big, ""},
        {"appearance", "", "", "", big},
    };
    for (const auto& row : rows) {
        Objects objects = kBase;
        // The page leads to every place under test: the form is object 5, the pattern object 6,
        // and the annotation object 7 with its appearance in object 8. All rows have the same
        // structure and differ only in where the large real stands.
        objects[2].second =
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Annots [7 0 R] "
            "/Resources << /XObject << /F 5 0 R >> /Pattern << /P 6 0 R >> >> >>";
        // The page really draws the form and fills with the pattern, so both are in use and not
        // merely listed in the resources.
        objects.push_back({4, govfixture::Stream("", "q /F Do Q /Pattern cs /P scn 0 0 10 10 re f " + row.page)});
        objects.push_back({5, govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]",
                                                 "0 0 5 5 re f " + row.form)});
        objects.push_back({6, govfixture::Stream("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] "
                                                 "/XStep 10 /YStep 10 /Resources << >>",
                                                 "0 0 5 5 re f " + row.pattern)});
        objects.push_back({7, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /F 4 /AP << /N 8 0 R >> >>"});
        objects.push_back({8, govfixture::Stream("/Type /XObject /Subtype /Form /BBox [0 0 10 10]",
                                                 "0 0 5 5 re S " + row.appearance)});
        std::unique_ptr<GODocument> document = Open("reals.pdf", OneRevision(objects));
        const bool placed = std::string(row.where) != "nowhere";
        for (int32_t level : {1, 3}) {
            const auto logged = Run(*document, level);
            // Asks only whether there is a hit, not how many. The row "nowhere" shows that the
            // surrounding content causes none at either level.
            EXPECT_EQ(Hits(logged[GOVCheckPDFAFileStructure::kContentLargeReal]) > 0, placed && level == 1)
                << row.where << " " << level;
            EXPECT_EQ(Hits(logged[GOVCheckPDFAFileStructure::kContentHugeReal]), 0u) << row.where;
        }
    }
}

// The content limits by the standard of the level: PDF/A-1 allows strings
// of 65535 bytes and reals up to 32767, PDF/A-2 strings of 32767 bytes and
// reals up to 3.403 x 10^38; integers and "q" nesting alike. Faults that
// the content passes over, and a stream that cannot be decoded, are none
// of these limits.
TEST_F(GOVCheckPDFAFileStructureTest, ContentLimitsOfTheStandard) {
    using Check = GOVCheckPDFAFileStructure;
    const auto repeat = [](const std::string& piece, int32_t n) {
        std::string all;
        for (int32_t i = 0; i < n; ++i) all += piece;
        return all;
    };
    // The first row sits exactly on the limits: the integer 32767, a string of 32767 bytes and 28
    // nested "q". One "q" more, at 29, is a hit at both levels. The 140000 hex digits make 70000
    // bytes, above both string limits, while 40000 bytes pass at level 1 only. 2147483648 is one
    // more than a signed 32-bit integer holds, and 39 nines exceed 3.403 x 10^38.
    const struct {
        std::string content;
        // Given in rising order, since the hits below are gathered by counting the messages up and
        // the lists are compared as a whole.
        std::vector<int32_t> pdfa1, pdfa2;  // the messages that have hits
        std::string entries;                // of the content stream's dictionary
    } rows[] = {
        {"BT 32767 Tz (" + std::string(32767, 'x') + ") Tj ET " + repeat("q ", 28) + repeat("Q ", 28), {}, {}, ""},
        {"BT (" + std::string(40000, 'x') + ") Tj ET", {}, {Check::kFirstContentProblem + 3}, ""},
        {"BT <" + std::string(140000, '4') + "> Tj ET", {Check::kContentVeryLongString},
         {Check::kFirstContentProblem + 3}, ""},
        {"BT " + std::string(39, '9') + ".0 Tz ET", {Check::kContentLargeReal}, {Check::kContentHugeReal}, ""},
        {"BT 2147483648 Tz ET", {Check::kFirstContentProblem + 1}, {Check::kFirstContentProblem + 1}, ""},
        {repeat("q ", 29) + repeat("Q ", 29), {Check::kFirstContentProblem + 5}, {Check::kFirstContentProblem + 5}, ""},
        {"/T /None BDC 0 0 1 1 re f EMC 1 /P DP /DeviceRGB CS SCN", {}, {}, ""},
        {"not deflated", {}, {}, "/Filter /FlateDecode"},
    };
    for (const auto& row : rows) {
        Objects objects = kBase;
        objects[2].second = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>";
        objects.push_back({4, govfixture::Stream(row.entries, row.content)});
        std::unique_ptr<GODocument> document = Open("content-limits.pdf", OneRevision(objects));
        for (int32_t level : {1, 3}) {
            const auto logged = Run(*document, level);
            std::vector<int32_t> hit;
            // Covers the messages from the first content problem to the end, so every row also
            // states which content messages must stay empty. Hits of the messages before them are
            // not looked at here.
            for (int32_t m = Check::kFirstContentProblem; m < Check::kMessageCount; ++m)
                if (Hits(logged[m]) > 0) hit.push_back(m);
            EXPECT_EQ(hit, level == 1 ? row.pdfa1 : row.pdfa2) << row.content.substr(0, 30) << " " << level;
        }
    }
}

// The limits of the object graph by the standard of the level: reals in a
// graphics state, a bookmark's title, a DeviceN space's colorants, arrays.
TEST_F(GOVCheckPDFAFileStructureTest, ObjectLimitsOfTheStandard) {
    // Nine names, /C0 to /C8, are one more than the 8 colorants allowed at level 1. Level 3 allows
    // them.
    std::string colorants;
    for (int32_t i = 0; i < 9; ++i) colorants += "/C" + std::to_string(i) + " ";
    std::string ones;
    // 8192 elements are one more than the 8191 an array may have at level 1.
    for (int32_t i = 0; i < 8192; ++i) ones += "1 ";
    // Object 4 carries the fault in each row, and the page or catalog entry ties it to the place
    // where it is used. The title of 65536 bytes is one over the level 1 limit; 80000 hex digits
    // make 40000 bytes, over the level 3 limit only. The plain array is reached from neither the
    // page nor the catalog and must be found all the same.
    const struct {
        const char* what;
        std::string page;       // beside the page's type, parent and box
        std::string object;     // object 4
        std::string catalog;    // beside the catalog's type and pages
        std::vector<std::string> pdfa1, pdfa2;  // the ObjectFormatMessage ids
    } rows[] = {
        {"graphics state", "/Resources << /ExtGState << /G 4 0 R >> >>", "<< /Type /ExtGState /LW 40000.5 >>", "",
         {"#1001040"}, {}},
        {"huge real", "/Resources << /ExtGState << /G 4 0 R >> >>", "<< /Type /ExtGState /LW " + std::string(40, '9') + ".0 >>",
         "", {"#1001040"}, {"#1001042"}},
        {"bookmark", "", "<< /Title (" + std::string(65536, 't') + ") /Parent 5 0 R >>", "/Outlines 5 0 R",
         {"#1001031"}, {"#1001041"}},
        {"shorter bookmark", "", "<< /Title <" + std::string(80000, 'a') + "> /Parent 5 0 R >>", "/Outlines 5 0 R",
         {}, {"#1001041"}},
        {"DeviceN", "/Resources << /ColorSpace << /CS 4 0 R >> >>",
         "[/DeviceN [" + colorants + "] /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>]", "",
         {"#1001043"}, {}},
        {"array", "", "[" + ones + "]", "", {"#1001028"}, {}},
    };
    for (const auto& row : rows) {
        Objects objects = kBase;
        objects[0].second = "<< /Type /Catalog /Pages 2 0 R " + row.catalog + " >>";
        objects[2].second = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] " + row.page + " >>";
        objects.push_back({4, row.object});
        // Written in every row, so the tables are alike, but only the bookmark rows refer to it
        // from the catalog.
        objects.push_back({5, "<< /Type /Outlines /First 4 0 R /Last 4 0 R /Count 1 >>"});
        std::unique_ptr<GODocument> document = Open("limits.pdf", OneRevision(objects));
        for (int32_t level : {1, 3}) {
            std::vector<std::string> messages;
            const auto logged = Run(*document, level);
            // The prefix is 20 characters long, so what remains is the bare id. Comparing the
            // whole list also rules out any further syntax message and any repetition.
            for (const std::string& value : logged[GOVCheckPDFAFileStructure::kObjectSyntax])
                if (value.rfind("ObjectFormatMessage=", 0) == 0) messages.push_back(value.substr(20));
            EXPECT_EQ(messages, level == 1 ? row.pdfa1 : row.pdfa2) << row.what << " " << level;
        }
    }
}

// An incremental update: the objects it leaves alone stay where the first
// revision wrote them and are checked there; one it defines again is
// checked in its new form only.
TEST_F(GOVCheckPDFAFileStructureTest, ObjectsAnUpdateLeavesAloneAreCheckedToo) {
    // One byte over the level 1 limit of 65535, so the title is a fault for as long as it is the
    // valid form of object 4.
    const std::string longTitle = "<< /Title (" + std::string(65536, 't') + ") /Parent 5 0 R >>";
    Objects first = kBase;
    first[0].second = "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>";
    first.push_back({4, longTitle});
    first.push_back({5, "<< /Type /Outlines /First 4 0 R /Last 4 0 R /Count 1 >>"});
    // In the first row object 3 is replaced and the long title stays valid, which gives one hit.
    // In the second row the long title is still among the bytes of the file, but the newer object
    // 4 hides it, so there is none.
    const struct {
        const char* what;
        Objects update;
        size_t hits;
    } rows[] = {
        {"page updated", {{3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"}}, 1},
        {"title updated", {{4, "<< /Title (short) /Parent 5 0 R >>"}}, 0},
    };
    for (const auto& row : rows) {
        std::string bytes = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        const size_t prev = AppendRevision(bytes, first, TableStyle(), 0, 6);
        // Both revisions give Size 6, because the update only redefines existing numbers and 5
        // remains the highest.
        AppendRevision(bytes, row.update, TableStyle(), prev, 6);
        std::unique_ptr<GODocument> document = Open("update.pdf", bytes);
        const auto logged = Run(*document, 1);
        std::vector<std::string> messages;
        for (const std::string& value : logged[GOVCheckPDFAFileStructure::kObjectSyntax])
            if (value.rfind("ObjectFormatMessage=", 0) == 0) messages.push_back(value.substr(20));
        // Expects the id repeated as often as there are hits, so a count of 0 means an empty list.
        EXPECT_EQ(messages, std::vector<std::string>(row.hits, "#1001031")) << row.what;
    }
}

TEST_F(GOVCheckPDFAFileStructureTest, HostileObjectTablesEndCleanly) {
    // Past the end: the object is not found; Length 2^62: too large an
    // integer, and not the length of the data.
    const struct {
        // Code 2 selects the edit of the table below; the result is judged by the number of hits.
        const char* what;
        int32_t code;
        size_t hits;
    } cases[] = {{"offset past the end", 2, 1}, {"Length 2^62", 25, 2}};
    for (const auto& c : cases) {
        Objects objects = kBase;
        objects.push_back({4, std::string(c.what) == "Length 2^62"
                                  ? "<< /Length 4611686018427387904 >>\nstream\nabc\nendstream"
                                  : "(moved)"});
        std::string bytes = OneRevision(objects);
        if (c.code == 2) {
            const size_t four = bytes.find("4 0 obj");
            char line[16];
            std::snprintf(line, sizeof line, "%010zu", four);
            // The last match is the table's entry, since the number after startxref is not padded
            // to ten digits. The new offset has ten digits too, so the table keeps its layout and
            // only object 4 is lost.
            bytes.replace(bytes.rfind(line), 10, "0099999999");
        }
        std::unique_ptr<GODocument> document = Open("hostile.pdf", bytes);
        const auto logged = Run(*document, 1);
        const std::vector<std::string>& syntax = logged[GOVCheckPDFAFileStructure::kObjectSyntax];
        EXPECT_EQ(Hits(syntax), c.hits) << c.what << testing::PrintToString(syntax);
    }
    // A table claiming 2^23 entries with none behind the header: the reader
    // takes what the file holds, and nothing is scanned twice.
    std::string bytes = OneRevision(kBase);
    // The header grows, but it lies behind the start of the table, so startxref remains right. The
    // search finds the header of object 3, the last subsection.
    bytes.replace(bytes.find("3 1\n"), 4, "3 8388608\n");
    std::unique_ptr<GODocument> document = Open("claims.pdf", bytes);
    const auto logged = Run(*document, 1);
    // The claimed 8388608 entries must not count as objects: what matters is how many the file
    // really holds.
    EXPECT_EQ(Hits(logged[GOVCheckPDFAFileStructure::kTooManyObjects]), 0u);
}

TEST_F(GOVCheckPDFAFileStructureTest, ParametersAndRegistration) {
    govdoctest::ExpectPrototype(GOVCheckPDFAFileStructure::kIdentity, "Check for PDF/A file structure problems", 0u);
    // The registry hands over an object that the test owns. The cast proves that the identity
    // leads to this class and not to some other visitor.
    std::unique_ptr<GOVisitorBase> made(GOVRegistry::Create(GOVCheckPDFAFileStructure::kIdentity));
    auto* check = dynamic_cast<GOVCheckPDFAFileStructure*>(made.get());
    ASSERT_NE(check, nullptr);
    // A check made by the registry starts at level 1, before any parameters are loaded.
    EXPECT_EQ(check->GetPDFALevel(), 1);
    govtest::GOVTStoredAction stored;
    // The level travels from one check to another through the stored values, so saving and loading
    // must agree on how it is kept.
    GOVCheckPDFAFileStructure(3).SaveParameters(stored.values);
    check->LoadParameters(stored.values);
    EXPECT_EQ(check->GetPDFALevel(), 3);
    govtest::GOVTStoredAction empty;
    // Loading values without a level sets it back to 1. The 3 loaded before must not remain.
    check->LoadParameters(empty.values);
    EXPECT_EQ(check->GetPDFALevel(), 1);
}

// Over the corpus, the sections the reader recorded agree with a read of
// the raw bytes: where each starts, table or stream, the bytes after
// "xref", the spacing of subsection headers and the table entries in use;
// and, for files of one section, their objects and offsets with qpdf's.
TEST_F(GOVCheckPDFAFileStructureTest, CorpusSectionsAgreeWithAByteRead) {
    const std::string dir = ovtest::CorpusDir();
    if (dir.empty() || access(govdoctest::kPython, X_OK) != 0) GTEST_SKIP() << "needs the corpus and python3";
    // Prints one line per file: its name, the number of sections and five fields for each. It
    // follows startxref and Prev, counting offsets from the header. A table reached by a forward
    // Prev is joined to the one before it: the offset stays the first one's, a wrong line end wins
    // over a good one, and the used entries are added up. Used is -1 for streams and for tables
    // with an XRefStm key. Files without a header or startxref, and those whose chain loops or
    // breaks, are left out.
    const char* const script = R"PY(
import os, re, sys
d = sys.argv[1]
for name in sorted(os.listdir(d)):
    if not name.endswith(".pdf"): continue
    data = open(os.path.join(d, name), "rb").read()
    head = data[:1048].find(b"%PDF-")
    m = list(re.finditer(rb"startxref\s+(\d+)", data[-2048:]))
    if head < 0 or not m: continue
    current = int(m[-1].group(1))
    sections, join, seen, ok = [], False, set(), True
    while current > 0 and ok:
        if current in seen: ok = False; break
        seen.add(current)
        at = head + current
        rec = {"offset": current, "table": 0, "eol": "-", "single": 1, "used": -1}
        nxt = 0
        if data[at:at + 4] == b"xref":
            rec["table"] = 1
            p = at + 4
            q = p
            while q < len(data) and data[q] in b" \t\r\n\f\0": q += 1
            rec["eol"] = data[p:q].hex() or "none"
            used = 0
            while True:
                h = re.match(rb"(\d+)([ \t\f\0]+)(\d+)[ \t\f\0]*[\r\n]+", data[q:q + 64])
                if not h: break
                if h.group(2) != b" ": rec["single"] = 0
                q += h.end()
                for _ in range(int(h.group(3))):
                    e = re.match(rb"\s*(\d+)\s+(\d+)\s+([nf])", data[q:q + 40])
                    if not e: break
                    if e.group(3) == b"n": used += 1
                    q += e.end()
                while q < len(data) and data[q] in b" \t\r\n\f\0": q += 1
            t = re.search(rb"trailer", data[q:q + 64])
            tr = data[q:q + 4096]
            pm = re.search(rb"/Prev\s+(\d+)", tr)
            nxt = int(pm.group(1)) if pm else 0
            rec["used"] = -1 if re.search(rb"/XRefStm", tr.split(b"startxref")[0]) else used
        elif re.match(rb"\d+\s+\d+\s+obj", data[at:at + 32]):
            end = data.find(b"stream", at)
            pm = re.search(rb"/Prev\s+(\d+)", data[at:end])
            nxt = int(pm.group(1)) if pm else 0
        else:
            ok = False; break
        if join and sections:
            last = sections[-1]
            if rec["table"] and (not last["table"] or (rec["eol"] not in ("0a", "0d", "0d0a"))): last["eol"] = rec["eol"]
            last["table"] = last["table"] or rec["table"]
            last["single"] = last["single"] and rec["single"]
            last["used"] = -1 if last["used"] < 0 or rec["used"] < 0 else last["used"] + rec["used"]
        else:
            sections.append(rec)
        join = nxt > current
        current = nxt
    if not ok: continue
    sections.sort(key=lambda r: r["offset"])
    print(name, len(sections), " ".join("%d %d %s %d %d" % (r["offset"], r["table"], r["eol"], r["single"], r["used"]) for r in sections))
)PY";
    std::string output;
    ASSERT_EQ(ovtest::RunToolCapture({govdoctest::kPython, "-c", script, dir}, output), 0);
    std::istringstream lines(output);
    int32_t compared = 0;
    const bool qpdf = ovtest::HaveTool("qpdf");
    int32_t withQpdf = 0;
    // One document is opened per printed line, so files the script left out are not opened at all.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        size_t count = 0;
        fields >> name >> count;
        GODocument document{GPathName((dir + "/" + name).c_str())};
        const std::vector<GAXRefSectionFacts>* sections =
            document.GetGADoc().GetObjectFactory()->GetXRefSectionFacts();
        // A file whose cross-reference data had to be rebuilt keeps no facts.
        if (!sections) continue;
        // Must hold before the fields are read, since the loop below takes five of them for each
        // section the reader reports.
        ASSERT_EQ(sections->size(), count) << name;
        for (const GAXRefSectionFacts& section : *sections) {
            int64_t offset = 0;
            int table = 0, single = 0;
            int64_t used = 0;
            std::string eol;
            // All five are read before anything is skipped, so a section that is a stream does not
            // shift the fields of the next one.
            fields >> offset >> table >> eol >> single >> used;
            EXPECT_EQ(section.offset, offset) << name;
            EXPECT_EQ(section.isTable ? 1 : 0, table) << name << " " << offset;
            if (!table) continue;
            std::string hex;
            // The bytes are blanks and line ends, which would break up the script's output, so
            // both sides compare them in hex. A line feed is "0a", and the word "none" stands for
            // no bytes at all.
            for (int32_t i = 0; i < section.bytesAfterXRef.Length(); ++i) {
                char two[3];
                std::snprintf(two, sizeof two, "%02x", section.bytesAfterXRef[i]);
                hex += two;
            }
            EXPECT_EQ(hex.empty() ? std::string("none") : hex, eol) << name << " " << offset;
            EXPECT_EQ(section.singleSpaceHeaders ? 1 : 0, single) << name << " " << offset;
            // A count of -1 means the script could not tell from the table alone, so there is
            // nothing to compare.
            if (used >= 0) {
                EXPECT_EQ(section.objects.Count(), used) << name << " " << offset;
            }
        }
        ++compared;
        // A file of one section, which qpdf reads without a warning: its
        // objects with a place in the file are what qpdf lists as stored
        // uncompressed, at the same offsets.
        if (!qpdf || sections->size() != 1 || document.GetGADoc().GetPDFFile()->GetHeaderOffset() != 0) continue;
        // Only files whose header is at byte 0 get this far, so an offset counted from the header
        // equals one counted from the start of the file.
        std::string listed;
        if (ovtest::RunToolCapture({"qpdf", "--show-xref", dir + "/" + name}, listed) != 0) continue;
        std::vector<std::pair<int64_t, int64_t>> theirs;
        std::istringstream xref(listed);
        for (std::string entry; std::getline(xref, entry);) {
            long long number = 0, generation = 0, at = 0;
            // Only a line of the uncompressed form fills all three numbers. Objects inside object
            // streams have another form and are passed over, as they have no offset of their own.
            if (std::sscanf(entry.c_str(), "%lld/%lld: uncompressed; offset = %lld", &number, &generation, &at) == 3)
                theirs.emplace_back(number, at);
        }
        std::vector<std::pair<int64_t, int64_t>> ours;
        const GAXRefSectionFacts& only = sections->front();
        for (int32_t i = 0; i < only.objects.Count(); ++i)
            ours.emplace_back(only.objects[i].number, only.objects[i].offset);
        // Both lists are sorted by number and then by offset, because the table's order need not
        // be qpdf's.
        std::sort(theirs.begin(), theirs.end());
        std::sort(ours.begin(), ours.end());
        EXPECT_EQ(ours, theirs) << name;
        ++withQpdf;
    }
    std::printf("%d files compared, %d of them with qpdf\n", compared, withQpdf);
    // Nearly every corpus file opens without a repair.
    EXPECT_GT(compared, 200);
    // Files are skipped quietly for several reasons above, so these lower bounds keep the test
    // from passing when hardly anything was compared.
    if (qpdf) {
        EXPECT_GT(withQpdf, 100);
    }
}

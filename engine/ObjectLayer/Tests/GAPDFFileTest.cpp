// Finding the header, the last "startxref", its number and the trailer
// keyword of a PDF file, and reading and writing the version digits of a
// header.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GAException.h"
#include "GAPDFFile.h"
#include "GAPDFFileTestSupport.h"
#include "GBuffer.h"
#include "OvExceptionTestSupport.h"

using namespace pdffiletest;

namespace {

// The message id of the GASimpleException `f` raises; 0 when it raises none.
int32_t SimpleExceptionId(const std::function<void()>& f) {
    return ovtest::ThrownId<GASimpleException>(f);
}

// A one-object file with a classic table; `xref` receives the offset of its
// "xref" keyword counted from the header.
std::string SmallFile(int64_t& xref, const std::string& filler = std::string()) {
    std::string body = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n" + filler;
    // Taken before the table is appended, so it is the offset of "xref". Without filler it is 51.
    // It counts from the header, and a test that puts junk in front must add the length of that
    // junk to get a file position.
    xref = static_cast<int64_t>(body.size());
    // The entry for object 1 says 15: nine bytes of header line and six of the binary comment line
    // stand before it.
    body += "xref\n0 2\n0000000000 65535 f \n0000000015 00000 n \n";
    body += "trailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return body;
}

}  // namespace

TEST(GAPDFFileTest, HeaderOffset) {
    struct Case {
        const char* name;
        std::string bytes;
        int32_t offset;  // -1: 1000120
    };
    // The latest place at which a mark is still found: "%PDF-" then ends at byte 1048. One more
    // byte of junk pushes it over the edge, as the last case shows.
    const std::string junk1043(1043, 'x');
    const Case cases[] = {
        {"plain", "%PDF-1.7\n%\xE2\xE3\n", 0},
        {"after 16 bytes of junk", "0123456789ABCDEF%PDF-1.4\n", 16},
        {"first of two", "ab%PDF-1.3\n%PDF-1.4\n", 2},
        {"PostScript announcing PDF", "%!PS-Adobe-3.0 PDF-1.4\n%%EOF\n", 0},
        {"PostScript after junk", "junk\n%!PS-Adobe-3.0 PDF-1.4\n", 5},
        {"PDF mark wins over PostScript", "%!PS-Adobe-3.0 PDF-1.4\n%PDF-1.5\n", 23},
        {"comment before the PDF mark", "%!PS-Adobe-3.0 %comment PDF-1.4\n", -1},
        {"PDF mark on a later comment line", "%!PS-Adobe-3.0\n%%Creator: x PDF-1.4\n", -1},
        {"PostScript without PDF", "%!PS-Adobe-3.0\nshowpage\n", -1},
        {"no header", "Hello, world\n", -1},
        {"empty file", "", -1},
        {"mark ending at the window's edge", junk1043 + "%PDF-1.4\n", 1043},
        {"mark past the window", junk1043 + "x%PDF-1.4\n", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPDFFile file(c.bytes);
        if (c.offset < 0) {
            // A missing header is reported by an exception and not by a special offset, since 0 is
            // a normal result.
            EXPECT_EQ(SimpleExceptionId([&] { file.GetHeaderOffset(); }), 1000120);
        } else {
            EXPECT_EQ(file.GetHeaderOffset(), c.offset);
        }
    }
}

TEST(GAPDFFileTest, HeaderOffsetIsReadOnce) {
    MemoryPDFFile file("abc%PDF-1.4\n");
    ASSERT_EQ(file.GetHeaderOffset(), 3);
    const int32_t reads = file.reads;
    // A fresh search would now find the header at 0. The unchanged answer and read count show that
    // the first result was kept.
    file.Contents() = "%PDF-1.4\n";
    EXPECT_EQ(file.GetHeaderOffset(), 3);
    EXPECT_EQ(file.reads, reads);
}

TEST(GAPDFFileTest, HeaderWindowDeliveredInPieces) {
    const std::string bytes = std::string(700, ' ') + "%PDF-1.6\n";
    // Reads return at most 7 bytes here, so the first one brings nothing but spaces. The window
    // has to be filled by repeated reads before it is searched.
    MemoryPDFFile file(bytes, 7);
    EXPECT_EQ(file.GetHeaderOffset(), 700);
}

TEST(GAPDFFileTest, StartXRef) {
    struct Case {
        const char* name;
        std::string bytes;
        int64_t keyword;  // -1: 1000113 from both calls
        int64_t value;    // 0: 1000113 from GetStartXRef only
    };
    // Longer than the 1024 bytes searched, so a keyword after it has an offset that must be
    // counted from the start of the file and not of the window. In front of the end of the file,
    // it hides a keyword that comes earlier.
    const std::string pad(2000, ' ');
    const Case cases[] = {
        {"ordinary", pad + "startxref\n1234\n%%EOF\n", 2000, 1234},
        {"carriage return and line feed", pad + "startxref\r\n99\r\n%%EOF\r\n", 2000, 99},
        {"spaces and a plus sign", pad + "startxref\n  +77 \n", 2000, 77},
        {"negative", pad + "startxref\n-5\n", 2000, -5},
        {"the later of two", pad + "startxref\n10\n%%EOF\nstartxref\n20\n%%EOF\n", 2019, 20},
        {"fifteen bytes are read", pad + "startxref\n12345678901234567\n", 2000, 123456789012345},
        {"number missing", pad + "startxref\n%%EOF\n", 2000, 0},
        {"zero", pad + "startxref\n0\n%%EOF\n", 2000, 0},
        {"cut after the keyword", pad + "startxref", 2000, 0},
        {"cut after the line end", pad + "startxref\n", 2000, 0},
        {"no keyword", pad + "%%EOF\n", -1, 0},
        {"cut inside the keyword", pad + "startxr", -1, 0},
        {"keyword before the last 1024 bytes", "startxref\n5\n" + pad, -1, 0},
        {"small file: searched from its start", "startxref\n7\n" + std::string(688, ' '), 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPDFFile file(c.bytes);
        const int64_t length = file.GetLength();
        if (c.keyword < 0) {
            // Both calls fail alike, because GetStartXRef() needs the position of the keyword
            // first.
            EXPECT_EQ(SimpleExceptionId([&] { file.FindLastStartXRef(length); }), 1000113);
            EXPECT_EQ(SimpleExceptionId([&] { file.GetStartXRef(length); }), 1000113);
            continue;
        }
        // Finding the keyword does not depend on a readable number after it, so this succeeds even
        // in the cases where the next call throws.
        EXPECT_EQ(file.FindLastStartXRef(length), c.keyword);
        if (c.value == 0) {
            // A number of 0 is treated like a missing one, which is why the table can use 0 as its
            // mark for failure. Negative numbers are passed on as they are.
            EXPECT_EQ(SimpleExceptionId([&] { file.GetStartXRef(length); }), 1000113);
        } else {
            EXPECT_EQ(file.GetStartXRef(length), c.value);
        }
    }
}

TEST(GAPDFFileTest, StartXRefBeforeALimit) {
    // Two revisions: a limit at the end of the first finds the first one.
    const std::string first = std::string(1500, ' ') + "startxref\n111\n%%EOF\n";
    const std::string second = std::string(1500, ' ') + "startxref\n222\n%%EOF\n";
    // Each revision is 1520 bytes long, so the keywords stand at 1500 and 3020. The limit of 1520
    // leaves the second one out of the search.
    MemoryPDFFile file(first + second);
    EXPECT_EQ(file.GetStartXRef(file.GetLength()), 222);
    EXPECT_EQ(file.GetStartXRef(static_cast<int64_t>(first.size())), 111);
    EXPECT_EQ(file.FindLastStartXRef(static_cast<int64_t>(first.size())), 1500);
    // Limits that leave nothing to search.
    EXPECT_EQ(SimpleExceptionId([&] { file.GetStartXRef(0); }), 1000113);
    // A negative limit behaves like an empty range and ends in the same exception as a keyword
    // that is not found.
    EXPECT_EQ(SimpleExceptionId([&] { file.GetStartXRef(-1); }), 1000113);
}

TEST(GAPDFFileTest, StartXRefSearchReadsOneWindow) {
    int64_t xref = 0;
    // The filler makes the file about a hundred times larger than the window, so a search through
    // the whole file would show up in bytesRead.
    MemoryPDFFile file(SmallFile(xref, std::string(100000, '\n')));
    ASSERT_EQ(file.GetStartXRef(file.GetLength()), xref);
    // One 1024-byte window and what is left of the 15 bytes of the number.
    EXPECT_LE(file.bytesRead, 1024 + 15);
    // The number is read separately after the window. It is 100051 here, so at least its six
    // digits are fetched on top of the 1024 bytes.
    EXPECT_GE(file.bytesRead, 1024 + 6);
}

TEST(GAPDFFileTest, TrailerCountsFromTheHeader) {
    for (const std::string& prefix : {std::string(), std::string(16, '\x01'), std::string("garbage\n")}) {
        SCOPED_TRACE(prefix.size());
        int64_t xref = 0;
        const std::string body = SmallFile(xref);
        MemoryPDFFile file(prefix + body);
        const int64_t shift = static_cast<int64_t>(prefix.size());
        EXPECT_EQ(file.GetHeaderOffset(), shift);
        // The number in the file counts from the header and is returned unchanged, whatever stands
        // in front. The two Find calls below return positions in the file, which move with the
        // prefix: after 16 bytes of junk the table at 51 is found at 67.
        EXPECT_EQ(file.GetStartXRef(file.GetLength()), xref);
        EXPECT_EQ(file.FindLastStartXRef(file.GetLength()), shift + static_cast<int64_t>(body.rfind("startxref")));
        // The result points just past the keyword, hence the 7 for the length of "trailer", so
        // reading can go on with the dictionary.
        EXPECT_EQ(file.FindTrailer(file.GetLength()), shift + static_cast<int64_t>(body.find("trailer")) + 7);
    }
}

TEST(GAPDFFileTest, TrailerCases) {
    struct Case {
        const char* name;
        std::string xrefSection;  // what stands at the startxref offset
        int64_t expected;         // offset past "trailer" within the section, or 0
    };
    // Offsets count from the start of the section. In the second case the keyword fills bytes 125
    // to 131 and so crosses the end of the first 128-byte window. In the third, partial matches
    // such as "trail" must not make the search skip the real keyword.
    const Case cases[] = {
        {"table", "xref\n0 1\n0000000000 65535 f \ntrailer\n<<>>\n", 36},
        {"keyword across a window border", std::string(125, 't') + "trailer<<>>\n", 132},
        {"t-words first", "xref\ntt tra trail trailer\n", 25},
        {"stream section without keyword", "5 0 obj\n<< /Type /XRef >>\nstream\nendstream\nendobj\n", 0},
        {"keyword cut by the end of the file", "xref\ntrail", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string head = "%PDF-1.5\n";
        const int64_t xref = static_cast<int64_t>(head.size());
        const std::string bytes = head + c.xrefSection + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        // A "trailer" after "startxref" would be found too: keep it out.
        const std::string tail = bytes.substr(bytes.rfind("startxref"));
        ASSERT_EQ(tail.find("trailer"), std::string::npos);
        MemoryPDFFile file(bytes);
        // No keyword gives 0 and no exception, as happens with a cross-reference stream. The
        // caller has to test for it before using the offset.
        EXPECT_EQ(file.FindTrailer(file.GetLength()), c.expected == 0 ? 0 : xref + c.expected);
    }
}

TEST(GAPDFFileTest, TrailerOfAnEarlierRevision) {
    int64_t xref = 0;
    const std::string first = SmallFile(xref);
    // The new object takes 21 bytes, so the second table starts at first.size() + 21, the number
    // written after startxref.
    const std::string update = "2 0 obj\n(new)\nendobj\nxref\n2 1\n0000000123 00000 n \ntrailer\n<< /Prev " +
                               std::to_string(xref) + " >>\nstartxref\n" + std::to_string(first.size() + 21) +
                               "\n%%EOF\n";
    MemoryPDFFile file(first + update);
    const int64_t firstEnd = static_cast<int64_t>(first.size());
    // The limit picks the startxref, and its number picks where the search for the trailer begins.
    // Ending the range at the first revision therefore leads to the first trailer.
    EXPECT_EQ(file.FindTrailer(firstEnd), static_cast<int64_t>(first.find("trailer")) + 7);
    EXPECT_EQ(file.FindTrailer(file.GetLength()), firstEnd + static_cast<int64_t>(update.find("trailer")) + 7);
}

TEST(GAPDFFileTest, TrailerSearchIsBounded) {
    // A trailer far after the table is still found, and the search reads
    // the file from the table on, never before it.
    const std::string head = "%PDF-1.4\n";
    // Each "t" could be the start of the keyword, which is the worst case for a search that reads
    // again at every candidate.
    const std::string filler(200000, 't');
    const std::string bytes = head + "xref\n" + filler + "trailer\n<<>>\nstartxref\n" + std::to_string(head.size()) +
                              "\n%%EOF\n";
    MemoryPDFFile file(bytes);
    EXPECT_EQ(file.FindTrailer(file.GetLength()), static_cast<int64_t>(head.size() + 5 + filler.size() + 7));
    // Windows of 128 bytes overlap by 6: about 1.05 reads per 128 bytes,
    // not one read per "t".
    EXPECT_LT(file.reads, 2000);

    // Without any keyword the search ends at the end of the file.
    const std::string none = head + "xref\n" + filler + "\nstartxref\n" + std::to_string(head.size()) + "\n%%EOF\n";
    MemoryPDFFile noTrailer(none);
    EXPECT_EQ(noTrailer.FindTrailer(noTrailer.GetLength()), 0);
    EXPECT_LT(noTrailer.reads, 2000);

    // A startxref value before the start of the file finds nothing.
    MemoryPDFFile negative(head + "trailer\n<<>>\nstartxref\n-100\n%%EOF\n");
    EXPECT_EQ(negative.FindTrailer(negative.GetLength()), 0);
}

TEST(GAPDFFileTest, TrailerWithoutStartXRefRaises) {
    // The trailer is there to be found, but the search begins at the startxref number. Without one
    // it raises and does not scan the file from the top.
    MemoryPDFFile file("%PDF-1.4\ntrailer\n<<>>\n%%EOF\n");
    EXPECT_EQ(SimpleExceptionId([&] { file.FindTrailer(file.GetLength()); }), 1000113);
}

TEST(GAPDFFileTest, FindHeaderVersion) {
    struct Case {
        const char* name;
        std::string bytes;
        bool found;
        int64_t offset;
        int32_t length, major, minor;
    };
    const std::string junk1050(1050, ' ');
    // The offset is that of the version digits and not of the mark: 5 for a plain "%PDF-". A mark
    // with unreadable digits is passed over, so the third one at 15 gives 20. After 1048 spaces
    // the digits at 1053 are still read, while after 1050 they are out of reach.
    const Case cases[] = {
        {"plain", "%PDF-1.7\n", true, 5, 3, 1, 7},
        {"two-digit numbers", "%PDF-10.12\n", true, 5, 5, 10, 12},
        {"after junk", "junk%PDF-1.3 ", true, 9, 3, 1, 3},
        {"first parsable of several", "%PDF-x\n%PDF-.5\n%PDF-1.4\n", true, 20, 3, 1, 4},
        {"PostScript announcing PDF", "%!PS-Adobe-3.0 PDF-1.4\n", true, 19, 3, 1, 4},
        {"PostScript without PDF", "%!PS-Adobe-3.0\nshowpage\n", false, 0, 0, 0, 0},
        {"PostScript version unreadable", "%!PS-Adobe-x.0 PDF-1.4\n", false, 0, 0, 0, 0},
        {"second PostScript line", "%!PS-Adobe-3.0\n%!PS-Adobe-3.1 PDF-1.2\n", true, 34, 3, 1, 2},
        {"PDF version unreadable", "%!PS-Adobe-3.0 PDF-x\n", false, 0, 0, 0, 0},
        {"nothing", "Hello\n", false, 0, 0, 0, 0},
        {"digits past the window", junk1050 + "%PDF-1.4", false, 0, 0, 0, 0},
        {"digits at the window's end", std::string(1048, ' ') + "%PDF-1.4", true, 1053, 3, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pieces of 5 bytes split the marks and the digits, so the result must not depend on how
        // the stream hands over its data.
        PieceInStream in(c.bytes, 5);
        // Starting at -1 makes an output that was left unset fail the checks below.
        int64_t offset = -1;
        int32_t length = -1, major = -1, minor = -1;
        ASSERT_EQ(FindHeaderVersion(in, offset, length, major, minor), c.found);
        // The outputs are checked just on success; callers should not rely on them otherwise.
        if (!c.found) continue;
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
    }
}

TEST(GAPDFFileTest, ParseVersionDigits) {
    struct Case {
        const char* text;
        bool ok;
        int32_t major, minor, length;
    };
    // The text must begin with one or two digits, a point and at least one more digit. The minor
    // number also takes two digits at most: "1.456" gives 45 and a length of 4, leaving the 6
    // unread. A third digit in the major number fails, because a point is expected there.
    const Case cases[] = {
        {"1.7", true, 1, 7, 3},       {"1.4\n%", true, 1, 4, 3},   {"10.12", true, 10, 12, 5},
        {"1.456", true, 1, 45, 4},    {"2.0 PDF", true, 2, 0, 3},  {"1.x", false, 0, 0, 0},
        {".4", false, 0, 0, 0},       {"", false, 0, 0, 0},        {"1", false, 0, 0, 0},
        {"1.", false, 0, 0, 0},       {"123.4", false, 0, 0, 0},   {"a.4", false, 0, 0, 0},
        {"1,4", false, 0, 0, 0},      {" 1.4", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t major = -1, minor = -1, length = -1;
        ASSERT_EQ(ParseVersionDigits(GBuffer(c.text), major, minor, length), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
        EXPECT_EQ(length, c.length);
    }
}

TEST(GAPDFFileTest, FormatVersionDigits) {
    struct Case {
        int32_t major, minor, field;
        const char* text;
    };
    // The text fills the field exactly: short versions are padded with spaces and long ones are
    // cut, since extra bytes would overwrite what follows in the file. With 3 bytes, 1.12 becomes
    // "1.1", which reads back as another version, so the field should be wide enough.
    const Case cases[] = {
        {1, 4, 4, "1.4 "},  {1, 7, 3, "1.7"},     {10, 12, 5, "10.12"}, {2, 0, 8, "2.0     "},
        {1, 10, 5, "1.10 "}, {1, 3, 0, ""},
        // Never longer than the field it is patched into.
        {1, 12, 3, "1.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled beforehand to show that the old contents are replaced and not appended to.
        GBuffer out("old contents");
        FormatVersionDigits(c.major, c.minor, c.field, out);
        EXPECT_EQ(Str(out), c.text);
    }
    // What is written parses back.
    GBuffer out;
    FormatVersionDigits(1, 6, 4, out);
    int32_t major = 0, minor = 0, length = 0;
    ASSERT_TRUE(ParseVersionDigits(out, major, minor, length));
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 6);
    // The field holds "1.6 ", and the length counts the three bytes of the version without the
    // padding space.
    EXPECT_EQ(length, 3);
}

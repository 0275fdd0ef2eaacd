// The whole-file scan of a repair: which anchors it stops at, where it
// leaves its cursor, how its window slides, that it reads every byte once
// whatever the file holds, and, against the qpdf tool's listing of real
// files, that it finds every object those files store.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FileScanTestSupport.h"
#include "GAException.h"
#include "GAFileScanner.h"
#include "GAObjectChecker.h"

using namespace filescantest;

namespace {

// The scanner refuses a file without "%PDF-", so each test body is put behind this header. It is 9
// bytes long, and Describe subtracts that length so the expected positions can be counted from the
// body's first byte.
const std::string kHeader = "%PDF-1.7\n";
const int64_t kHeaderLength = static_cast<int64_t>(kHeader.size());

// "code@position" per anchor, positions counted from the end of kHeader;
// object headers add ":number,generation", "startxref" adds "=value", and
// every anchor adds ">cursor".
std::string Describe(const std::string& body, int32_t piece = 0x7FFFFFFF) {
    // The piece caps how many bytes the file hands out per read. The default is the largest
    // int32_t, which for these short bodies means no cap.
    MemoryFile file(kHeader + body, piece);
    GAFileScanner scanner(file);
    GAFileScanner::Match match;
    std::ostringstream out;
    for (int32_t code; (code = scanner.NextMatch(match)) != GAFileScanner::kEndOfFile;) {
        // The stream's own write position tells whether something was already written, so blanks
        // stand only between anchors, and a body without anchors gives an empty string.
        if (out.tellp() > 0) out << ' ';
        // The code goes out as its plain number, so the expected strings below depend on the
        // values of the scanner's constants: 1 for startxref, 2 for a table start, 3 for a
        // trailer, 4 for an object header.
        out << code << '@' << match.position - kHeaderLength;
        if (code == GAFileScanner::kObjectHeader) out << ':' << match.number << ',' << match.generation;
        if (code == GAFileScanner::kStartXRef) out << '=' << match.startXRef;
        out << '>' << scanner.GetPosition() - kHeaderLength;
    }
    return out.str();
}

// The body is a std::string and not a C string because one case holds a NUL byte. That case passes
// its length, 10, explicitly; without it the text would end at the NUL.
struct AnchorCase {
    const char* name;
    std::string body;
    const char* expected;
};

}  // namespace

TEST(GAFileScannerTest, FindsTheAnchorsItIsMeantTo) {
    // To read an expected string: "4@2:2,3>9" for "1 2 3 obj" is an object header starting at byte
    // 2, number 2, generation 3, with the cursor left at 9, just past "obj". Numbers that don't
    // fit are clamped, not wrapped: 99999999999 becomes 2147483647 and 70000 becomes 32767. A
    // table start takes in its two numbers, so "xref 1 0 obj" yields the table start and no object
    // header.
    const AnchorCase cases[] = {
        {"two headers on one line", "1 0 obj 2 0 obj", "4@0:1,0>7 4@8:2,0>15"},
        {"generation directly followed by obj", "12 0obj", ""},
        {"obj directly followed by a letter", "12 0 objx", "4@0:12,0>8"},
        {"white space of every kind", std::string("1\r\n0\t\f\0obj", 10), "4@0:1,0>10"},
        {"a vertical tab is no white space", "1\v0 obj", ""},
        {"letters before the number", "abc12 0 obj", "4@3:12,0>11"},
        {"three numbers: the last two", "1 2 3 obj", "4@2:2,3>9"},
        {"four numbers: the last two", "1 0 2 0 obj", "4@4:2,0>11"},
        {"a reference then a header", "1 0 R\n2 0 obj", "4@6:2,0>13"},
        {"digits followed by a letter", "12a 0 obj", ""},
        {"a real before one integer", "1.5 0 obj", ""},
        {"a real before two integers", "1.5 2 0 obj", "4@4:2,0>11"},
        {"a real without integer part", ".5 0 obj", ""},
        {"a real as the generation", "1 2.5 0 obj", ""},
        {"a partial keyword then a trailer", "1 0 ob trailer", "3@7>14"},
        {"a header at the end of the file", "7 0 obj", "4@0:7,0>7"},
        {"a partial header at the end of the file", "7 0 ob", ""},
        {"a header inside a string", "(1 0 obj)", "4@1:1,0>8"},
        {"a header inside a comment", "% 3 0 obj\n", "4@2:3,0>9"},
        {"numbers too large for their types", "99999999999 70000 obj", "4@0:2147483647,32767>21"},
        {"table start directly followed by numbers", "xref0 6", "2@0>7"},
        {"table start over several lines", "xref\n0\n6\n", "2@0>8"},
        {"table start, a number and a letter", "xref 0 a", ""},
        {"table start, digits and a letter", "xref\n12a", ""},
        {"table start with a header after it", "xref 1 0 obj", "2@0>8"},
        {"trailer", "trailer\n<<>>", "3@0>7"},
        {"trailer after letters", "xtrailer", "3@1>8"},
        {"trailer after a partial startxref", "startrailer", "3@4>11"},
        {"trailer inside a name", "/Xtrailer", ""},
        {"trailer after a name", "/X trailer", "3@3>10"},
        {"trailer after a name of a digit", "/1trailer", "3@2>9"},
        {"startxref directly followed by digits", "startxref12345", "1@0=12345>14"},
        {"startxref and white space", "startxref\n  987\n%%EOF", "1@0=987>15"},
        {"startxref and a minus sign", "startxref -5", ""},
        {"startxref at the end of the file", "startxref", ""},
        {"startxref with a huge number", "startxref 99999999999999999999999", "1@0=9223372036854775807>33"},
        {"keywords that are no anchors", "endobj obj R stream xre startxre", ""},
    };
    for (const AnchorCase& c : cases) {
        EXPECT_EQ(Describe(c.body), c.expected) << c.name;
        // The same when the file hands out one byte per read.
        EXPECT_EQ(Describe(c.body, 1), c.expected) << c.name << " (read byte by byte)";
    }
}

namespace {

// The anchor rules read literally: at each byte try every anchor, and when
// none completes go on one byte further. Slow, but plainly right; the
// scanner must find the same anchors without ever going back.
std::string DescribeByRestarting(const std::string& body) {
    const std::string& s = body;
    const int64_t n = static_cast<int64_t>(s.size());
    // Past the end this gives -1, which is neither digit, letter nor white space, so the loops
    // below stop there without a bounds check of their own. The cast to unsigned char keeps a 0xFF
    // byte from turning into that same -1 where char is signed.
    auto at = [&](int64_t i) { return i < n ? static_cast<unsigned char>(s[static_cast<size_t>(i)]) : -1; };
    auto digit = [](int c) { return c >= '0' && c <= '9'; };
    auto letter = [](int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    // NUL, tab, line feed, form feed, carriage return and space. The vertical tab, 11, is left out
    // on purpose: "1\v0 obj" must give no match.
    auto white = [](int c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; };
    auto digits = [&](int64_t i) {
        while (digit(at(i))) ++i;
        return i;
    };
    auto whites = [&](int64_t i) {
        while (white(at(i))) ++i;
        return i;
    };
    // compare shortens the range at the end of the text, so a keyword cut off there is simply
    // unequal. It throws if the start lies beyond the size, but the callers pass at most n, which
    // is allowed.
    auto word = [&](int64_t i, const std::string& w) { return s.compare(static_cast<size_t>(i), w.size(), w) == 0; };
    // Reads the digits in [from, to) and stops at limit instead of overflowing. The range must
    // hold digits only.
    auto value = [&](int64_t from, int64_t to, int64_t limit) {
        int64_t v = 0;
        for (int64_t i = from; i < to; ++i) {
            const int d = s[static_cast<size_t>(i)] - '0';
            // The test comes before the multiplication, so v * 10 + d can't overflow. With limit
            // 32767 and the digits 70000, v reaches 7000; at the last 0, 7000 is more than 32767 /
            // 10 = 3276, and the result becomes 32767. Once at the limit, v stays there for
            // further digits.
            v = v > (limit - d) / 10 ? limit : v * 10 + d;
        }
        return v;
    };
    std::ostringstream out;
    auto report = [&](const std::string& text) {
        if (out.tellp() > 0) out << ' ';
        out << text;
    };
    int64_t p = 0;
    while (p < n) {
        const int c = at(p);
        // A name is passed over as a unit, but only its leading letters: "/Xtrailer" hides the
        // keyword, while in "/1trailer" the slash is stepped over alone and the trailer is found
        // at 2.
        if (c == '/' && letter(at(p + 1))) {
            p += 1;
            while (letter(at(p))) ++p;
            continue;
        }
        // A real without integer part is consumed whole. Otherwise its fraction could serve as an
        // object number, and ".5 0 obj" would be read as object 5.
        if (c == '.' && digit(at(p + 1))) {
            p = digits(p + 1);
            continue;
        }
        if (digit(c)) {
            const int64_t e1 = digits(p);
            // A number followed by a point is a real and can't be part of a header. For "1.5 2 0
            // obj" the reading goes on at byte 3, behind the 5, and then finds "2 0 obj" at 4.
            if (at(e1) == '.') {
                p = digits(e1 + 1);
                continue;
            }
            if (white(at(e1))) {
                const int64_t d2 = whites(e1);
                const int64_t e2 = digits(d2);
                // White space is required on both sides of the generation, so "12 0obj" fails
                // here. Nothing is asked of the byte after "obj", so "12 0 objx" is a header.
                if (e2 > d2 && white(at(e2))) {
                    const int64_t o = whites(e2);
                    if (word(o, "obj")) {
                        report("4@" + std::to_string(p) + ":" + std::to_string(value(p, e1, 2147483647)) + "," +
                               std::to_string(value(d2, e2, 32767)) + ">" + std::to_string(o + 3));
                        // Going on behind the keyword means the bytes of a reported header are not
                        // used for a second anchor.
                        p = o + 3;
                        continue;
                    }
                }
            }
            // One byte further is enough even inside a number: a shorter tail of the same digits
            // is followed by the same bytes and fails the same way. In "1 2 3 obj" the attempt at
            // 1 fails, and the one at 2 succeeds with 2 and 3.
            ++p;
            continue;
        }
        if (word(p, "startxref")) {
            // White space before the value is optional, but at least one digit must follow.
            // "startxref -5" therefore falls through to the single step at the end of the loop.
            const int64_t d = whites(p + 9);
            const int64_t e = digits(d);
            if (e > d) {
                report("1@" + std::to_string(p) + "=" + std::to_string(value(d, e, INT64_MAX)) + ">" +
                       std::to_string(e));
                p = e;
                continue;
            }
        }
        if (word(p, "trailer")) {
            report("3@" + std::to_string(p) + ">" + std::to_string(p + 7));
            p += 7;
            continue;
        }
        if (word(p, "xref")) {
            const int64_t d1 = whites(p + 4);
            const int64_t e1 = digits(d1);
            // Two numbers with white space between them make a table start; white space before the
            // first is optional. "xref0 6" passes, "xref 0 a" fails for want of the second number,
            // and "xref\n12a" fails at the letter.
            if (e1 > d1 && white(at(e1))) {
                const int64_t d2 = whites(e1);
                const int64_t e2 = digits(d2);
                if (e2 > d2) {
                    report("2@" + std::to_string(p) + ">" + std::to_string(e2));
                    p = e2;
                    continue;
                }
            }
        }
        ++p;
    }
    return out.str();
}

}  // namespace

// Random text made of the pieces anchors are built from, compared with the
// literal reading of the rules.
TEST(GAFileScannerTest, AgreesWithTheRulesReadLiterally) {
    // The entry "(nul)" is a placeholder, replaced by its index 7 in the loop below. Adding or
    // moving a piece ahead of it means changing that index too.
    const char* pieces[] = {"0", "1", "12", " ", "  ", "\n", "\r", "(nul)", ".", "/",
                            "a", "x", "t", "s", "o", "ob", "obj", "R", "(", "%", "-", "xref", "xre", "trailer",
                            "trail", "startxref", "start", "1 0 obj", "2.5", "/Type", "\v"};
    const int count = static_cast<int>(sizeof(pieces) / sizeof(pieces[0]));
    // The seed is fixed, so each run builds the same texts and a failure can be repeated.
    uint32_t seed = 2024;
    auto random = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The product wraps modulo 2^32, which is well defined for unsigned numbers. The lowest
        // bits of such a generator repeat after short cycles, so eight of them are dropped before
        // the remainder is taken.
        return seed >> 8;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string body;
        const int length = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < length; ++i) {
            const int k = static_cast<int>(random() % count);
            // A std::string made from a C string would end at the NUL and add nothing, so this
            // byte is built by count and value.
            body += k == 7 ? std::string(1, '\0') : std::string(pieces[k]);
        }
        // An assertion, not an expectation: the first text that differs ends the test and is
        // printed, instead of up to 20000 similar failures.
        ASSERT_EQ(Describe(body), DescribeByRestarting(body)) << "[" << body << "]";
    }
}

TEST(GAFileScannerTest, StartsAtTheHeaderAndReportsFilePositions) {
    // A header before "%PDF-" belongs to the junk, not to the file.
    MemoryFile file("5 0 obj junk\n%PDF-1.4\n6 0 obj\n");
    const std::vector<Found> found = ScanAll(file);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].number, 6);
    EXPECT_EQ(found[0].position, 22);
}

TEST(GAFileScannerTest, FailsWithoutAPDFHeader) {
    MemoryFile file("1 0 obj << >> endobj");
    // Caught by hand because the error number has to be compared as well as the type. The body
    // holds a complete object header, so it is the absent "%PDF-" alone that makes this fail.
    try {
        GAFileScanner scanner(file);
        FAIL() << "a file without a header was scanned";
    } catch (const GASimpleException& e) {
        EXPECT_EQ(e.GetID(), 1000120);
    }
}

TEST(GAFileScannerTest, EndOfFileIsReportedAgainAndAgain) {
    MemoryFile file(kHeader + "1 0 obj");
    GAFileScanner scanner(file);
    GAFileScanner::Match match;
    EXPECT_EQ(scanner.NextMatch(match), GAFileScanner::kObjectHeader);
    // Callers may ask again after the end; the cursor must stay at the file's length and not run
    // on.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scanner.NextMatch(match), GAFileScanner::kEndOfFile);
    EXPECT_EQ(scanner.GetPosition(), file.GetLength());
}

// Anchors placed across the end of the first window are found whole, at
// their place, with their first byte at the match start in the window.
TEST(GAFileScannerTest, MatchesAcrossTheWindowEnd) {
    // Runs parallel to the codes below: the anchor at index a must be reported with codes[a].
    const std::string anchors[] = {"123 0 obj", "xref\n0 12", "trailer", "startxref\n4567"};
    const int32_t codes[] = {GAFileScanner::kObjectHeader, GAFileScanner::kXRefTable, GAFileScanner::kTrailer,
                             GAFileScanner::kStartXRef};
    for (int a = 0; a < 4; ++a) {
        // The first window reaches from byte 0 to kWindowSize, so the anchor starts between 12
        // bytes before its end and 2 bytes after. The 14 bytes of the startxref case straddle the
        // end at shift -12 already; the 9 bytes of "123 0 obj" still fit at -12 and are cut from
        // -8 on.
        for (int64_t shift = -12; shift <= 2; ++shift) {
            const int64_t at = GAFileScanner::kWindowSize + shift;
            // Blanks form no anchor, so the first match must be the one placed at this position.
            std::string bytes = kHeader + std::string(static_cast<size_t>(at) - kHeader.size(), ' ');
            bytes += anchors[a] + "\n";
            for (int32_t piece : {0x7FFFFFFF, 4096}) {
                MemoryFile file(bytes, piece);
                // Looking for the header reads bytes too. Having it done before the count is taken
                // leaves only the scan's own reads in the difference checked below.
                file.GetHeaderOffset();
                const int64_t headerRead = file.bytesRead;
                GAFileScanner scanner(file);
                GAFileScanner::Match match;
                ASSERT_EQ(scanner.NextMatch(match), codes[a]) << anchors[a] << " at " << at;
                EXPECT_EQ(match.position, at);
                const GBuffer& window = scanner.GetWindow();
                // Guards the next statement, which would read past the buffer if the match were
                // not wholly in the window.
                ASSERT_LE(match.start + static_cast<int32_t>(anchors[a].size()), window.Length());
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(window.Data()) + match.start, anchors[a].size()),
                          anchors[a]);
                EXPECT_EQ(scanner.GetPosition(), at + static_cast<int64_t>(anchors[a].size()));
                if (codes[a] == GAFileScanner::kObjectHeader) {
                    EXPECT_EQ(match.number, 123);
                }
                if (codes[a] == GAFileScanner::kStartXRef) {
                    EXPECT_EQ(match.startXRef, 4567);
                }
                // This call also drives the scan to the end of the file; only then can the number
                // of bytes read be compared with the full length.
                EXPECT_EQ(scanner.NextMatch(match), GAFileScanner::kEndOfFile);
                // Sliding moves the bytes it keeps instead of reading them again.
                EXPECT_EQ(file.bytesRead - headerRead, file.GetLength());
            }
        }
    }
}

// Content made to defeat the automaton: partial anchors that fail late,
// runs of digits and white space longer than the window, matches that
// grow over several windows. Every byte is read from the file once, and
// the scan ends.
TEST(GAFileScannerTest, ReadsEveryByteOnceWhateverTheFileHolds) {
    // More than four windows, so the window has to slide several times, plus an uneven rest.
    const int64_t size = 4 * GAFileScanner::kWindowSize + 123;
    struct Hostile {
        const char* name;
        std::string unit;
        size_t expectedMatches;  // per file; SIZE_MAX: not counted
    };
    // Apart from the complete headers, these units must yield no match. The count for the headers
    // is left open, since it follows from the window size; the number of bytes read is still
    // checked.
    const Hostile cases[] = {
        {"numbers and spaces", "1 ", 0},
        {"headers one after the other", "9 0 obj ", SIZE_MAX},
        {"digits", "7", 0},
        {"white space", " ", 0},
        {"broken headers", "1 0 ob ", 0},
        {"broken table starts", "xref 1 x ", 0},
        {"broken startxref", "startxref x", 0},
        {"reals", "1.2.3.", 0},
        {"names", "/abcdefg", 0},
        {"parentheses", "((((", 0},
    };
    for (const Hostile& h : cases) {
        std::string bytes = kHeader;
        while (static_cast<int64_t>(bytes.size()) < size) bytes += h.unit;
        MemoryFile file(bytes);
        file.GetHeaderOffset();
        const int64_t headerRead = file.bytesRead;
        const std::vector<Found> found = ScanAll(file);
        if (h.expectedMatches != SIZE_MAX) {
            EXPECT_EQ(found.size(), h.expectedMatches) << h.name;
        }
        // More bytes than the length would mean the scanner went back to the file for something it
        // had already read, fewer that it skipped a part.
        EXPECT_EQ(file.bytesRead - headerRead, file.GetLength()) << h.name;
    }
    // One header whose parts are far apart: the window grows to hold the
    // match, and still nothing is read twice.
    std::string spread = kHeader + "12" + std::string(3 * GAFileScanner::kWindowSize, ' ') + "0" +
                         std::string(GAFileScanner::kWindowSize, '\n') + "obj";
    MemoryFile file(spread);
    file.GetHeaderOffset();
    const int64_t headerRead = file.bytesRead;
    const std::vector<Found> found = ScanAll(file);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].number, 12);
    // The start of the match must survive although "obj" stands more than four windows behind it.
    EXPECT_EQ(found[0].position, kHeaderLength);
    EXPECT_EQ(file.bytesRead - headerRead, file.GetLength());
}

TEST(GAFileScannerTest, SeekToMovesInsideTheWindowAndRefillsOutsideIt) {
    // The scanner knows nothing of strings, so "2 0 obj" inside the parentheses would be its next
    // match if the caller did not seek past it.
    std::string bytes = kHeader + "1 0 obj (2 0 obj) endobj\n";
    const int64_t third = static_cast<int64_t>(bytes.size());
    bytes += "3 0 obj 5 endobj\n";
    // Two windows of blanks put the last header beyond what the first window can hold, whatever
    // its exact size, so reaching it needs a read.
    bytes += std::string(2 * GAFileScanner::kWindowSize, ' ');
    const int64_t far = static_cast<int64_t>(bytes.size());
    bytes += "4 0 obj\n";
    MemoryFile file(bytes);
    GAFileScanner scanner(file);
    GAFileScanner::Match match;
    ASSERT_EQ(scanner.NextMatch(match), GAFileScanner::kObjectHeader);
    EXPECT_EQ(match.number, 1);
    // Taken after the first match, so that the first seek can be shown to cause no read at all,
    // and the second to cause at least one.
    const int64_t reads = file.reads;
    // Past the string: its false header is not reported.
    scanner.SeekTo(third);
    EXPECT_EQ(file.reads, reads);
    EXPECT_EQ(scanner.GetPosition(), third);
    ASSERT_EQ(scanner.NextMatch(match), GAFileScanner::kObjectHeader);
    EXPECT_EQ(match.number, 3);
    // Beyond the window: a refill there.
    scanner.SeekTo(far);
    EXPECT_GT(file.reads, reads);
    EXPECT_EQ(scanner.GetPosition(), far);
    // The refilled window begins exactly at the target, so cursor 0 and the file position name the
    // same byte.
    EXPECT_EQ(scanner.GetCursor(), 0);
    ASSERT_EQ(scanner.NextMatch(match), GAFileScanner::kObjectHeader);
    EXPECT_EQ(match.number, 4);
    EXPECT_EQ(match.position, far);
    // And back again.
    scanner.SeekTo(kHeaderLength);
    ASSERT_EQ(scanner.NextMatch(match), GAFileScanner::kObjectHeader);
    EXPECT_EQ(match.number, 1);
    ASSERT_EQ(scanner.NextMatch(match), GAFileScanner::kObjectHeader);
    // Without the seek past the string, its header is reported. This shows that a seek backwards
    // scans the same bytes afresh.
    EXPECT_EQ(match.number, 2);
}

TEST(GAFileScannerTest, FillReportsWhetherTheMinimumArrived) {
    // Three windows and the header, enough that the largest request below, giving 2 * w + 5 bytes,
    // is not cut short by the end of the file.
    const std::string bytes = kHeader + std::string(3 * GAFileScanner::kWindowSize, ' ');
    const int64_t length = static_cast<int64_t>(bytes.size());
    MemoryFile file(bytes);
    GAFileScanner scanner(file);
    struct FillCase {
        int64_t position;
        int32_t minimum;
        bool result;
        int32_t windowLength;
    };
    const int32_t w = GAFileScanner::kWindowSize;
    // A small minimum leaves a window of w bytes, while from w on the window holds w bytes more
    // than asked for. Near the end it holds what is left: with 10 bytes remaining, a minimum of 10
    // succeeds and 11 fails, yet both leave 10 bytes. A position beyond the file is accepted and
    // gives an empty window, which fails only because one byte was demanded.
    const FillCase cases[] = {
        {0, 0, true, w},
        {0, 100, true, w},
        {0, w, true, 2 * w},
        {0, w + 5, true, 2 * w + 5},
        {length - 10, 10, true, 10},
        {length - 10, 11, false, 10},
        {length, 0, true, 0},
        {length + 50, 1, false, 0},
    };
    for (const FillCase& c : cases) {
        // The cases share one scanner and run in order, so each starts from the window the
        // previous one left. Position and cursor must be right even when the result is false.
        EXPECT_EQ(scanner.Fill(c.position, c.minimum), c.result) << c.position << " " << c.minimum;
        EXPECT_EQ(scanner.GetWindow().Length(), c.windowLength);
        EXPECT_EQ(scanner.GetCursor(), 0);
        EXPECT_EQ(scanner.GetPosition(), c.position);
    }
}

// ---------------------------------------------------------------------------
// Real files

namespace {

struct CorpusFile {
    std::string path;
    std::string bytes;
    std::vector<XRefEntry> entries;  // within the file
};

// The corpus files and what qpdf lists of them; a reason to skip when
// either is missing.
std::string LoadCorpus(std::vector<CorpusFile>& files) {
    // An empty result means success with at least one file loaded; otherwise the text is the
    // reason to print when skipping.
    const std::vector<std::string> paths = CorpusPDFs();
    if (paths.empty()) return "the corpus of PDF files is not on this machine";
    const std::string qpdf = FindTool("qpdf");
    if (qpdf.empty()) return "qpdf is not installed";
    for (const std::string& path : paths) {
        CorpusFile f;
        f.path = path;
        f.bytes = ReadFile(path);
        std::string listing;
        // A file that can't be read or that qpdf can't list is left out and does not fail the
        // test: without a listing there is nothing to compare it with.
        if (f.bytes.empty() || !RunTool({qpdf, "--show-xref", path}, listing)) continue;
        for (const XRefEntry& e : ParseShowXRef(listing)) {
            // An offset at or past the end points at no byte, so no scan could find an object
            // there.
            if (e.offset < static_cast<int64_t>(f.bytes.size())) f.entries.push_back(e);
        }
        files.push_back(std::move(f));
    }
    if (files.empty()) return "qpdf could not list any corpus file";
    return std::string();
}

// Header offset of a file held in memory.
int64_t HeaderOffset(const std::string& bytes) {
    // Builds a file of its own, so the reads of this search don't appear in the counts of a scan.
    MemoryFile file(bytes);
    return file.GetHeaderOffset();
}

}  // namespace

TEST(GAFileScannerTest, FindsEveryStoredObjectOfTheCorpus) {
    std::vector<CorpusFile> files;
    const std::string skip = LoadCorpus(files);
    // GTEST_SKIP returns from the function it stands in, which is why the helper hands back a
    // reason and the skip happens here.
    if (!skip.empty()) GTEST_SKIP() << skip;
    size_t checkedObjects = 0;
    for (const CorpusFile& f : files) {
        SCOPED_TRACE(f.path);
        const int64_t headerOffset = HeaderOffset(f.bytes);
        // Object headers from the scan that looks at every byte, keyed by file position, with
        // number and generation as the value.
        std::map<int64_t, std::pair<int32_t, int32_t>> plain;
        {
            MemoryFile file(f.bytes);
            file.GetHeaderOffset();
            const int64_t headerRead = file.bytesRead;
            for (const Found& x : ScanAll(file)) {
                if (x.code == GAFileScanner::kObjectHeader) plain[x.position] = {x.number, x.generation};
            }
            // The scan begins at the header, so junk in front of it must not be among the bytes
            // read. With 100 bytes of junk in a file of 1000, exactly 900 are expected.
            EXPECT_EQ(file.bytesRead - headerRead, file.GetLength() - headerOffset);
        }
        // The same for the scan that works together with the checker. Whole results are kept
        // because their flags are looked at below.
        std::map<int64_t, Found> repaired;
        {
            MemoryFile file(f.bytes);
            GAObjectChecker checker(file);
            for (const Found& x : ScanLikeRepair(file, checker, false)) {
                if (x.code == GAFileScanner::kObjectHeader) repaired[x.position] = x;
            }
        }
        for (const XRefEntry& e : f.entries) {
            // Cross-reference offsets count from the header.
            const int64_t at = e.offset + headerOffset;
            const auto p = plain.find(at);
            // Must be an assertion: the iterator is dereferenced next, which is not allowed for
            // end(). The same holds for the second lookup.
            ASSERT_NE(p, plain.end()) << e.number << " " << e.generation << " at " << at;
            EXPECT_EQ(p->second.first, e.number);
            EXPECT_EQ(p->second.second, e.generation);
            const auto r = repaired.find(at);
            ASSERT_NE(r, repaired.end()) << e.number << " " << e.generation << " at " << at;
            // Only the kInvalid bit has to be clear; other flags may be set on a good object.
            EXPECT_EQ(r->second.flags & GAObjectChecker::kInvalid, 0) << e.number << " " << e.generation;
            ++checkedObjects;
        }
    }
    // Without this the test would pass with nothing compared, should the listings turn out to hold
    // no usable entries.
    EXPECT_GT(checkedObjects, 0u);
}

// Damaged copies of real files: cut short, or with bytes overwritten. The
// scan and the checks finish, and whatever they report lies in the file.
TEST(GAFileScannerTest, DamagedCopiesOfRealFilesAreScannedToTheEnd) {
    const std::vector<std::string> paths = CorpusPDFs();
    if (paths.empty()) GTEST_SKIP() << "the corpus of PDF files is not on this machine";
    // A few files of different kinds, picked evenly over the sorted list.
    std::vector<std::string> picked;
    // The step is a sixth of the list but at least 1; a step of 0 would never advance. With 20
    // paths it is 3 and picks 0, 3, 6, 9, 12 and 15; with 4 paths it is 1 and takes them all.
    for (size_t i = 0; i < paths.size() && picked.size() < 6; i += std::max<size_t>(1, paths.size() / 6)) {
        picked.push_back(paths[i]);
    }
    // One fixed sequence runs through all files, so the damage is the same on each run with the
    // same files, but leaving a file out changes the damage done to those after it.
    uint32_t seed = 12345;
    auto random = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (const std::string& path : picked) {
        const std::string original = ReadFile(path);
        if (original.empty()) continue;
        std::vector<std::string> copies;
        // Keeps the first 10, 50 and 90 percent. Multiplying before dividing loses less to
        // rounding: 2005 bytes give 200, 1002 and 1804.
        for (int tenth : {1, 5, 9}) copies.push_back(original.substr(0, original.size() * tenth / 10));
        for (int rate : {1000, 100, 10}) {
            std::string garbled = original;
            // The header stays, so the scan has somewhere to start.
            for (size_t i = 16; i < garbled.size(); ++i) {
                // Hits about one byte in rate. The new value is random too and may equal the old
                // one, so slightly fewer bytes really change.
                if (random() % rate == 0) garbled[i] = static_cast<char>(random() & 0xFF);
            }
            copies.push_back(garbled);
        }
        for (size_t c = 0; c < copies.size(); ++c) {
            SCOPED_TRACE(path + " copy " + std::to_string(c));
            const int64_t length = static_cast<int64_t>(copies[c].size());
            MemoryFile file(copies[c]);
            // Starts below 0, so a match at the very first byte would still count as an advance.
            // The strict comparison then demands rising positions: no place is reported twice, and
            // the scan doesn't turn back.
            int64_t last = -1;
            for (const Found& x : ScanAll(file)) {
                EXPECT_GT(x.position, last);
                EXPECT_LT(x.position, length);
                last = x.position;
            }
            // A fresh file for the second scan, so it doesn't start from what the first one left
            // behind.
            MemoryFile again(copies[c]);
            GAObjectChecker checker(again);
            for (const Found& x : ScanLikeRepair(again, checker, false)) {
                EXPECT_LT(x.position, length);
                // The end is looked at only for results marked as checked. It may equal the start
                // or the file's length, since it is a bound and not the position of a byte that
                // must exist.
                if (x.checked) {
                    EXPECT_GE(x.end, x.position);
                    EXPECT_LE(x.end, length);
                }
            }
        }
    }
}

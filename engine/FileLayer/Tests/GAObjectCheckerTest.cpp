// The object checker of a repair: its tokens, its verdict on object
// bodies, the values it records, how it leaves the caller's window for
// its own, and that neither long tokens, deep nesting nor a file built to
// make the checks re-read it can make it crash or run without end.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "FileScanTestSupport.h"
#include "GAException.h"
#include "GAFileScanner.h"
#include "GAObjectChecker.h"

using namespace filescantest;
using Checker = GAObjectChecker;

namespace {

// The checker is started behind this header, which comes to 16 bytes: nine for the version line
// and seven for "1 0 obj". Positions it reports are positions in the file, so the tests subtract
// kBodyStart.
const std::string kPrefix = "%PDF-1.7\n1 0 obj";
const int64_t kBodyStart = static_cast<int64_t>(kPrefix.size());

// Plain copies of the numbers in the result, so a verdict stays usable after the checker has run
// again or is gone.
struct Verdict {
    int32_t firstKind = 0;
    int32_t flags = 0;
    int64_t end = 0;  // counted from the body start
};

// Checks `body` as it follows an object header; the caller's window holds
// `windowBytes` of it.
Verdict CheckBody(Checker& checker, MemoryFile& file, size_t windowBytes = std::string::npos) {
    const uint8_t* data = reinterpret_cast<const uint8_t*>(file.Contents().data()) + kBodyStart;
    const size_t bodyLength = file.Contents().size() - static_cast<size_t>(kBodyStart);
    // The default, npos, is cut down to the length of the body, so the window then holds all of
    // it. With 0 the window is empty and every byte has to come from the file.
    const size_t n = std::min(windowBytes, bodyLength);
    // The last argument tells the checker where in the file the window begins, so that it can go
    // on reading there once the window runs out.
    const Checker::Result& r = checker.Check(data, data + n, kBodyStart);
    return {r.firstKind, r.flags, r.endPosition - kBodyStart};
}

struct BodyCase {
    const char* name;
    // A "|" marks where the check must end (and is taken out); without
    // one it ends at the end of the body.
    std::string body;
    // A dictionary followed by a valid stream keyword is reported as kStream, not kDictBegin. In
    // the case with CR alone after the keyword no stream is recognised, and the kind stays
    // kDictBegin.
    int32_t firstKind;
    // Bits that can come together: a wrong Length often leaves the check at bytes that are not
    // endobj either, which gives kBadLength | kNoEndObj.
    int32_t flags;
};

// The body breaks the syntax, and the check stops there. In " << 5| 6 >>" it ends right behind the
// 5 that stands where a key must be. A Length that is missing, real or a string also counts as
// this and not as a mismatch.
const int32_t kBad = Checker::kInvalid;
// The value itself is fine but the next token is something other than endobj, or the data end. The
// check ends behind that token: for " 5 6 0 obj" that is behind the whole second header.
const int32_t kNoEndObj = Checker::kEndObjMissing;
// After the data one line end is allowed, then endstream must follow. With Length 5 over "abc",
// five bytes reach past the "e" of endstream; "n" is then not endstream and "d" is not endobj, so
// the check ends behind "end" with both flags set.
const int32_t kBadLength = Checker::kLengthMismatch;

}  // namespace

// A Length given as a reference cannot be resolved here, so the check ends right behind the stream
// keyword with no flags, and the data are not judged. A negative Length ends at the same place but
// with kBadLength, while one past the end of the file moves the end to the end of the file.
TEST(GAObjectCheckerTest, JudgesObjectBodies) {
    // Keys are compared as written: /Le#6egth does not count as /Length, so that stream is invalid
    // for want of a Length. A bad hex byte is the first kind only when the string is the value
    // itself; inside a dictionary the first kind stays kDictBegin.
    const BodyCase cases[] = {
        {"integer", " 5 endobj", Checker::kInteger, 0},
        {"reference", " 1 0 R endobj", Checker::kReference, 0},
        {"dictionary", " << /Type /Catalog /Pages 2 0 R >>\nendobj", Checker::kDictBegin, 0},
        {"array of every kind of value",
         " [1 2.5 -3 +.5 6. (a) <41> /N null true false 3 0 R << /A [ ] >> [[]] ] endobj", Checker::kArrayBegin, 0},
        {"comments and line ends between tokens", " %c\n 5 % d\r\n endobj", Checker::kInteger, 0},
        {"string with an escaped and nested parentheses", " (a\\)b(c)d) endobj", Checker::kString, 0},
        {"hex string over two lines", " <48 65\n6C> endobj", Checker::kHexString, 0},
        {"name", " /Name endobj", Checker::kName, 0},
        {"null", " null endobj", Checker::kNull, 0},
        {"nested containers", " << /A [ << /B [ 1 ] >> ] >> endobj", Checker::kDictBegin, 0},
        {"stream", " << /Length 3 >>\nstream\nabc\nendstream\nendobj", Checker::kStream, 0},
        {"stream with CR LF", " << /Length 3 >>\nstream\r\nabc\r\nendstream endobj", Checker::kStream, 0},
        {"stream without a line end before endstream", " << /Length 3 >>\nstream\nabcendstream endobj",
         Checker::kStream, 0},
        {"stream whose Length is a reference", " << /Length 9 0 R >>\nstream\n|xxxxx", Checker::kStream, 0},
        {"stream with two line ends after the data", " << /Length 3 >>\nstream\nabc\n\nendstream| endobj",
         Checker::kStream, kBadLength | kNoEndObj},
        {"stream data two bytes longer than Length", " << /Length 3 >>\nstream\nabcde|\nendstream\nendobj",
         Checker::kStream, kBadLength | kNoEndObj},
        {"stream data two bytes shorter than Length", " << /Length 5 >>\nstream\nabc\nend|stream\nendobj",
         Checker::kStream, kBadLength | kNoEndObj},
        {"stream data running past the end of the file", " << /Length 3 >>\nstream\nabc", Checker::kStream,
         kBadLength},
        {"stream at the end of the file after endstream", " << /Length 3 >>\nstream\nabc\nendstream",
         Checker::kStream, kNoEndObj},
        {"stream followed by CR alone", " << /Length 3 >>\nstream|\rabc\rendstream endobj", Checker::kDictBegin,
         kNoEndObj},
        {"stream with a real Length", " << /Length 3.0 >>\nstream\n|abc", Checker::kStream, kBad},
        {"stream with a string Length", " << /Length (3) >>\nstream\n|abc", Checker::kStream, kBad},
        {"stream without Length", " << >>\nstream\n|abc\nendstream endobj", Checker::kStream, kBad},
        {"stream after a number", " 5\nstream\n|abc", Checker::kStream, kBad},
        {"Length spelled with an escape", " << /Le#6egth 3 >>\nstream\n|abc\nendstream\nendobj", Checker::kStream,
         kBad},
        {"negative Length", " << /Length -5 >>\nstream\n|abc\nendstream\nendobj", Checker::kStream, kBadLength},
        {"Length past the end of the file", " << /Length 9999999999999 >>\nstream\nabc", Checker::kStream,
         kBadLength},
        {"Length too large for any file", " << /Length 99999999999999999999999 >>\nstream\nabc", Checker::kStream,
         kBadLength},
        {"a number as a key", " << 5| 6 >> endobj", Checker::kDictBegin, kBad},
        {"a key without a value", " << /A >>| >> endobj", Checker::kDictBegin, kBad},
        {"a key of interest without a value", " << /Length >>| endobj", Checker::kDictBegin, kBad},
        {"a bad byte in a hex string in a dictionary", " << /A <12|G4> >> endobj", Checker::kDictBegin, kBad},
        {"a bad byte in a hex string", " <12|G4> endobj", Checker::kBadHexByte, kBad},
        {"an object header in an array", " [ 1 0 obj| ] endobj", Checker::kArrayBegin, kBad},
        {"an object header after the value", " 5 6 0 obj|", Checker::kInteger, kNoEndObj},
        {"the end of the file after the value", " 5", Checker::kInteger, kNoEndObj},
        {"startxref after a trailer dictionary", " << /Size 5 >>\nst|artxref\n123", Checker::kDictBegin,
         kNoEndObj},
        {"a string running to the end of the file", " (abc", Checker::kEndOfData, kBad},
        {"a dictionary running to the end of the file", " << /A (x", Checker::kDictBegin, kBad},
        {"endobj alone", " endobj|", Checker::kEndObj, kBad},
        {"a dictionary end alone", " >>|", Checker::kDictEnd, kBad},
        {"an unfinished keyword", " nul| endobj", Checker::kOther, kBad},
        {"a sign alone", " -| endobj", Checker::kOther, kBad},
        {"a point alone", " .| endobj", Checker::kOther, kBad},
        {"a brace", " {| } endobj", Checker::kOther, kBad},
    };
    for (const BodyCase& c : cases) {
        std::string body = c.body;
        const size_t mark = body.find('|');
        if (mark != std::string::npos) body.erase(mark, 1);
        // The mark counts the bytes before it, so its index is still right after it has been taken
        // out: in " <12|G4>" it is 4, the offset of the bad byte.
        const int64_t end = static_cast<int64_t>(mark == std::string::npos ? body.size() : mark);
        MemoryFile file(kPrefix + body);
        Checker checker(file);
        const Verdict v = CheckBody(checker, file);
        EXPECT_EQ(v.firstKind, c.firstKind) << c.name;
        EXPECT_EQ(v.flags, c.flags) << c.name;
        EXPECT_EQ(v.end, end) << c.name;
    }
}

TEST(GAObjectCheckerTest, RecordsTheTopLevelValuesOfItsKeys) {
    MemoryFile file(kPrefix +
                    " << /Type /XRef /Prev -12 /Size 99999999999999999999 /Min -99999999999999999999 /W [1 2 1]"
                    " /Root 1 0 R /F 1.5 /Linearized 1 /Info << /Type /Page >> /N null /Type /Catalog >> endobj");
    Checker checker(file);
    // Eleven keys are asked for and ten values come back, since "Absent" is not in the dictionary.
    // "Type" is there twice at the top level but counts once.
    for (const char* key : {"Type", "Prev", "Size", "Min", "W", "Root", "F", "Linearized", "Info", "N", "Absent"}) {
        checker.AddKey(GName(key));
    }
    checker.AddKey(GName("Type"));  // already there
    // An empty window at null is allowed; the checker then reads the whole body from the file.
    const Checker::Result& r = checker.Check(nullptr, nullptr, kBodyStart);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.values.Count(), 10);
    auto value = [&r](const char* key) {
        const Checker::Value* v = r.values.Lookup(GName(key));
        // Stands in for a missing key with a kind of -1, which the checks on "Absent" and "Length"
        // rely on.
        return v ? *v : Checker::Value{-1, -2, -3};
    };
    // A later equal key replaces the earlier value; the dictionary under
    // "Info" is checked but its "Type" is not the object's.
    EXPECT_EQ(value("Type").kind, Checker::kName);
    EXPECT_EQ(value("Type").name, GName("Catalog").GetID());
    EXPECT_EQ(value("Prev").kind, Checker::kInteger);
    EXPECT_EQ(value("Prev").value, -12);
    // Twenty nines do not fit into 64 bits. The value stops at the largest number instead of
    // wrapping round, and the negative one below stops at the smallest.
    EXPECT_EQ(value("Size").value, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(value("Min").value, std::numeric_limits<int64_t>::min());
    // For a container only its opening token is recorded, not what it holds.
    EXPECT_EQ(value("W").kind, Checker::kArrayBegin);
    EXPECT_EQ(value("Root").kind, Checker::kReference);
    EXPECT_EQ(value("Root").name, -1);
    EXPECT_EQ(value("F").kind, Checker::kReal);
    double f = 0;
    const int64_t bits = value("F").value;
    // A real is kept as the bits of a double inside the integer field, so they are copied back and
    // not converted. 1.5 has an exact binary form, which allows the plain comparison.
    std::memcpy(&f, &bits, sizeof f);
    EXPECT_EQ(f, 1.5);
    EXPECT_EQ(value("Linearized").value, 1);
    EXPECT_EQ(value("Info").kind, Checker::kDictBegin);
    EXPECT_EQ(value("N").kind, Checker::kNull);
    EXPECT_EQ(value("Absent").kind, -1);
    EXPECT_EQ(value("Length").kind, -1);

    // Only the object's own dictionary is read for keys, and every check
    // starts afresh.
    MemoryFile nested(kPrefix + " [ << /Type /Page /Length 5 >> ] endobj");
    Checker again(nested);
    again.AddKey(GName("Type"));
    // The dictionary is an element of an array, so neither "Type" nor "Length" belongs to the
    // object and nothing is recorded.
    EXPECT_EQ(again.Check(nullptr, nullptr, kBodyStart).values.Count(), 0);
    MemoryFile first(kPrefix + " << /Length 5 >> endobj");
    Checker reused(first);
    // "Length" is recorded without AddKey, since the check of a stream needs it.
    EXPECT_EQ(reused.Check(nullptr, nullptr, kBodyStart).values.Count(), 1);
    // Starting three bytes later skips " <<", so the body now begins with a name and has no
    // dictionary. A count of 1 would mean that the value of the earlier check was still there.
    EXPECT_EQ(reused.Check(nullptr, nullptr, kBodyStart + 3).values.Count(), 0);
}

namespace {

struct TokenCase {
    std::string text;
    int32_t kind;
    // Bytes from the start of the text to the position after the token. What was only looked at in
    // advance does not count: "12 0 x" gives 2, while "12 0 R" gives 6.
    int64_t length;
};

}  // namespace

TEST(GAObjectCheckerTest, CutsTheBytesIntoTokens) {
    // Keywords end where they stop matching, with no need for a delimiter: "nullx" is null and
    // leaves the x, and "endx" is a kOther of three bytes. In "(a\)" the parenthesis is escaped,
    // so the string runs to the end of the data. The white space case passes its length because
    // the text contains a zero byte.
    const TokenCase cases[] = {
        {"", Checker::kEndOfData, 0},
        {"\r\n", Checker::kLineEnd, 2},
        {"\rx", Checker::kLineEnd, 1},
        {"\n\n", Checker::kLineEnd, 1},
        {std::string(" \t\0\f x", 6), Checker::kWhiteSpace, 5},
        {"%abc\rx", Checker::kComment, 4},
        {"%abc", Checker::kComment, 4},
        {"(a(b)c)x", Checker::kString, 7},
        {"(\\101\\\\)x", Checker::kString, 8},
        {"(a\\)", Checker::kEndOfData, 4},
        {"(a\\", Checker::kEndOfData, 3},
        {"<41 42>x", Checker::kHexString, 7},
        {"<4G>", Checker::kBadHexByte, 2},
        {"<41", Checker::kEndOfData, 3},
        {"<<", Checker::kDictBegin, 2},
        {">>", Checker::kDictEnd, 2},
        {">x", Checker::kOther, 1},
        {"[", Checker::kArrayBegin, 1},
        {"]", Checker::kArrayEnd, 1},
        {"/Ab#20c]", Checker::kName, 7},
        {"/a%b", Checker::kName, 2},
        {"/", Checker::kName, 1},
        {"null", Checker::kNull, 4},
        {"nullx", Checker::kNull, 4},
        {"nul", Checker::kOther, 3},
        {"true", Checker::kBoolean, 4},
        {"false", Checker::kBoolean, 5},
        {"fals", Checker::kOther, 4},
        {"12 0 R", Checker::kReference, 6},
        {"12 0 Rx", Checker::kReference, 6},
        {"12\r\n0\tobj", Checker::kObjectHeader, 9},
        {"12 0 x", Checker::kInteger, 2},
        {"12 0", Checker::kInteger, 2},
        {"-12 0 R", Checker::kInteger, 3},
        {"+.5", Checker::kReal, 3},
        {"5.", Checker::kReal, 2},
        {"-.5e", Checker::kReal, 3},
        {"1.2.3", Checker::kReal, 3},
        {"-", Checker::kOther, 1},
        {".", Checker::kOther, 1},
        {"+x", Checker::kOther, 1},
        {"stream\nX", Checker::kStream, 7},
        {"stream\r\nX", Checker::kStream, 8},
        {"stream\rX", Checker::kOther, 6},
        {"stream", Checker::kOther, 6},
        {"strea", Checker::kOther, 5},
        {"endstream", Checker::kEndStream, 9},
        {"endobj", Checker::kEndObj, 6},
        {"endx", Checker::kOther, 3},
        {"endo", Checker::kOther, 4},
        {"R", Checker::kOther, 1},
        {"\x80", Checker::kOther, 1},
    };
    for (const TokenCase& c : cases) {
        MemoryFile file(kPrefix + c.text);
        Checker checker(file);
        // Sets the position without asking for any bytes. For the empty text this is already the
        // end of the file, where Fill returns false, so the result is not checked here.
        checker.Fill(kBodyStart, 0);
        EXPECT_EQ(checker.NextToken(), c.kind) << c.text;
        EXPECT_EQ(checker.GetPosition() - kBodyStart, c.length) << c.text;
    }
}

TEST(GAObjectCheckerTest, ReadsTheValuesOfNumbersAndNames) {
    MemoryFile file(kPrefix + " -12 +7 99999999999999999999 -99999999999999999999 -1.25 5. /Ab#20c 12 0 x");
    Checker checker(file);
    checker.Fill(kBodyStart, 0);
    // NextSignificantToken passes over white space, while NextToken would deliver it as a token of
    // its own.
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kInteger);
    EXPECT_EQ(checker.GetIntegerValue(), -12);
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kInteger);
    EXPECT_EQ(checker.GetIntegerValue(), 7);
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kInteger);
    EXPECT_EQ(checker.GetIntegerValue(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kInteger);
    EXPECT_EQ(checker.GetIntegerValue(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kReal);
    // -1.25 and 5 are exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(checker.GetRealValue(), -1.25);
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kReal);
    EXPECT_EQ(checker.GetRealValue(), 5.0);
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kName);
    // The text comes without the slash and with its escape as written: #20 is not turned into a
    // space.
    EXPECT_EQ(std::string(checker.GetNameText().CString()), "Ab#20c");
    // A number that does not start a reference is given back whole: the
    // bytes after it are tokens again.
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kInteger);
    EXPECT_EQ(checker.GetIntegerValue(), 12);
    EXPECT_EQ(checker.NextToken(), Checker::kWhiteSpace);
    EXPECT_EQ(checker.NextToken(), Checker::kInteger);
    EXPECT_EQ(checker.GetIntegerValue(), 0);
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kOther);
    EXPECT_EQ(checker.NextSignificantToken(), Checker::kEndOfData);
    // Having reached the end, the position is exactly the file length and not beyond it.
    EXPECT_EQ(checker.GetPosition(), file.GetLength());
}

// However little of the body the caller's window holds, and however the
// file hands out its bytes, the verdict is the same.
TEST(GAObjectCheckerTest, LeavesTheCallersWindowWhenItNeedsMore) {
    // Holds the places where a cut is awkward: an escaped parenthesis, a hex string, a number with
    // a point, the CR LF after the stream keyword, and exactly 12 data bytes to match Length.
    const std::string body =
        " << /Type /Page /Length 12 /Kids [ 3 0 R (str\\)ing) <4142> ] /Deep << /X [ [ 1.5 ] ] >> >>\r\n"
        "stream\r\n0123456789AB\nendstream\nendobj\n";
    // The largest number of bytes the file delivers in one read: practically everything, seven, or
    // a single byte, so that tokens also break at read limits inside the checker's own window.
    for (int32_t piece : {0x7FFFFFFF, 7, 1}) {
        // Runs up to and including the full length, so both the empty window and the complete one
        // are tried.
        for (size_t cut = 0; cut <= body.size(); ++cut) {
            MemoryFile file(kPrefix + body, piece);
            Checker checker(file);
            checker.AddKey(GName("Type"));
            const Verdict v = CheckBody(checker, file, cut);
            ASSERT_EQ(v.flags, 0) << "window of " << cut << ", pieces of " << piece;
            EXPECT_EQ(v.firstKind, Checker::kStream);
            // The line end after endobj is not consumed, hence one less than the body.
            EXPECT_EQ(v.end, static_cast<int64_t>(body.size()) - 1);
            // A name value that reached into the checker's own window.
            MemoryFile again(kPrefix + body, piece);
            Checker other(again);
            other.AddKey(GName("Type"));
            const uint8_t* data = reinterpret_cast<const uint8_t*>(again.Contents().data()) + kBodyStart;
            // CheckBody passes on only the verdict, so the values need a check of their own. With
            // a cut of 13 the caller's window ends in "/Pa" and the "ge" comes from the file; the
            // name must still be Page.
            const Checker::Result& r = other.Check(data, data + std::min(cut, body.size()), kBodyStart);
            const Checker::Value* type = r.values.Lookup(GName("Type"));
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->name, GName("Page").GetID());
        }
    }
}

TEST(GAObjectCheckerTest, FillAndSkipStayWithinTheFile) {
    MemoryFile file(kPrefix + " 12345 endobj");
    const int64_t length = file.GetLength();
    Checker checker(file);
    EXPECT_TRUE(checker.Fill(kBodyStart, 0));
    EXPECT_EQ(checker.GetPosition(), kBodyStart);
    // The body is 13 bytes long, so 13 is the most that can be had from its start and 14 asks for
    // one too many.
    EXPECT_TRUE(checker.Fill(kBodyStart, 13));
    EXPECT_FALSE(checker.Fill(kBodyStart, 14));
    EXPECT_FALSE(checker.Fill(length, 0));
    // A Fill that returns false has still moved to the given place. Had the position stayed at the
    // body start, a white space token would come here.
    EXPECT_EQ(checker.NextToken(), Checker::kEndOfData);

    checker.Fill(kBodyStart, 0);
    // Passes " 12345 ", which is seven bytes, and lands on the e of endobj.
    checker.Skip(7);
    EXPECT_EQ(checker.NextToken(), Checker::kEndObj);
    checker.Fill(kBodyStart, 0);
    // Adding this to the position would overflow, so the skip has to stop at the file length.
    checker.Skip(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(checker.GetPosition(), length);
    EXPECT_EQ(checker.NextToken(), Checker::kEndOfData);
}

// Stream data are passed over by seeking; long tokens are read once and
// kept only as far as they must be.
TEST(GAObjectCheckerTest, ReadsLargeBodiesOnce) {
    const int64_t big = 4 * 1048576;
    {
        MemoryFile file(kPrefix + " << /Length " + std::to_string(big) + " >>\nstream\n" +
                        std::string(static_cast<size_t>(big), 'x') + "\nendstream\nendobj\n");
        Checker checker(file);
        // The counter runs on over the life of the file, so only the difference belongs to the
        // check.
        const int64_t before = file.bytesRead;
        // An empty window makes every byte that is looked at count as read from the file.
        const Verdict v = CheckBody(checker, file, 0);
        EXPECT_EQ(v.flags, 0);
        // Far below the 4 MiB of data: reading through the stream instead of seeking past it would
        // break this limit at once.
        EXPECT_LT(file.bytesRead - before, 16 * 1024);
    }
    struct Long {
        const char* name;
        std::string body;
        // How often the bytes may be read: a number looks ahead for a
        // reference and gives back the white space after it.
        int64_t reads;
    };
    // The integer has over four million digits and still passes without a flag, since a value that
    // is too large is no error for the checker.
    const Long cases[] = {
        {"string", " (" + std::string(static_cast<size_t>(big), 'a') + ") endobj", 1},
        {"name", " << /A /" + std::string(static_cast<size_t>(big), 'a') + " >> endobj", 1},
        {"comment", " %" + std::string(static_cast<size_t>(big), 'a') + "\n5 endobj", 1},
        {"white space", " 5" + std::string(static_cast<size_t>(big), ' ') + "endobj", 2},
        {"integer", " " + std::string(static_cast<size_t>(big), '7') + " endobj", 1},
        {"real", " 1." + std::string(static_cast<size_t>(big), '7') + " endobj", 1},
        {"hex string", " <" + std::string(static_cast<size_t>(big), 'a') + "> endobj", 1},
    };
    for (const Long& c : cases) {
        MemoryFile file(kPrefix + c.body);
        Checker checker(file);
        const int64_t before = file.bytesRead;
        // The first 1000 bytes come from the caller's window, so each long token starts there and
        // has to be continued in the checker's own window.
        const Verdict v = CheckBody(checker, file, 1000);
        EXPECT_EQ(v.flags, 0) << c.name;
        EXPECT_EQ(v.end, static_cast<int64_t>(c.body.size())) << c.name;
        EXPECT_LE(file.bytesRead - before, c.reads * static_cast<int64_t>(c.body.size())) << c.name;
    }
}

// Nesting is counted, not recursed: a million levels are checked like one.
TEST(GAObjectCheckerTest, ChecksNestingOfAnyDepth) {
    // One level of recursion for each bracket would run the call stack out long before a million.
    const size_t depth = 1000000;
    struct Nest {
        const char* name;
        std::string body;
        int32_t flags;
    };
    std::string dicts;
    // A hundred thousand dictionaries, each the value of the key /A in the one around it. The 1 in
    // the middle gives the innermost key its value, so that all of them are valid.
    for (size_t i = 0; i < depth / 10; ++i) dicts += "<</A ";
    dicts += "1";
    for (size_t i = 0; i < depth / 10; ++i) dicts += ">>";
    // The surplus bracket comes after the array is complete, so it counts as a missing endobj and
    // not as bad syntax. Reaching the end of the file with arrays still open is bad syntax.
    const Nest cases[] = {
        {"arrays", " " + std::string(depth, '[') + std::string(depth, ']') + " endobj", 0},
        {"dictionaries", " " + dicts + " endobj", 0},
        {"unclosed arrays", " " + std::string(depth, '['), kBad},
        {"one close too many", " " + std::string(depth, '[') + std::string(depth + 1, ']') + " endobj", kNoEndObj},
    };
    for (const Nest& c : cases) {
        MemoryFile file(kPrefix + c.body);
        Checker checker(file);
        // Only the flags are compared, as the first kind and the end say nothing about depth.
        EXPECT_EQ(CheckBody(checker, file).flags, c.flags) << c.name;
    }
}

// Headers inside strings and comments make a repair check the same bytes
// again from each of them. A file made of nothing else ends in the
// engine's parser error instead of a scan that does not end.
TEST(GAObjectCheckerTest, AFileBuiltToBeReReadEndsInAnException) {
    // Large enough to make the cost plain: from header i the string runs on for 10 * (20000 - i)
    // bytes, 100000 on average, so checking from all headers would read about two billion bytes of
    // a file of some 200000.
    const int n = 20000;
    std::string strings = "%PDF-1.4\n";
    // Every header after the first lies inside the strings opened before it. The closing
    // parentheses added below balance them all, so each string is complete and has to be read to
    // its own end.
    for (int i = 0; i < n; ++i) strings += "1 0 obj (";
    strings += std::string(n, ')') + " x\n";
    std::string comments = "%PDF-1.4\n";
    // The value 5 is complete, but the search for endobj has to pass a comment that runs to the
    // only line end, at the very end of the file.
    for (int i = 0; i < n; ++i) comments += "1 0 obj 5 %";
    comments += "\n";
    for (const std::string& bytes : {strings, comments}) {
        MemoryFile file(bytes);
        Checker checker(file);
        try {
            ScanLikeRepair(file, checker, false);
            // Reached only if the scan returns normally. An exception of another type is not
            // caught here and fails the test too.
            FAIL() << "the scan ended without the parser error";
        } catch (const GASimpleException& e) {
            EXPECT_EQ(e.GetID(), 1000110);
        }
    }
    // The same kind of file at a small size is checked to its end.
    std::string few = "%PDF-1.4\n";
    for (int i = 0; i < 50; ++i) few += "1 0 obj (";
    few += std::string(50, ')') + " x\n";
    MemoryFile file(few);
    Checker checker(file);
    // One result for each header, the 49 inside strings included. Reading again from all of them
    // comes to some 12500 bytes here, which stays below the limit that ends the large files.
    EXPECT_EQ(ScanLikeRepair(file, checker, false).size(), 50u);
}

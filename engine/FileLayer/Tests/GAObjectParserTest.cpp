// The object parser: the scanner's tokens, the values the grammar builds,
// how a parse ends, failures and their recovery, stream data, deep nesting,
// oversized tokens, and every object of real files against what qpdf reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GAArrayNativeImp.h"
#include "GADict.h"
#include "GADictNativeImp.h"
#include "GAException.h"
#include "GANumberImp.h"
#include "GAObject.h"
#include "GAObjectId.h"
#include "GAObjectLayer.h"
#include "GAObjectNativeImp.h"
#include "GAObjectParser.h"
#include "GAObjectParserTestSupport.h"
#include "GAStreamNativeImp.h"
#include "GAStringImp.h"
#include "GANameImp.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "GBuffer.h"
#include "GException.h"
#include "GFlateDecode.h"
#include "GMemoryInStream.h"
#include "GPartialInStream.h"
#include "OvTestSupport.h"

using namespace parsertest;
using namespace std::string_literals;

namespace {

// The lists in this file end with the token that stops a scan: EOF, LEXERROR or STREAM. What
// stands behind a lexical error or the start of stream data is not expected as a token.
struct ParserTokenCase {
    std::string text;
    std::vector<std::string> tokens;
};

// Every case is scanned twice: with the input in one piece and with the
// input handed out byte by byte, so that every token also straddles the
// refills of the scanner's buffer.
void CheckTokens(const std::vector<ParserTokenCase>& cases) {
    for (const ParserTokenCase& c : cases) {
        // 8192 is more than the longest text of these tables, so the first pass gets its input in
        // one read; a piece of 1 forces a new read for each byte.
        for (const int32_t piece : {8192, 1}) {
            SCOPED_TRACE("input \"" + c.text + "\" in pieces of " + std::to_string(piece));
            EXPECT_EQ(Tokens(c.text, piece), c.tokens);
        }
    }
}

std::string Repeat(const std::string& text, size_t count) {
    std::string out;
    // The depth and limit tests ask for results of a megabyte and more, so the room is taken once
    // instead of growing step by step.
    out.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i) out += text;
    return out;
}

// Parses and gives the id of the exception, 0 when the parse succeeds.
int32_t ParseFailure(const std::string& text) {
    // The parsed object is released when the inner scope ends, so callers learn whether the parse
    // failed and nothing else. Exceptions that are not a GException pass through to gtest and fail
    // the test there.
    try {
        GAObject object;
        object.Attach(ParseText(text));
        return 0;
    } catch (const GException& e) {
        return e.GetID();
    }
}

// Nesting depth of arrays along their last elements.
int32_t ArrayDepth(const GAObjectImp* object) {
    int32_t depth = 0;
    // A loop and not a recursion, because the nesting test walks 9998 levels. An empty array still
    // counts as a level and ends the walk: "[[]]" gives 2, and so does "[1 [1 ]]", whose innermost
    // last element is a number.
    while (object && object->GetType() == kGAArray) {
        ++depth;
        const auto& elements = static_cast<const GAArrayNativeImp*>(const_cast<GAObjectImp*>(object)->AsArray())->Elements();
        object = elements.Count() > 0 ? elements[elements.Count() - 1] : nullptr;
    }
    return depth;
}

// Input stream that fails once `failAt` bytes were delivered.
class FailingInStream : public GInStream {
public:
    // `failAt` counts bytes from the start of the input. If it lies beyond the text, the stream
    // ends normally with -1 and does not throw.
    FailingInStream(std::string bytes, int64_t failAt) : fBytes(std::move(bytes)), fFailAt(failAt) {}
    // Gives no clone. The one input read through this class is an array with an open string, which
    // never becomes a stream object with data to fetch later.
    GInStream* Clone() override { return nullptr; }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        // The check comes before any bytes are taken, so everything up to `fFailAt` is handed out
        // first. With failAt 10000 and reads of 8192, the reads give 8192 bytes, then 1808, and
        // the third one throws.
        if (fPosition >= fFailAt) throw GSimpleException(2453);
        // The smallest of three bounds: what the caller asked for, what is left before the
        // failure, and what is left of the text. At the end of the text the last one is 0, which
        // turns into -1 below.
        const int64_t n = std::min<int64_t>({max, fFailAt - fPosition, static_cast<int64_t>(fBytes.size()) - fPosition});
        if (n <= 0) return -1;
        out.Append(fBytes.data() + fPosition, static_cast<int32_t>(n));
        fPosition += n;
        return static_cast<int32_t>(n);
    }
    void Rewind() override { fPosition = 0; }

private:
    std::string fBytes;
    int64_t fFailAt;
    int64_t fPosition = 0;
};

// The id word and document of every part of the object, the object first,
// in the containers' own order.
void CollectParts(GAObjectImp* object, std::vector<std::pair<uint32_t, const GADocImp*>>& parts) {
    // Null objects are left out before the cast to GAObjectNativeImp: the null object is shared
    // between parses and carries neither an id nor a document of its own.
    if (!object || object->GetType() == kGANull) return;
    const GAObjectNativeImp* native = static_cast<const GAObjectNativeImp*>(object);
    // The container is added before its parts. Two objects of the same structure therefore give
    // lists that can be compared position by position.
    parts.emplace_back(native->GetId().GetWord(), native->GetDocImp());
    if (object->GetType() == kGAArray) {
        const auto& elements = static_cast<GAArrayNativeImp*>(object->AsArray())->Elements();
        for (int32_t i = 0; i < elements.Count(); ++i) CollectParts(elements[i], parts);
    } else if (object->GetType() == kGADict) {
        const auto& entries = static_cast<GADictNativeImp*>(object->AsDict())->GetEntries();
        // The entries are walked by index until NextEntry gives a negative one. An empty
        // dictionary gives a negative index at once and adds nothing beyond itself.
        for (int32_t i = entries.FirstEntry(); i >= 0; i = entries.NextEntry(i)) CollectParts(entries.ValueAt(i), parts);
    } else if (object->GetType() == kGAStream) {
        // A stream gives two parts at least, itself and its dictionary, followed by the parts of
        // that dictionary.
        CollectParts(static_cast<GAStreamNativeImp*>(object->AsStream())->GetDictImp(), parts);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Scanner

TEST(GAObjectScannerTest, KeywordsDelimitersAndLexicalErrors) {
    // Keywords need no separator between them, so "truefalse" is two tokens, but a keyword cut
    // short by a blank or by the end of the input is an error, not an EOF. The zero byte counts as
    // white space; it is appended as a character because a C literal would end there.
    CheckTokens({
        {"true false null", {"TRUE", "FALSE", "NULL", "EOF"}},
        {"truefalse", {"TRUE", "FALSE", "EOF"}},
        {"endobj endstream", {"ENDOBJ", "ENDSTREAM", "EOF"}},
        {"<< >> [ ]", {"<<", ">>", "[", "]", "EOF"}},
        {"<<>>[]", {"<<", ">>", "[", "]", "EOF"}},
        {" \t\r\n\f"s + '\0' + " 1", {"INT 1", "EOF"}},
        {"", {"EOF"}},
        {"tru", {"LEXERROR"}},
        {"fals e", {"LEXERROR"}},
        {"endo", {"LEXERROR"}},
        {"endstrea", {"LEXERROR"}},
        {"stre", {"LEXERROR"}},
        {"nul", {"LEXERROR"}},
        {"{", {"LEXERROR"}},
        {"}", {"LEXERROR"}},
        {">", {"LEXERROR"}},
        {")", {"LEXERROR"}},
        {"R", {"LEXERROR"}},
        {"x", {"LEXERROR"}},
    });
}

TEST(GAObjectScannerTest, NumbersReferencesAndObjectHeaders) {
    // An integer followed by white space and "R" or "obj" is one token, so "12 0 R" is INT 12 and
    // REF 0, and the parser joins the two. Without the white space, as in "12R", the integer
    // stands alone and the R is an error. A negative number does not take the keyword. A second
    // point starts a new number, and values beyond 64 bits become the nearest end of the range.
    CheckTokens({
        {"12 0 R", {"INT 12", "REF 0", "EOF"}},
        {"12 0 obj", {"INT 12", "OBJ 0", "EOF"}},
        {"0 0 R", {"INT 0", "REF 0", "EOF"}},
        {"7 R", {"REF 7", "EOF"}},
        {"7\r\n\t"s + '\0' + "R", {"REF 7", "EOF"}},
        {"12R", {"INT 12", "LEXERROR"}},
        {"3 0 Rx", {"INT 3", "REF 0", "LEXERROR"}},
        {"12 0 objx", {"INT 12", "OBJ 0", "LEXERROR"}},
        {"12 ob", {"INT 12", "LEXERROR"}},
        {"12 o", {"INT 12", "LEXERROR"}},
        {"+12 0 R", {"INT 12", "REF 0", "EOF"}},
        {"-12 R", {"INT -12", "LEXERROR"}},
        {"1 2", {"INT 1", "INT 2", "EOF"}},
        {"-.5 +3. 4.25 .5 007", {"REAL -0.5", "REAL 3", "REAL 4.25", "REAL 0.5", "INT 7", "EOF"}},
        {"1.5.5", {"REAL 1.5", "REAL 0.5", "EOF"}},
        {"2147483648 -2147483649 2147483647", {"INT 2147483648", "INT -2147483649", "INT 2147483647", "EOF"}},
        {"99999999999 99999999999 R", {"INT 99999999999", "REF 99999999999", "EOF"}},
        {"9223372036854775807 -9223372036854775808", {"INT 9223372036854775807", "INT -9223372036854775808", "EOF"}},
        {"9223372036854775808 -99999999999999999999", {"INT 9223372036854775807", "INT -9223372036854775808", "EOF"}},
        {".", {"LEXERROR"}},
        {"-", {"LEXERROR"}},
        {"+.", {"LEXERROR"}},
        {"+-1", {"LEXERROR"}},
    });
}

TEST(GAObjectScannerTest, StreamKeywordAndPositionCounter) {
    // The number after STREAM is the count of bytes from the start of the input to the first data
    // byte. "stream\r\n" gives 6 + 2 = 8, while a lone \r or \n gives 7. In "%c\r\n<<>>stream\n"
    // the comment takes 4, the brackets 4 and the keyword with its line end 7, which makes 15.
    // Blanks or a comment may stand before the line end, a tab may not.
    CheckTokens({
        {"stream\r\nAB", {"STREAM 8"}},
        {"stream\r\n(endstream", {"STREAM 8"}},
        {"stream\nAB", {"STREAM 7"}},
        {"stream\rAB", {"STREAM 7"}},
        {"stream   \r\n", {"STREAM 11"}},
        {"stream %c\r\nAB", {"STREAM 11"}},
        {"stream%c\nAB", {"STREAM 9"}},
        {"stream %\rAB", {"STREAM 9"}},
        {"%c\r\n<<>>stream\n", {"<<", ">>", "STREAM 15"}},
        {"(a\\\nb)/N#41 <41>stream\n", {"STR (ab)", "NAME /NA", "HEX <41>", "STREAM 23"}},
        {"stream\t\n", {"LEXERROR"}},
        {"streamAB", {"LEXERROR"}},
        {"stream  x", {"LEXERROR"}},
        {"stream", {"LEXERROR"}},
    });
}

TEST(GAObjectScannerTest, CommentsAreSkippedWithTheirLineEnd) {
    // A comment ends at \r, \n or \r\n, or with the input. In "1 %c\r0 R" the lone \r ends it, so
    // "0 R" behind it is still read as a token.
    CheckTokens({
        {"[1 %comment\r\n2]", {"[", "INT 1", "INT 2", "]", "EOF"}},
        {"1 %c\r0 R", {"INT 1", "REF 0", "EOF"}},
        {"%only", {"EOF"}},
        {"%a\n%b\n/N", {"NAME /N", "EOF"}},
    });
}

TEST(GAObjectScannerTest, LiteralStrings) {
    // Expected strings show unprintable bytes as # and two hex digits. An octal escape takes three
    // digits at most, so "\0053" is byte 5 and then the character 3; "\777" is 511 and keeps its
    // low eight bits, ff. An unescaped line end of any form becomes 0a, and an escaped one
    // vanishes. Brackets inside must balance, so "(a(b)" is still open at the end of the input.
    CheckTokens({
        {"()", {"STR ()", "EOF"}},
        {"(a(b)c)", {"STR (a(b)c)", "EOF"}},
        {"(a\\\r\nb)", {"STR (ab)", "EOF"}},
        {"(a\\\nb)", {"STR (ab)", "EOF"}},
        {"(a\\\rb)", {"STR (ab)", "EOF"}},
        {"(a\r\nb\rc\nd)", {"STR (a#0ab#0ac#0ad)", "EOF"}},
        {"(\\101)", {"STR (A)", "EOF"}},
        {"(\\0053)", {"STR (#053)", "EOF"}},
        {"(\\7)", {"STR (#07)", "EOF"}},
        {"(\\777)", {"STR (#ff)", "EOF"}},
        {"(\\q\\()", {"STR (q()", "EOF"}},
        {"(\\n\\r\\t\\b\\f)", {"STR (#0a#0d#09#08#0c)", "EOF"}},
        {"(\\(\\)\\\\)", {"STR (()\\)", "EOF"}},
        {"(a"s + '\0' + "b)", {"STR (a#00b)", "EOF"}},
        {"(%not a comment)", {"STR (%not a comment)", "EOF"}},
        {"(abc", {"LEXERROR"}},
        {"(abc\\", {"LEXERROR"}},
        {"(a(b)", {"LEXERROR"}},
    });
}

TEST(GAObjectScannerTest, HexStrings) {
    // A missing last digit counts as 0, so <414> holds the bytes 41 and 40. White space between
    // digits is skipped, the zero byte included; any other character ends the scan with an error.
    CheckTokens({
        {"<414>", {"HEX <4140>", "EOF"}},
        {"<4 1\n4"s + '\0' + " 2>", {"HEX <4142>", "EOF"}},
        {"<>", {"HEX <>", "EOF"}},
        {"<AbCdeF>", {"HEX <abcdef>", "EOF"}},
        {"<4G>", {"LEXERROR"}},
        {"<41", {"LEXERROR"}},
        {"<", {"LEXERROR"}},
    });
}

TEST(GAObjectScannerTest, Names) {
    // A # without two hex digits behind it stays in the name as it is. The expected text writes
    // that # as #23, so "/A#4" is shown as "/A#234". A slash alone is the empty name. An unescaped
    // zero byte ends a name, whereas the escape #00 puts one into it.
    CheckTokens({
        {"/A#42", {"NAME /AB", "EOF"}},
        {"/A#4", {"NAME /A#234", "EOF"}},
        {"/A#4G", {"NAME /A#234G", "EOF"}},
        {"/A#", {"NAME /A#23", "EOF"}},
        {"/#00", {"NAME /#00", "EOF"}},
        {"/ 1", {"NAME /", "INT 1", "EOF"}},
        {"/A"s + '\0' + "B", {"NAME /A", "LEXERROR"}},
        {"/A/B", {"NAME /A", "NAME /B", "EOF"}},
        {"/a.b-c_1*", {"NAME /a.b-c_1*", "EOF"}},
        {"/A(x)", {"NAME /A", "STR (x)", "EOF"}},
        {"/A%c\n", {"NAME /A", "EOF"}},
    });
}

// ---------------------------------------------------------------------------
// Values

TEST_F(ParserTest, ObjectTextsGiveTheirValues) {
    // Of two equal keys the later value wins, and a null value keeps its key. Numbers of a
    // reference are cut to the bits the id has for them: generation 65537 is 65536 + 1 and gives
    // 1, object number 536870913 is 2^29 + 1 and gives 1 as well.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"42", "42"},
        {"-.5", "-0.5"},
        {"+3.", "3"},
        {"2147483648", "2147483648"},
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        {"(a(b)c)", "(a(b)c)"},
        {"(\\101)", "(A)"},
        {"<414>", "<4140>"},
        {"/A#42", "/AB"},
        {"[]", "[]"},
        {"[1 2 3]", "[1 2 3]"},
        {"[/a [(b)] <<>> 1.5 null]", "[/a [(b)] <<>> 1.5 null]"},
        {"[1 %c\r\n2]", "[1 2]"},
        {"<< >>", "<<>>"},
        {"<</A 1 /A 2>>", "<</A 2>>"},
        {"<</A null>>", "<</A null>>"},
        {"<</B [1 2] /A <</C (x)>>>>", "<</A <</C (x)>> /B [1 2]>>"},
        {"12 0 R", "12 0 R"},
        {"0 0 R", "0 0 R"},
        {"12 65537 R", "12 1 R"},
        {"536870913 0 R", "1 0 R"},
        {"[1 0 R 2]", "[1 0 R 2]"},
        {"<</Root 1 0 R>>", "<</Root 1 0 R>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(ParseAndRender(c.first), c.second);
    }
}

TEST_F(ParserTest, IntegersKeepTheirValuesBeyond32Bits) {
    struct Case {
        const char* text;
        int64_t value;  // GetInt64
        int32_t low;    // GetLong: the 32-bit range's nearest end
    };
    // GetLong must stop at the end of the 32-bit range and not drop the upper bits: 4294967301 is
    // 2^32 + 5, and cutting it would give a believable 5 instead of INT32_MAX.
    const std::vector<Case> cases = {
        {"2147483647", 2147483647LL, INT32_MAX},
        {"2147483648", 2147483648LL, INT32_MAX},
        {"4294967301", 4294967301LL, INT32_MAX},
        {"0009999999999", 9999999999LL, INT32_MAX},
        {"+4294967296", 4294967296LL, INT32_MAX},
        {"-2147483648", -2147483648LL, INT32_MIN},
        {"-2147483649", -2147483649LL, INT32_MIN},
        {"-99999999999", -99999999999LL, INT32_MIN},
        {"9007199254740992", 9007199254740992LL, INT32_MAX},
        // Past 2^53 a number is the nearest double.
        {"9007199254740993", 9007199254740992LL, INT32_MAX},
        {"99999999999999999999", INT64_MAX, INT32_MAX},
        {"-99999999999999999999", INT64_MIN, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GAObject object;
        object.Attach(ParseText(c.text));
        ASSERT_EQ(object.GetType(), kGANumber);
        const GANumberImp* number = object.GetObjectImp()->AsNumber();
        EXPECT_EQ(number->GetInt64(), c.value);
        EXPECT_EQ(number->GetLong(), c.low);
        // Also holds for the texts that were rounded or brought to the end of the range: a number
        // written without a point stays an integer.
        EXPECT_TRUE(number->IsInteger());
    }
    // Object and generation numbers stay 32-bit: digits beyond stand for
    // the range's end, as before.
    EXPECT_EQ(ParseAndRender("4294967297 4294967297 R"), ParseAndRender("2147483647 2147483647 R"));
    // The limit is for the header alone. The object behind it, 2147483648, is one past the 32-bit
    // range and keeps its value.
    EXPECT_EQ(ParseAndRender("4294967297 0 obj 2147483648 endobj"), ParseAndRender("2147483647 0 obj 2147483648 endobj"));
}

TEST_F(ParserTest, ObjectHeadersNumberTheirObjects) {
    // Generations keep 16 bits, so 70000 becomes 70000 - 65536 = 4464. The cases without "endobj"
    // show that the parser does not insist on it. In "1 0 obj 2 7 obj 5" the number 5 first gets
    // the id 2 7, which the outer header then replaces by 1 0.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12 0 obj 42 endobj", "12 0 obj 42"},
        {"12 3 obj\r<</A [1 2]>>\rendobj", "12 3 obj <</A [1 2]>>"},
        {"12 0 obj (s) endobj", "12 0 obj (s)"},
        // The shared null object takes no number.
        {"12 0 obj null endobj", "null"},
        // A header may also stand inside an array or twice in a row; the
        // outer one is set last.
        {"[1 0 obj 5]", "[1 0 obj 5]"},
        {"1 0 obj 2 7 obj 5", "1 0 obj 5"},
        {"7 70000 obj 5", "7 4464 obj 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(ParseAndRender(c.first), c.second);
    }

    // Direct children carry the number of their indirect object.
    GAObject object;
    object.Attach(ParseText("12 3 obj <</A [(s)]>> endobj"));
    const auto& entries = static_cast<GADictNativeImp*>(object.GetObjectImp()->AsDict())->GetEntries();
    // The dictionary has the single key A, so its first entry is the array. `entries`, `array` and
    // `arrayId` are borrowed from the object that `object` holds and are read before it takes the
    // next one.
    const GAObjectImp* array = entries.ValueAt(entries.FirstEntry());
    const GAObjectId& arrayId = static_cast<const GAObjectNativeImp*>(array)->GetId();
    // Direct and numbered do not exclude each other here: the id says that the array has no header
    // of its own and at the same time names object 12 3, in which it stands.
    EXPECT_TRUE(arrayId.IsDirect());
    EXPECT_EQ(arrayId.GetNumber(), 12u);
    EXPECT_EQ(arrayId.GetGeneration(), 3);
    const GAObjectImp* string = static_cast<const GAArrayNativeImp*>(const_cast<GAObjectImp*>(array)->AsArray())->Elements()[0];
    EXPECT_EQ(static_cast<const GAObjectNativeImp*>(string)->GetId().GetNumber(), 12u);

    // Without a header every object is direct and belongs to nothing.
    object.Attach(ParseText("[(s)]"));
    EXPECT_TRUE(object.IsDirect());
    // The whole word is compared, so beside the direct mark no object number or generation may be
    // left in it.
    EXPECT_EQ(static_cast<const GAObjectNativeImp*>(object.GetObjectImp())->GetId().GetWord(), GAObjectId::kDirect);
}

// A parse for a document gives every part its document and its header's id
// as it is made: the same ids and documents as a parse without one followed
// by the walks that give them (SetId by the header, then SetDoc).
TEST_F(ParserTest, PartsMadeForADocumentMatchTheWalksThatGiveIdsAndDocuments) {
    // Besides plain nesting the cases hold a stream with its dictionary, headers inside an array,
    // two headers in a row, references and no header at all. These are the places where an id
    // given while parsing could differ from one given afterwards.
    const std::vector<std::string> cases = {
        "12 3 obj <</A [(s) 1 /N <</B 7 0 R /C [[2] null]>>] /D true>> endobj",
        "5 0 obj <</Length 3 /F [1 2]>>\nstream\nabc\nendstream endobj",
        "9 1 obj [4 0 R 5 0 R] endobj",
        "12 0 obj null endobj",
        "[1 0 obj 5]",
        "1 0 obj [2 0 obj <</A [3]>> 4 0 R] endobj",
        "1 0 obj 2 7 obj [5]",
        "<</A [1 2] /B 3 0 R>>",
    };
    // Stored only, never used: the parts just carry the pointer.
    int placeholder = 0;
    // Any address that is not null and not used elsewhere would do, since the test compares the
    // pointers and does not read through them.
    GADocImp* doc = reinterpret_cast<GADocImp*>(&placeholder);
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        GAObject walked;
        walked.Attach(ParseText(text));
        // The null object is shared, so it must not be given a document: that would reach every
        // other holder of it.
        if (GAObjectImp* imp = walked.GetObjectImp(); imp->GetType() != kGANull)
            static_cast<GAObjectNativeImp*>(imp)->SetDoc(doc);
        GBuffer bytes(text.data(), static_cast<int32_t>(text.size()));
        GMemoryInStream input(bytes);
        GAObject made;
        // This overload passes the document to the parser, which gives it to the parts as it
        // builds them; no SetDoc follows.
        made.Attach(GAObjectParser::GetInstance()->Parse(input, doc));
        std::vector<std::pair<uint32_t, const GADocImp*>> expected;
        std::vector<std::pair<uint32_t, const GADocImp*>> parts;
        CollectParts(walked.GetObjectImp(), expected);
        CollectParts(made.GetObjectImp(), parts);
        // Comparing the whole lists also finds a part that one side lacks. For the null case both
        // lists are empty.
        EXPECT_EQ(parts, expected);
        // CollectParts leaves out nulls and looks at no values, so the rendered texts are compared
        // too.
        EXPECT_EQ(Render(made.GetObjectImp()), Render(walked.GetObjectImp()));
    }
    // The next parse without a document builds parts of none.
    GAObject object;
    // The parser is one shared instance that has just parsed for a document, so this shows that
    // the document does not stay with it for later parses.
    object.Attach(ParseText("3 0 obj [<</A 1>>] endobj"));
    std::vector<std::pair<uint32_t, const GADocImp*>> parts;
    CollectParts(object.GetObjectImp(), parts);
    for (const auto& part : parts) EXPECT_EQ(part.second, nullptr);
}

TEST_F(ParserTest, OneTokenAfterAnIntegerOrADictionaryIsReadAndDropped) {
    // An integer may be the start of a reference or a header, and a dictionary may be followed by
    // "stream", so the parser must look at one more token before it knows the object is complete.
    // Whatever that token is, even a lexical error, it does not spoil the finished object.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12 0 obj 42 endobj", "12 0 obj 42"},
        {"12 0 obj 42", "12 0 obj 42"},
        {"12 0 obj 42 foo", "12 0 obj 42"},
        {"42 ]", "42"},
        {"<</Size 3>>\nstartxref\n1234", "<</Size 3>>"},
        {"<</Size 3>> )", "<</Size 3>>"},
        // After any other object nothing more is read.
        {"(a) )", "(a)"},
        {"[1] x", "[1]"},
        {"/Name )", "/Name"},
        {"true )", "true"},
        // A damaged "stream" keyword after a complete dictionary is the
        // token behind the object, like any other.
        {"<</A 1>> stream\t\nxx", "<</A 1>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(ParseAndRender(c.first), c.second);
    }
}

// A bare keyword where a dictionary value belongs leaves its key out; the
// rest of the dictionary is read, and the parser counts what it passed over.
TEST_F(ParserTest, ABareKeywordForADictionaryValueLeavesItsKeyOut) {
    // The keyword ends at the next delimiter, so in "nan/MediaBox" the name behind it is read as
    // the next key. A dictionary whose one value is passed over becomes empty and is no failure.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<</A NaN /B 1>>", "<</B 1>>"},
        {"<</Rotate nan/MediaBox [0 0 1 1]>>", "<</MediaBox [0 0 1 1]>>"},
        {"<</A Infinity>>", "<<>>"},
        {"<</A -Inf /B true>>", "<</B true>>"},
        {"12 0 obj <</Type /Page /Rotate NaN>> endobj", "12 0 obj <</Type /Page>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // The count belongs to the shared parser and keeps growing from parse to parse, so each
        // case looks at the difference. Each text here has one such keyword.
        const int64_t before = GAObjectParser::GetInstance()->GetPassedOverCount();
        EXPECT_EQ(ParseAndRender(c.first), c.second);
        EXPECT_EQ(GAObjectParser::GetInstance()->GetPassedOverCount(), before + 1);
    }
    // Elsewhere a bare keyword is still a syntax error.
    for (const std::string text : {"[1 NaN]", "NaN", "<</A NaN", "<<NaN 1>>"}) {
        // The four texts put the keyword in an array, at the top level, in a dictionary that never
        // closes, and in the place of a key.
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseFailure(text), 1000110);
    }
}

// ---------------------------------------------------------------------------
// Failures

TEST_F(ParserTest, SyntaxErrorsFailWithTheParserError) {
    // Input without any object is an error too, whether it is empty, blank or a comment. A header
    // needs an object behind it, a key needs a value, and keys must be names. The bad token after
    // "<<>>" fails here because the array around it is still open; behind a complete top-level
    // dictionary it would be dropped.
    const std::vector<std::string> cases = {
        "", "   ", "%comment only", "]", ">>", ")", "R", "0 R", "x", "endobj", "endstream",
        "[1 2", "[1 2 }", "<</A 1", "<</A>>", "<</A 1 /B>>", "<<1 2>>", "<<(k) 1>>",
        "(abc", "<4G>", "<41", ".", "-", "+.",
        "stream\r\nxx", "stream\t\nxx", "streamxx",
        "[<<>> stream\t\nxx]", "[<<>> x]", "[1 0 obj]", "12 0 obj", "12 0 obj endobj",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseFailure(text), 1000110);
    }
}

TEST_F(ParserTest, TheParserErrorIsASimpleExceptionWithItsText) {
    // The handler names the narrower GASimpleException. An exception of another type is not caught
    // here and fails the test, which makes the type part of the check.
    try {
        GAObject object;
        object.Attach(ParseText("<</A>>"));
        FAIL() << "parsed";
    } catch (const GASimpleException& e) {
        EXPECT_EQ(e.GetID(), 1000110);
        EXPECT_EQ(e.GetMessageText().ToStdString(GUTF8Encoding::Instance()), "Corrupt PDF: Parser error");
    }
}

TEST_F(ParserTest, HexStringsEndAt65535Bytes) {
    // Two digits make a byte, so the longest string accepted here has 131070 digits. The limit is
    // on the bytes, and one pair more fails.
    EXPECT_EQ(ParseFailure("<" + Repeat("41", 65535) + ">"), 0);
    EXPECT_EQ(ParseFailure("<" + Repeat("41", 65536) + ">"), 1000110);
    // The same limit holds for a string that is an element of an array.
    EXPECT_EQ(ParseFailure("[<" + Repeat("41", 65536) + ">]"), 1000110);
    // Literal strings and names have no limit.
    GAObject object;
    object.Attach(ParseText("(" + Repeat("a", 3 << 20) + ")"));
    GBuffer bytes;
    object.GetObjectImp()->AsString()->GetBytes(bytes);
    // 3 << 20 is 3145728 bytes, 48 times the limit of the hexadecimal strings above.
    EXPECT_EQ(bytes.Length(), 3 << 20);
    object.Attach(ParseText("/" + Repeat("n", 3 << 20)));
    object.GetObjectImp()->AsName()->GetString(bytes);
    EXPECT_EQ(bytes.Length(), 3 << 20);
}

// Signature values: the "Contents" value of a dictionary may be a longer
// hexadecimal string; a string anywhere else, also inside that value, may not.
TEST_F(ParserTest, AContentsValueMayBeALongHexString) {
    // 140 * 1024 is 143360 bytes, more than twice the 65535 that other hexadecimal strings may
    // have, so the cases that expect a failure fail by the length alone.
    const std::string value = "<" + Repeat("4a", 140 * 1024) + ">";
    const struct {
        const char* text;
        std::string input;
        int32_t failure;
    } cases[] = {
        {"signature value", "<</Type /Sig /Contents " + value + " /ByteRange [0 1 2 3]>>", 0},
        {"at the dictionary's end", "<</Contents " + value + ">>", 0},
        {"another key", "<</Cert " + value + ">>", 1000110},
        {"inside the value", "<</Contents [" + value + "]>>", 1000110},
        {"the key's next value", "<</Contents 1 /V " + value + ">>", 1000110},
        {"no dictionary", value, 1000110},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseFailure(c.input), c.failure) << c.text;
    GAObject object;
    object.Attach(ParseText("<</Contents " + value + ">>"));
    const auto& entries = static_cast<GADictNativeImp*>(object.GetObjectImp()->AsDict())->GetEntries();
    GAObjectImp* contents = const_cast<GAObjectImp*>(entries.ValueAt(entries.FirstEntry()));
    GBuffer bytes;
    contents->AsString()->GetBytes(bytes);
    EXPECT_EQ(bytes.Length(), 140 * 1024);
    // The length alone would not show wrongly joined digits; the first pair, 4a, must give the
    // byte 4a.
    EXPECT_EQ(bytes.Data()[0], 0x4a);
}

TEST_F(ParserTest, AFailedParseLeavesNothingBehind) {
    GAObjectImp* null = GetNullObject();
    // Taken before the first parse, so that the counts below show whether the failed parses gave
    // back what they took.
    const int32_t nullReferences = null->GetRefCount();
    // Objects pending at the failure are destroyed (the leak checker of the
    // sanitizer build watches them); the shared null object only loses the
    // references the parse took.
    EXPECT_EQ(ParseFailure("[null [null] <</A null /B [1 (s) /n]>> 1 0 R"), 1000110);
    // The failed text has three nulls, in the outer array, in the inner array and as the value of
    // A. A reference kept for any of them would show here as a higher count.
    EXPECT_EQ(null->GetRefCount(), nullReferences);
    // The next parse starts afresh, also after a failure inside a string.
    EXPECT_EQ(ParseFailure("(abc"), 1000110);
    // Each failure is followed by a parse that must succeed. Characters of the broken string, or
    // input still waiting in the scanner, would show up in the result.
    EXPECT_EQ(ParseAndRender("42"), "42");
    EXPECT_EQ(ParseFailure("<41"), 1000110);
    EXPECT_EQ(ParseAndRender("/N"), "/N");
    EXPECT_EQ(null->GetRefCount(), nullReferences);
}

TEST_F(ParserTest, FailuresOfTheInputPassThroughAndTheNextParseStartsAfresh) {
    // The input fails in the middle of a literal string.
    FailingInStream input("[1 (" + Repeat("a", 20000), 10000);
    // The string opens at the fourth byte and has 20000 characters, so the failure after 10000
    // bytes falls well inside it.
    try {
        GAObject object;
        object.Attach(GAObjectParser::GetInstance()->Parse(input));
        FAIL() << "parsed";
    } catch (const GException& e) {
        // The id is the one the input threw. The parser does not turn a failure of its input into
        // its own syntax error 1000110.
        EXPECT_EQ(e.GetID(), 2453);
    }
    EXPECT_EQ(ParseAndRender("(x)"), "(x)");
    // An integer makes the parser read on for one more token. Here that must find the end of this
    // input and not remains of the one that failed.
    EXPECT_EQ(ParseAndRender("42 "), "42");
}

TEST_F(ParserTest, ReadInputGivesNothingOutsideAParse) {
    uint8_t bytes[16];
    // The scanner gets its bytes through this method. With no parse running there is no current
    // input, so it gives 0 bytes as at an end.
    EXPECT_EQ(GAObjectParser::GetInstance()->ReadInput(bytes, sizeof bytes), 0);
}

TEST_F(ParserTest, TheObjectLayerInstallsAndRemovesTheParser) {
    EXPECT_NE(GAObjectParser::GetInstance(), nullptr);
    TerminateObjectLayer();
    EXPECT_EQ(GAObjectParser::GetInstance(), nullptr);
    // The layer is set up again before the test ends, as the test found it. Without it GetInstance
    // would stay null for whatever uses the parser next.
    ASSERT_TRUE(InitializeObjectLayer());
    EXPECT_NE(GAObjectParser::GetInstance(), nullptr);
}

// ---------------------------------------------------------------------------
// Streams

TEST_F(ParserTest, StreamDataStartAfterTheLineEndAndAreNeverScanned) {
    // Data that the scanner would refuse, or choke on: "endstream", binary,
    // an open string and a number far beyond the scanner's limit.
    const std::string data = "endstream\x00\xff(" + Repeat("1", GAObjectScanner::kMaxNumberLength + 10);
    // Length is taken from the string itself, so it fits the data whatever they hold. The lines
    // end with a lone \r, except after "stream", where \r\n marks the start of the data.
    const std::string text = "12 0 obj\r<< /Length " + std::to_string(data.size()) + " >>\rstream\r\n" + data +
                             "\rendstream\rendobj";
    GAObject object;
    object.Attach(ParseText(text));
    ASSERT_EQ(object.GetType(), kGAStream);
    // The rendering of a stream shows its dictionary and the word "stream"; the data are compared
    // separately below.
    EXPECT_EQ(Render(object.GetObjectImp()), "12 0 obj <</Length " + std::to_string(data.size()) + ">> stream");
    EXPECT_EQ(StreamBytes(object.GetObjectImp(), static_cast<int64_t>(data.size())), data);

    // The stream's dictionary belongs to it.
    GADict dict;
    object.GetObjectImp()->AsStream()->GetDict(dict);
    const GAObjectId& dictId = static_cast<const GAObjectNativeImp*>(dict.GetObjectImp())->GetId();
    EXPECT_TRUE(dictId.IsDirect());
    // The dictionary stays a direct object but carries the number of the stream it belongs to, as
    // other direct parts carry that of their container.
    EXPECT_EQ(dictId.GetNumber(), 12u);
}

TEST_F(ParserTest, StreamLineEnds) {
    // One line end belongs to the keyword and no more: after "stream\n\n" the second \n is the
    // first byte of the data.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<<>>stream\r\nDATA", "DATA"},
        {"<<>>stream\nDATA", "DATA"},
        {"<<>>stream\rDATA", "DATA"},
        {"<<>> stream   \nDATA", "DATA"},
        {"<<>> stream % a comment\r\nDATA", "DATA"},
        {"<<>>\n%c\nstream\n\nDATA", "\nDATA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        GAObject object;
        object.Attach(ParseText(c.first));
        ASSERT_EQ(object.GetType(), kGAStream);
        // The dictionaries have no Length, and 100 is more than any of the inputs holds, so the
        // read runs to the end of the input.
        EXPECT_EQ(StreamBytes(object.GetObjectImp(), 100), c.second);
    }
}

TEST_F(ParserTest, StreamDataOutliveTheInputAndCountFromItsStart) {
    // The input starts at byte 5 of its source; the data offset counts
    // from there.
    auto* source = new GBuffer("XXXXX7 0 obj <</Length 4>> stream\nDATA endstream");
    // Declared outside the block on purpose: the object must still deliver its data after both
    // input streams are gone.
    GAObject object;
    {
        GMemoryInStream memory(source);
        GPartialInStream input(memory, 5, -1);
        object.Attach(GAObjectParser::GetInstance()->Parse(input));
    }
    ASSERT_EQ(object.GetType(), kGAStream);
    // The data begin at byte 29 of the partial input, which is byte 34 of the source. Counted from
    // the start of the source instead, the same offset would give "ream".
    EXPECT_EQ(StreamBytes(object.GetObjectImp(), 4), "DATA");
}

// ---------------------------------------------------------------------------
// Nesting and oversized tokens

TEST_F(ParserTest, NestingEndsAtTheStackLimit) {
    // The stack holds the start state and the symbols above it: N nested
    // arrays need N + 2 entries, N dictionaries with a key each 2N + 2.
    GAObject object;
    // 9998 arrays need 9998 + 2 = 10000 entries, which just fits; one level more needs 10001 and
    // fails below.
    object.Attach(ParseText(Repeat("[", 9998) + Repeat("]", 9998)));
    EXPECT_EQ(ArrayDepth(object.GetObjectImp()), 9998);
    // Lets go of the deep structure before the next texts are parsed.
    object.Reset();
    EXPECT_EQ(ParseFailure(Repeat("[", 9999) + Repeat("]", 9999)), 1000110);
    // With a key on each level 4999 dictionaries take 2 * 4999 + 2 = 10000 entries and fit; 5000
    // take 10002 and do not.
    EXPECT_EQ(ParseFailure(Repeat("<</A ", 4999) + "1" + Repeat(">>", 4999)), 0);
    EXPECT_EQ(ParseFailure(Repeat("<</A ", 5000) + "1" + Repeat(">>", 5000)), 1000110);
    // Far beyond the limit: the parser error, never an exhausted stack.
    EXPECT_EQ(ParseFailure(Repeat("[", 200000)), 1000110);
    EXPECT_EQ(ParseFailure(Repeat("<</A ", 200000)), 1000110);
    EXPECT_EQ(ParseFailure(Repeat("[1 ", 200000)), 1000110);
    // Headers pile up like brackets, because each one waits for its object and the single 5 comes
    // last.
    EXPECT_EQ(ParseFailure(Repeat("1 0 obj ", 200000) + "5"), 1000110);
}

TEST_F(ParserTest, ManyObjectsMayBePendingAtOnce) {
    // Each level holds an element before the nested one, so every level's
    // array waits for its end at the same time.
    GAObject object;
    // The innermost array is "[1 ]", so the text closes every level and the depth is 1000. That is
    // far below the stack limit, which leaves the many pending elements as the thing tested.
    object.Attach(ParseText(Repeat("[1 ", 1000) + Repeat("]", 1000)));
    EXPECT_EQ(ArrayDepth(object.GetObjectImp()), 1000);
    object.Attach(ParseText(Repeat("<</A 1 /B ", 1000) + "0" + Repeat(">>", 1000)));
    EXPECT_EQ(object.GetType(), kGADict);
}

TEST_F(ParserTest, ANumberLongerThanTheScannerTakesFailsTheParse) {
    const int32_t limit = GAObjectScanner::kMaxNumberLength;
    // Within the limit, digits beyond the 64-bit range stand for its end.
    EXPECT_EQ(ParseAndRender(Repeat("1", static_cast<size_t>(limit))), "9.223372036854776e+18");
    // The limit counts digits, not the size of the value: one digit more fails although the number
    // before it was already beyond 64 bits.
    EXPECT_EQ(ParseFailure(Repeat("1", static_cast<size_t>(limit) + 1)), 1000110);
    // This value is tiny, but its text is longer than the limit, so small numbers with many digits
    // are refused in the same way.
    EXPECT_EQ(ParseFailure("[-0." + Repeat("0", static_cast<size_t>(limit)) + "1]"), 1000110);
    // Digits without end: the parse fails after reading a bounded amount.
    EndlessInStream digits("", '7');
    try {
        GAObject object;
        object.Attach(GAObjectParser::GetInstance()->Parse(digits));
        FAIL() << "parsed";
    } catch (const GException& e) {
        EXPECT_EQ(e.GetID(), 1000110);
    }
    // The input never ends, so a scanner that kept collecting digits would not return. The three
    // read sizes on top of the limit leave room for bytes that were fetched ahead but not used.
    EXPECT_LT(digits.Delivered(), limit + 3 * GAObjectScanner::kReadSize);
}

// ---------------------------------------------------------------------------
// Real files

namespace {

// Input over bytes shared with its clones: parsing thousands of objects of
// one file must not copy the file for each of them.
class SharedBytesInStream : public GInStream {
public:
    // `start` is where the object begins in the file. The stream is placed there at once, and
    // Rewind comes back to it and not to the start of the file, so positions counted from the
    // input's start stay right.
    SharedBytesInStream(std::shared_ptr<const std::string> bytes, int64_t start)
        : fBytes(std::move(bytes)), fStart(start), fPosition(start) {}
    GInStream* Clone() override {
        // The clone shares the bytes through the shared_ptr, so they live as long as the last
        // clone. It keeps the same start for Rewind and goes on from the current position.
        auto* clone = new SharedBytesInStream(fBytes, fStart);
        clone->fPosition = fPosition;
        return clone;
    }
    int32_t Read(GBuffer& out, int32_t max) override {
        out.Clear();
        const int64_t left = static_cast<int64_t>(fBytes->size()) - fPosition;
        const int64_t n = std::min<int64_t>(left, max);
        // Also covers a start behind the end of the file: `left` is then negative and the input
        // simply looks empty.
        if (n <= 0) return -1;
        out.Append(fBytes->data() + fPosition, static_cast<int32_t>(n));
        fPosition += n;
        return static_cast<int32_t>(n);
    }
    void Rewind() override { fPosition = fStart; }

private:
    std::shared_ptr<const std::string> fBytes;
    int64_t fStart;
    int64_t fPosition;
};

// `compressed` says which of the other fields count: the offset for an object that stands in the
// file itself, the stream's number and the index for one inside an object stream.
struct XRefEntry {
    bool compressed = false;
    int64_t offset = 0;      // uncompressed
    uint32_t stream = 0;     // compressed
    int32_t index = 0;
};

std::map<std::pair<uint32_t, uint32_t>, XRefEntry> ReadXRef(const std::string& text) {
    std::map<std::pair<uint32_t, uint32_t>, XRefEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        unsigned number = 0, generation = 0, stream = 0;
        long long offset = 0;
        int index = 0;
        XRefEntry entry;
        // sscanf gives the number of fields it filled. For "12/0: compressed; stream = 5, index =
        // 3" the first pattern stops at the word after the colon with 2, so the second is tried
        // and gives 4. Lines that fit neither are skipped.
        if (std::sscanf(line.c_str(), "%u/%u: uncompressed; offset = %lld", &number, &generation, &offset) == 3) {
            entry.offset = offset;
        } else if (std::sscanf(line.c_str(), "%u/%u: compressed; stream = %u, index = %d", &number, &generation,
                               &stream, &index) == 4) {
            entry.compressed = true;
            entry.stream = stream;
            entry.index = index;
        } else {
            continue;
        }
        entries[{number, generation}] = entry;
    }
    return entries;
}

std::string Inflate(const std::string& data) {
    GBuffer bytes(data.data(), static_cast<int32_t>(data.size()));
    GMemoryInStream source(bytes);
    GFlateDecode decoder(source);
    std::string out;
    GBuffer chunk;
    for (;;) {
        // Each read gives at most 65536 bytes, which are appended until a result of 0 or less ends
        // the loop.
        const int32_t n = decoder.Read(chunk, 65536);
        if (n <= 0) break;
        out.append(reinterpret_cast<const char*>(chunk.Data()), static_cast<size_t>(n));
    }
    return out;
}

// `objects` counts every object that matched; `compressed` and `streams` count those of them that
// stood in an object stream or were streams themselves.
struct FileResult {
    int32_t objects = 0;
    int32_t compressed = 0;
    int32_t streams = 0;
};

// Parses every object of `path` and compares it with qpdf's JSON of the
// file. Returns false (and says why) at the first difference; files that
// qpdf reads only with warnings are left out (`compared` false).
bool CompareFile(const std::string& path, const ovtest::ScratchDir& scratch, bool& compared, FileResult& result,
                 std::string& why) {
    // Set before anything can return, so that the early returns of true below mean "left out" and
    // not "equal".
    compared = false;
    // The two names are the same for each file, so the output of one comparison is overwritten by
    // the next.
    const std::string jsonPath = scratch.File("objects.json");
    const std::string xrefPath = scratch.File("xref.txt");
    if (RunTool({"qpdf", "--json", "--json-key=qpdf", "--json-stream-data=inline", "--decode-level=none", path},
                jsonPath) != 0)
        return true;
    if (RunTool({"qpdf", "--show-xref", path}, xrefPath) != 0) return true;
    const Json json = ParseJson(ReadFile(jsonPath));
    const Json* qpdf = json.Find("qpdf");
    // The objects are the second item of the "qpdf" array, which is why two items are required
    // before it is read.
    if (!qpdf || qpdf->items.size() < 2) {
        why = "no objects in qpdf's JSON";
        return false;
    }
    const Json& objects = qpdf->items[1];
    // qpdf shows the strings and streams of an encrypted file decrypted.
    const Json* trailer = objects.Find("trailer");
    const Json* trailerValue = trailer ? trailer->Find("value") : nullptr;
    // The parser is given no document here and would see the strings as they are encrypted, so
    // nothing could match.
    if (trailerValue && trailerValue->Find("/Encrypt")) return true;
    // From here on the file counts as compared, and a difference gives false.
    compared = true;
    auto bytes = std::make_shared<const std::string>(ReadFile(path));
    // Offsets in the cross-reference table count from "%PDF-", which need not be the first byte of
    // a file. The place is added to each offset below.
    const size_t header = bytes->find("%PDF-");
    const auto xref = ReadXRef(ReadFile(xrefPath));

    // Decoded object streams, parsed the way object streams are read: the
    // objects behind First presented as one array.
    std::map<uint32_t, GAObject> objectStreams;
    // Each object stream is inflated and parsed once and then taken from the map. A result of null
    // means that this reader does not handle the stream, for instance because it has another
    // filter or DecodeParms; its objects are then skipped.
    auto objectStream = [&](uint32_t number) -> const GAObjectImp* {
        auto found = objectStreams.find(number);
        if (found != objectStreams.end()) return found->second.GetObjectImp();
        GAObject parsed(nullptr);
        const Json* entry = objects.Find("obj:" + std::to_string(number) + " 0 R");
        const Json* stream = entry ? entry->Find("stream") : nullptr;
        const Json* dict = stream ? stream->Find("dict") : nullptr;
        const Json* filter = dict ? dict->Find("/Filter") : nullptr;
        const Json* first = dict ? dict->Find("/First") : nullptr;
        if (filter && filter->text == "/FlateDecode" && !dict->Find("/DecodeParms") && first) {
            const std::string data = Inflate(Base64Decode(stream->Find("data")->text));
            const size_t start = static_cast<size_t>(std::stoul(first->text));
            // The part before First lists numbers and offsets. With First 8 the data "7 0 8 2 5
            // (s)" give the text "[ 5 (s) ]", where index 1 is the string. The min keeps substr
            // from throwing when First lies beyond the data.
            const std::string text = "[ " + data.substr(std::min(start, data.size())) + " ]"s + '\0';
            parsed.Attach(ParseText(text));
        }
        // Null results are stored too, so an unreadable stream is not tried again. The map's copy
        // keeps the array alive after `parsed` is gone, which makes the returned pointer usable
        // until CompareFile returns.
        objectStreams[number] = parsed;
        return parsed.GetObjectImp();
    };

    for (const auto& member : objects.members) {
        unsigned number = 0, generation = 0;
        // Passes over members that are not objects, such as "trailer".
        if (std::sscanf(member.first.c_str(), "obj:%u %u R", &number, &generation) != 2) continue;
        const auto entry = xref.find({number, generation});
        if (entry == xref.end()) continue;
        const std::string where = path + " object " + std::to_string(number) + " " + std::to_string(generation);
        const Json* value = member.second.Find("value");
        const Json* stream = member.second.Find("stream");
        // Objects in an object stream have no header of their own, so they are found by their
        // index and compared by value, without the number check further down.
        if (entry->second.compressed) {
            const GAObjectImp* array = objectStream(entry->second.stream);
            if (!array || !value) continue;
            const auto& elements = static_cast<const GAArrayNativeImp*>(const_cast<GAObjectImp*>(array)->AsArray())->Elements();
            if (entry->second.index >= elements.Count()) {
                why = where + ": not in its object stream";
                return false;
            }
            if (!SameAsQpdf(elements[entry->second.index], *value, why)) {
                why = where + why;
                return false;
            }
            ++result.compressed;
            ++result.objects;
            continue;
        }
        SharedBytesInStream input(bytes, static_cast<int64_t>(header) + entry->second.offset);
        GAObject object;
        try {
            object.Attach(GAObjectParser::GetInstance()->Parse(input));
        } catch (const GException& e) {
            why = where + ": parse failed with " + std::to_string(e.GetID());
            return false;
        }
        const GAObjectImp* imp = object.GetObjectImp();
        // The shared null object takes no number, so its header cannot be checked. For the rest, a
        // number or generation that differs means that the parse started at the wrong place or
        // misread the header.
        if (imp->GetType() != kGANull &&
            (!imp->IsIndirect() || imp->GetObjectNumber() != number || imp->GetGeneration() != generation)) {
            why = where + ": parsed with another header: " + Render(imp);
            return false;
        }
        if (stream) {
            if (imp->GetType() != kGAStream) {
                why = where + ": not a stream: " + Render(imp);
                return false;
            }
            GADict dict;
            // The dictionary is fetched so that its Length can be set to null before the
            // comparison.
            const_cast<GAObjectImp*>(imp)->AsStream()->GetDict(dict);
            // qpdf's dictionary of a stream leaves Length out.
            static_cast<GADictNativeImp*>(dict.GetObjectImp()->AsDict())->PutRaw(GName("Length"), GetNullObject());
            if (!SameAsQpdf(dict.GetObjectImp(), *stream->Find("dict"), why)) {
                why = where + " dictionary" + why;
                return false;
            }
            const std::string data = Base64Decode(stream->Find("data")->text);
            // The length comes from qpdf's data and not from the dictionary, whose Length may be a
            // reference and has just been replaced here.
            if (StreamBytes(imp, static_cast<int64_t>(data.size())) != data) {
                why = where + ": stream data differ";
                return false;
            }
            ++result.streams;
        } else if (value && !SameAsQpdf(imp, *value, why)) {
            why = where + why;
            return false;
        }
        ++result.objects;
    }
    return true;
}

using doctest::CorpusFiles;

}  // namespace

TEST_F(ParserTest, EveryObjectOfRealFilesParsesAsQpdfReadsIt) {
    if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf not found";
    std::vector<std::string> files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "no corpus of PDF files";
    ovtest::ScratchDir scratch;
    // Fixtures in the forms qpdf writes: every object on its own with its
    // line structure, and objects packed into object streams.
    const std::vector<std::string> sources(files.begin(), files.begin() + std::min<size_t>(files.size(), 12));
    // `sources` is a copy of at most the first 12 names, because the loop appends to `files` and
    // could move its elements.
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string qdf = scratch.File("qdf" + std::to_string(i) + ".pdf");
        const std::string packed = scratch.File("packed" + std::to_string(i) + ".pdf");
        // Rewritten files are used only when qpdf ends with status 0. Without the packed forms a
        // corpus might hold no object streams at all, and the count checked at the end would stay
        // 0.
        if (RunTool({"qpdf", "--qdf", "--object-streams=disable", sources[i], qdf}, "/dev/null") == 0)
            files.push_back(qdf);
        if (RunTool({"qpdf", "--object-streams=generate", sources[i], packed}, "/dev/null") == 0)
            files.push_back(packed);
    }
    FileResult total;
    int32_t comparedFiles = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        bool compared = false;
        std::string why;
        FileResult result;
        // EXPECT and not ASSERT, so that the remaining files are still compared after a difference
        // in one.
        EXPECT_TRUE(CompareFile(file, scratch, compared, result, why)) << why;
        if (!compared) continue;
        ++comparedFiles;
        total.objects += result.objects;
        total.compressed += result.compressed;
        total.streams += result.streams;
    }
    std::printf("compared %d of %zu files: %d objects, %d of them in object streams, %d streams\n", comparedFiles,
                files.size(), total.objects, total.compressed, total.streams);
    // These three keep the test from passing without having tested anything, for example when
    // every file was left out or none held a stream.
    EXPECT_GT(comparedFiles, 0);
    EXPECT_GT(total.compressed, 0);
    EXPECT_GT(total.streams, 0);
}

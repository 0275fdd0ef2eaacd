// The raw-file scanners: tokens with "/Stamp" and "/Prev" split off, the
// session stamp's value found, read and patched in place, and a
// signature's byte-range text located.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "GcwHistoryTestSupport.h"
#include "GcwPDFFileDigSig.h"
#include "GcwPDFFileElement.h"
#include "GcwPDFFileSession.h"

namespace gcwpdffileelementtest {

using gcwtest::Buf;
using gcwtest::MemoryFile;
using gcwtest::Str;

const std::string kStampHex(32, '0');

std::vector<std::pair<int64_t, std::string>> Tokens(const std::string& bytes, uint64_t from = 0) {
    MemoryFile file(bytes);
    GcwPDFFileElement element(file, from);
    std::vector<std::pair<int64_t, std::string>> out;
    GBuffer text;
    for (int64_t at = element.NextToken(text); at >= 0; at = element.NextToken(text)) out.emplace_back(at, Str(text));
    return out;
}

using TokenList = std::vector<std::pair<int64_t, std::string>>;

TEST(GcwPDFFileElementTest, KeysComeOutAsTokensOfTheirOwn) {
    struct Case {
        const char* bytes;
        TokenList tokens;
    };
    const Case cases[] = {
        // A value right after the key, without a blank.
        {"/Stamp<0a1b>", {{0, "/Stamp"}, {6, "<0a1b>"}}},
        // The key inside a token, after a reference.
        {"1 0 R/Stamp<0a>>>", {{0, "1"}, {2, "0"}, {4, "R"}, {5, "/Stamp"}, {11, "<0a>>>"}}},
        // "/StampChanges" is no "/Stamp"; a counting one after it is.
        {"/StampChanges[]/Stamp(x)", {{0, "/StampChanges[]"}, {15, "/Stamp"}, {21, "(x)"}}},
        // "/Prev" before "/Stamp" goes first; both at the end of a token count.
        {"x/Prev 7/Stamp", {{0, "x"}, {1, "/Prev"}, {7, "7"}, {8, "/Stamp"}}},
        {"/Stamp/Prev", {{0, "/Stamp"}, {6, "/Prev"}}},
        {"/Previous /Stamps", {{0, "/Previous"}, {10, "/Stamps"}}},
        {" \t\r\n", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Tokens(c.bytes), c.tokens) << c.bytes;
    // From an offset, across the 4,096-byte blocks.
    const std::string big = std::string(5000, ' ') + "abc " + std::string(4000, '\n') + "/Stamp<00>";
    EXPECT_EQ(Tokens(big, 10), (TokenList{{5000, "abc"}, {9004, "/Stamp"}, {9010, "<00>"}}));
}

TEST(GcwPDFFileElementTest, TheEndOfLineFlagGoesWithTheRestOfASplitToken) {
    MemoryFile file("a/Stamp\r\nb c");
    GcwPDFFileElement element(file, 0);
    GBuffer text;
    bool eol = true;
    EXPECT_EQ(element.NextToken(text, &eol), 0);
    EXPECT_EQ(Str(text), "a");
    EXPECT_FALSE(eol);
    EXPECT_EQ(element.NextToken(text, &eol), 1);
    EXPECT_EQ(Str(text), "/Stamp");
    EXPECT_TRUE(eol);
    EXPECT_EQ(element.NextToken(text, &eol), 9);
    EXPECT_FALSE(eol);
    EXPECT_EQ(element.NextToken(text, &eol), 11);
    EXPECT_LT(element.NextToken(text, &eol), 0);
}

TEST(GcwPDFFileSessionTest, FindsTheStampValueAfterItsKeyOnly) {
    struct Case {
        std::string bytes;
        int64_t valueOffset;
        std::string value;
        bool hexadecimal;
        int32_t textLength;
    };
    const std::string hex = "<" + kStampHex + ">";
    const Case cases[] = {
        {"7 0 obj\n<</StampChanges 9 0 R/Stamp " + hex + ">>", 36, std::string(16, '\0'), true, 34},
        {"7 0 obj<</Stamp" + hex + "/Length 3>>", 15, std::string(16, '\0'), true, 34},
        {"7 0 obj<</Stamp \r\n (a\\)b\\\r\nc\\101)>>", 19, "a)bcA", false, 14},
        // The end of the revision comes first: nothing.
        {"%%EOF\n7 0 obj<</Stamp " + hex + ">>", -1, "", true, 0},
        // Another kind of value: found, without bytes.
        {"<</Stamp 12 0 R>>", 9, "", true, 0},
        // A string that does not end: no value.
        {"<</Stamp (abc", -1, "", true, 0},
        {"<</Stamp <abc", -1, "", true, 0},
        {"<</StampChanges []>>", -1, "", true, 0},
    };
    for (const Case& c : cases) {
        MemoryFile file(c.bytes);
        GcwPDFFileSession session(file, 0);
        EXPECT_EQ(session.GetValueOffset(), c.valueOffset) << c.bytes;
        GBuffer value;
        EXPECT_EQ(session.GetValue(value), c.valueOffset > 0) << c.bytes;
        EXPECT_EQ(Str(value), c.value) << c.bytes;
        EXPECT_EQ(session.IsHexadecimal(), c.hexadecimal) << c.bytes;
        EXPECT_EQ(session.GetTextLength(), c.textLength) << c.bytes;
    }
}

// The file after a placeholder of `length` and then, when given, a value.
std::string Patched(const std::string& bytes, int32_t length, const std::string* value, bool* written = nullptr) {
    MemoryFile file(bytes);
    {
        GcwPDFFileSession session(file, 0);
        if (length > 0) session.WritePlaceholder(length);
    }
    if (value) {
        GcwPDFFileSession session(file, 0);
        const bool ok = session.WriteValue(Buf(*value));
        if (written) *written = ok;
    }
    return file.Bytes();
}

TEST(GcwPDFFileSessionTest, PlaceholdersAndValuesStayInsideTheOldText) {
    const std::string stamp = "\x01\x02(\xff)\x10\\ABCDEFGHI";  // 16 bytes, three to escape
    ASSERT_EQ(stamp.size(), 16u);
    bool written = false;

    // A 40-byte hexadecimal text: the placeholder leaves 6 blanks after its
    // ">", and the value written later keeps them.
    const std::string forty = "<</Stamp<" + std::string(38, 'f') + ">>>";
    EXPECT_EQ(Patched(forty, 34, nullptr), "<</Stamp<01234567890123456789012345678901>      >>");
    EXPECT_EQ(Patched(forty, 34, &stamp, &written), "<</Stamp<010228ff29105c414243444546474849>      >>");
    EXPECT_TRUE(written);

    // A 34-byte hexadecimal text takes the 16 bytes.
    const std::string hex34 = "<</Stamp<" + kStampHex + ">>>";
    EXPECT_EQ(Patched(hex34, 0, &stamp, &written), "<</Stamp<010228ff29105c414243444546474849>>>");
    EXPECT_TRUE(written);

    // A 20-byte literal text: the literal placeholder (16 digits) fits; the
    // value only escaped, and here the escapes make it too long.
    const std::string literal20 = "<</Stamp(abcdefghijklmnopqr)>>";
    EXPECT_EQ(Patched(literal20, 34, nullptr), "<</Stamp(0123456789012345)  >>");
    EXPECT_EQ(Patched(literal20, 0, &stamp, &written), literal20);
    EXPECT_FALSE(written);
    const std::string plain = "0123456789ABCDEF";
    EXPECT_EQ(Patched(literal20, 34, &plain, &written), "<</Stamp(0123456789ABCDEF)  >>");
    EXPECT_TRUE(written);
    const std::string three = "a(b";
    // A short value goes hexadecimal even into a literal text; what is
    // left of the old text becomes blanks, not a stray ")".
    EXPECT_EQ(Patched(literal20, 0, &three, &written), "<</Stamp<612862>            >>");

    // Texts too short for either form are left alone: a literal placeholder
    // that would run past the old text writes nothing, nor does a short
    // hexadecimal one.
    const std::string literal10 = "<</Stamp(abcdefgh)/Length 5>>";
    EXPECT_EQ(Patched(literal10, 34, nullptr), literal10);
    const std::string hex20 = "<</Stamp<" + std::string(18, '0') + ">/Length 5>>";
    EXPECT_EQ(Patched(hex20, 34, nullptr), hex20);
    EXPECT_EQ(Patched(hex20, 0, &stamp, &written), hex20);
    EXPECT_FALSE(written);
}

TEST(GcwPDFFileSessionTest, ALiteralValueReadsBackAsTheBytesWritten) {
    // Carriage returns and line feeds are escaped: written raw, a reader
    // would turn "\r" and "\r\n" into a line feed.
    const std::string value = std::string("a\rb\r\nc\nd()\\", 11);
    // Too short a text for the hexadecimal form (24 bytes), long enough for
    // the escaped one (20).
    MemoryFile file("<</Stamp(" + std::string(20, 'x') + ")>>");
    {
        GcwPDFFileSession session(file, 0);
        ASSERT_TRUE(session.WriteValue(Buf(value)));
    }
    EXPECT_EQ(file.Bytes().find('\r'), std::string::npos);
    GcwPDFFileSession again(file, 0);
    GBuffer read;
    ASSERT_TRUE(again.GetValue(read));
    EXPECT_EQ(Str(read), value);
    EXPECT_FALSE(again.IsHexadecimal());
}

TEST(GcwPDFFileDigSigTest, FindsTheBracketAfterByteRangeWithinTenThousandBytes) {
    struct Case {
        std::string bytes;
        uint64_t from;
        int64_t offset;
    };
    const std::string sig = "9 0 obj<</Type/Sig/Filter/Adobe.PPKLite/ByteRange [0 10 20 30]/Contents<00>>>";
    const size_t bracket = sig.find('[');
    const Case cases[] = {
        {sig, 0, static_cast<int64_t>(bracket)},
        {std::string(100, ' ') + sig, 100, static_cast<int64_t>(100 + bracket)},
        // A "[" before the key does not count.
        {"<</A[1]/ByteRange 5 0 R>>", 0, -1},
        {"<</Contents<00>>>", 0, -1},
        // Key and bracket must lie in the first 10,000 bytes of the object.
        {"<<" + std::string(9980, ' ') + "/ByteRange[0 1 2 3]>>", 0, 9992},
        {"<<" + std::string(9990, ' ') + "/ByteRange[0 1 2 3]>>", 0, -1},
    };
    for (const Case& c : cases) {
        MemoryFile file(c.bytes);
        GcwPDFFileDigSig digSig(file, c.from);
        EXPECT_EQ(digSig.GetByteRangeOffset(), c.offset) << c.bytes.substr(0, 40);
    }
}

}  // namespace gcwpdffileelementtest

/*
 * Runs the text reader and writer over memory buffers and compares what they deliver with UTF-8
 * strings or exact bytes. The writing tests fill a buffer through a sink, check its bytes and then
 * read the same text back; the others feed hand-made bytes straight to the reader. With a null
 * encoding the reader works out the encoding itself, from a byte-order mark if there is one. Line
 * breaks depend on a process-wide setting, which the fixture saves and puts back so that the tests
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GASCIIEncoding.h"
#include "GBin2TextStream.h"
#include "GBufferedInStreamDecorator.h"
#include "GException.h"
#include "GMemoryInStream.h"
#include "GMemoryOutStream.h"
#include "GPlatformEncoding.h"
#include "GString.h"
#include "GText2BinStream.h"
#include "GUTF8Encoding.h"
#include "GUnicodeEncoding.h"
#include "GWinAnsiEncoding.h"
#include "StringTestSupport.h"

namespace {

using strtest::BufferOf;
using strtest::U8;
using strtest::Utf8;

// UTF-16 of an ASCII or UTF-8 text, little- or big-endian, with an optional mark.
std::string Utf16(const std::u16string& text, bool bigEndian, bool mark) {
    std::string out;
    // Neither mark contains a zero byte, so appending it as a C string adds exactly two bytes.
    if (mark) out += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        // Each unit is split by value, so the result doesn't depend on the host's byte order:
        // U+00FC gives FC 00 little-endian and 00 FC big-endian.
        const char lo = static_cast<char>(c & 0xFF);
        const char hi = static_cast<char>(c >> 8);
        if (bigEndian) {
            out += hi;
            out += lo;
        } else {
            out += lo;
            out += hi;
        }
    }
    return out;
}

// Keeps the platform's line-break setting of the process around each test.
class GTextStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        fCR = GBufferWritesCR();
        fLF = GBufferWritesLF();
    }
    // QuotedStringEscapes expects a lone LF without setting it, so it would fail after a test that
    // left CR LF switched on in the same process.
    void TearDown() override { GBufferSetLineEnds(fCR, fLF); }

private:
    bool fCR = false;
    bool fLF = true;
};

std::vector<std::string> Lines(const std::string& data, const GEncoding* encoding) {
    GBuffer bytes = BufferOf(data);
    GMemoryInStream source(bytes);
    GBin2TextStream stream(source, encoding);
    std::vector<std::string> out;
    GString line;
    while (stream.ReadLine(line)) out.push_back(Utf8(line));
    return out;
}

}  // namespace

TEST_F(GTextStreamTest, UnicodeWriterOutputReadsBackInEitherByteOrder) {
    GBuffer written;
    GMemoryOutStream sink(written);
    {
        // The writer lives in its own scope so that it is destroyed, and has nothing left to put
        // out, before the buffer is compared.
        GText2BinStream writer(sink, GUnicodeEncoding::Instance());
        writer.WriteString(U8("Grüße"));
        writer.WriteLineEnd();
        writer.WriteQuotedString(U8("a \"b\""));
        writer.WriteLineEnd();
    }
    const std::string little(reinterpret_cast<const char*>(written.Data()), static_cast<size_t>(written.Length()));
    // The little-endian mark comes first although no call asks for it. Each WriteLineEnd shows up
    // as CR LF, and the quotes inside the second text are preceded by a backslash.
    EXPECT_EQ(little, Utf16(u"Grüße\r\n\"a \\\"b\\\"\"\r\n", false, true));

    for (const bool big : {false, true}) {
        const GBuffer data = BufferOf(Utf16(u"Grüße\r\n\"a \\\"b\\\"\"\r\n", big, true));
        GMemoryInStream source(data);
        GBin2TextStream reader(source, nullptr);
        // Both byte orders report the same encoding object; the mark decides only how the reader
        // joins the two bytes of a unit.
        EXPECT_EQ(reader.Encoding(), GUnicodeEncoding::Instance());
        EXPECT_EQ(reader.UnitSize(), 2);
        GString word;
        ASSERT_TRUE(reader.ReadLine(word));
        EXPECT_EQ(Utf8(word), "Grüße") << big;
        ASSERT_TRUE(reader.ReadQuotedString(word));
        EXPECT_EQ(Utf8(word), "a \"b\"") << big;
    }
}

TEST_F(GTextStreamTest, WithoutMarkTheFirstBytesAreKept) {
    const GBuffer data("ABC def");
    GMemoryInStream source(data);
    GBin2TextStream reader(source, nullptr);
    // The reader has to look at the first two bytes to search for a mark. Finding "AB" there, it
    // falls back to the platform encoding and must hand both bytes out again, or the first word
    // would be "C".
    EXPECT_EQ(reader.Encoding(), GPlatformEncoding::Default());
    EXPECT_EQ(reader.UnitSize(), 1);
    GString word;
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "ABC");
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "def");
    EXPECT_FALSE(reader.ReadWord(word));

    // A given Unicode encoding without mark: the two bytes are stepped back over.
    const GBuffer wide = BufferOf(Utf16(u"AB", false, false));
    GMemoryInStream wideSource(wide);
    GBin2TextStream wideReader(wideSource, GUnicodeEncoding::Instance());
    ASSERT_TRUE(wideReader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "AB");

    // One byte only, and no byte at all.
    EXPECT_EQ(Lines("A", nullptr), std::vector<std::string>{"A"});
    EXPECT_TRUE(Lines("", nullptr).empty());
}

TEST_F(GTextStreamTest, LineEnds) {
    // CR LF, a lone CR and a lone LF each end one line. The last LF closes "c" and does not open
    // an empty fourth line.
    EXPECT_EQ(Lines("a\r\nb\rc\n", nullptr), (std::vector<std::string>{"a", "b", "c"}));
    // LF CR ends one line and leaves an empty one; a last line without end counts.
    EXPECT_EQ(Lines("a\n\rb", nullptr), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Lines(Utf16(u"a\r\nb\rc\n", false, true), nullptr), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(GTextStreamTest, WordsLeaveTheFollowingSeparator) {
    const GBuffer data("  word\tsecond");
    GMemoryInStream source(data);
    GBin2TextStream reader(source, GWinAnsiEncoding::Instance());
    GString word;
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "word");
    EXPECT_EQ(reader.SkipWhiteSpace(false), 1);
    // Reading goes on in mid-word: after the tab, "s", "e" and "c" are passed over, which leaves
    // "ond" for the next ReadWord.
    EXPECT_EQ(reader.SkipChars(U8("sec")), 3);
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "ond");
}

TEST_F(GTextStreamTest, QuotedStringEscapes) {
    // An unknown escape such as \q keeps its backslash, and so does a backslash that is the last
    // byte of the data. A real CR LF between the quotes stays as it is, while the escape \n
    // becomes the platform's line break. A string without a closing quote gives false but still
    // delivers the text read up to there.
    struct Case {
        const char* data;
        bool complete;
        const char* text;   // with the line break LF
        const char* rest;   // the next word after it
    } cases[] = {
        {"\"a\\nb\" x", true, "a\nb", "x"},
        {"\"q\\\"\\'\\\\\\t\\q\" x", true, "q\"'\\\t\\q", "x"},
        {"\"multi\r\nline\" x", true, "multi\r\nline", "x"},
        {"\"cut off", false, "cut off", nullptr},
        {"\"ends in\\", false, "ends in\\", nullptr},
        {"\"", false, "", nullptr},
    };
    for (const Case& c : cases) {
        const GBuffer data(c.data);
        GMemoryInStream source(data);
        GBin2TextStream reader(source, GWinAnsiEncoding::Instance());
        GString text;
        EXPECT_EQ(reader.ReadQuotedString(text), c.complete) << c.data;
        EXPECT_EQ(Utf8(text), c.text) << c.data;
        GString word;
        EXPECT_EQ(reader.ReadWord(word), c.rest != nullptr) << c.data;
        if (c.rest) {
            EXPECT_EQ(Utf8(word), c.rest);
        }
    }

    // No opening quote: false, nothing consumed.
    const GBuffer data("a\"");
    GMemoryInStream source(data);
    GBin2TextStream reader(source, nullptr);
    GString text;
    EXPECT_FALSE(reader.ReadQuotedString(text));
    EXPECT_TRUE(text.IsEmpty());
    // The whole input comes back as one word, which shows that the failed call moved nothing and
    // that a quote inside a word does not end it.
    ASSERT_TRUE(reader.ReadWord(text));
    EXPECT_EQ(Utf8(text), "a\"");
}

TEST_F(GTextStreamTest, BackslashNIsThePlatformLineBreak) {
    // With both flags on, the single escape \n grows to two characters, CR and LF.
    GBufferSetLineEnds(true, true);
    const GBuffer data = BufferOf(Utf16(u"\"a\\nb\"", false, true));
    GMemoryInStream source(data);
    GBin2TextStream reader(source, nullptr);
    GString text;
    ASSERT_TRUE(reader.ReadQuotedString(text));
    EXPECT_EQ(Utf8(text), "a\r\nb");
}

TEST_F(GTextStreamTest, WriterEscapesAndTheReaderRestores) {
    GBuffer written;
    GMemoryOutStream sink(written);
    const GString original = U8("x\"\\\t\r\ny\rz\n\rw'");
    {
        GText2BinStream writer(sink, GWinAnsiEncoding::Instance());
        writer.WriteQuotedString(original);
        writer.WriteCString(" ");
        writer.WriteQuotedString(U8("\"\\\t\r\n"));
    }
    // CR LF, the lone CR and LF CR are each written as one \n, so the kind of line break is lost
    // and only their number survives. The apostrophe is written without a backslash, although the
    // reader would accept one before it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.Data()), static_cast<size_t>(written.Length())),
              "\"x\\\"\\\\\\t\\ny\\nz\\nw'\" \"\\\"\\\\\\t\\n\"");
    // The same bytes are read under both settings: the line break is chosen when the text is read,
    // not when it is written.
    for (const bool crlf : {false, true}) {
        GBufferSetLineEnds(crlf, true);
        GMemoryInStream source(written);
        GBin2TextStream reader(source, GWinAnsiEncoding::Instance());
        GString text;
        ASSERT_TRUE(reader.ReadQuotedString(text));
        const std::string br = crlf ? "\r\n" : "\n";
        EXPECT_EQ(Utf8(text), "x\"\\\t" + br + "y" + br + "z" + br + "w'");
    }
}

TEST_F(GTextStreamTest, InvalidTextIsReadAsEmptyAndConsumed) {
    const GBuffer data("ok \x80\x81 next");
    GMemoryInStream source(data);
    GBin2TextStream reader(source, GASCIIEncoding::Instance());
    GString word;
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "ok");
    ASSERT_TRUE(reader.ReadWord(word));
    // The call still returns true for the undecodable word, so a caller can tell it from the end
    // of the data; the empty text without an encoding is the only sign of the bad bytes.
    EXPECT_TRUE(word.IsEmpty());
    EXPECT_EQ(word.Encoding(), nullptr);
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "next");
}

TEST_F(GTextStreamTest, OddBytesAndSmallSourceChunks) {
    // An odd trailing byte of UTF-16 text is dropped.
    EXPECT_EQ(Lines(Utf16(u"ab\ncd", false, true) + "x", nullptr), (std::vector<std::string>{"ab", "cd"}));

    // A source that hands out odd pieces never splits a unit; the reader can
    // always step back over what it read too far.
    std::u16string text;
    // Each line has 13 units, or 26 bytes, so the text with its mark takes 7802 bytes and outgrows
    // every chunk size below. The odd sizes 513 and 1001 make a chunk end in the middle of a unit.
    for (int i = 0; i < 300; ++i) text += u"wörd\t\"q\\\"x\"\r\n";
    for (const int32_t chunk : {513, 1001, 4096}) {
        const GBuffer data = BufferOf(Utf16(text, true, true));
        GMemoryInStream memory(data);
        GBufferedInStreamDecorator source(memory, chunk);
        GBin2TextStream reader(source, nullptr);
        GString word;
        int lines = 0;
        // ReadWord skips the CR LF left over from the line before, and its false at the end of the
        // data stops the loop.
        while (reader.ReadWord(word)) {
            ASSERT_EQ(Utf8(word), "wörd") << chunk;
            reader.SkipWhiteSpace(false);
            ASSERT_TRUE(reader.ReadQuotedString(word)) << chunk;
            ASSERT_EQ(Utf8(word), "q\"x") << chunk;
            ++lines;
        }
        EXPECT_EQ(lines, 300) << chunk;
    }

    // A source that cannot step back far enough ends in an engine error.
    const GBuffer data = BufferOf(Utf16(text, false, true));
    GMemoryInStream memory(data);
    // Three bytes hold one whole unit and half of the next, too little for the steps back that the
    // reader needs.
    GBufferedInStreamDecorator source(memory, 3);
    GBin2TextStream reader(source, nullptr);
    GString word;
    try {
        reader.ReadWord(word);
        FAIL() << "no error";
    } catch (const GSimpleException& e) {
        EXPECT_EQ(e.GetID(), 2450);
    }
}

TEST_F(GTextStreamTest, SetEncodingSwitchesAtTheCurrentPosition) {
    // An 8-bit header, then UTF-16 with its own mark.
    const GBuffer data = BufferOf("head " + Utf16(u"wide word", false, true));
    GMemoryInStream source(data);
    GBin2TextStream reader(source, nullptr);
    GString word;
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "head");
    // The space must be passed first, because SetEncoding looks for the mark exactly at the
    // current position. Null was the constructor's argument too, yet passing it here starts a new
    // search.
    reader.SkipWhiteSpace(true);
    reader.SetEncoding(nullptr);
    EXPECT_EQ(reader.UnitSize(), 2);
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "wide");
    // The same encoding again changes nothing (no mark is looked for).
    reader.SetEncoding(GUnicodeEncoding::Instance());
    ASSERT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(Utf8(word), "word");
}

TEST_F(GTextStreamTest, OwnedStreamsAreDeleted) {
    // The buffer, the source and the sink are handed over by pointer and belong to the object that
    // receives them, so a delete in this test would free them twice.
    GBuffer* data = new GBuffer("text");
    GBin2TextStream reader(new GMemoryInStream(data), nullptr);
    GString word;
    EXPECT_TRUE(reader.ReadWord(word));
    EXPECT_EQ(reader.Clone(), nullptr);
    // Declared before the writer, so it still exists when the writer and its sink are destroyed.
    GBuffer out;
    GText2BinStream writer(new GMemoryOutStream(out), nullptr);
    writer.WriteCString("x");
}

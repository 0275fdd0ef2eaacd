/*
 * Checks how ToUnicodeBuilder reads CMap text, looks up pairs in both directions and hands out
 * codes the CMap leaves unmapped. The hand-written cases compare its pairs, ranges, tokens and
 * free codes with fixed values. The corpus case lets a Python script extract CMaps into a scratch
 * folder and takes GFCMapCID as a second, independent reader. GetFreeCode moves on with each
 * successful call, so the expected codes depend on the order of calls within a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "GBuffer.h"
#include "GException.h"
#include "GFCMapCID.h"
#include "OvTestSupport.h"

#include "ToUnicodeBuilder.h"

namespace {

using KvelFont::ToUnicodeBuilder;

// "endcmap" is appended directly to the body, so a body that is not empty must end with its own
// line break.
std::string CMap(const std::string& body) {
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n1 begincodespacerange\n<0000> <FFFF>\n"
           "endcodespacerange\n" +
           body + "endcmap\nend end\n";
}

TEST(ToUnicodeBuilderTest, TheDefaultCMapHandsOutCodesFromTheTop) {
    ToUnicodeBuilder builder;
    EXPECT_FALSE(builder.IsUnusable());
    uint32_t code = 0;
    ASSERT_TRUE(builder.GetFreeCode(code));
    EXPECT_EQ(code, 0xFFFCu);
    builder.AddPair(code, 0x263A);
    ASSERT_TRUE(builder.GetFreeCode(code));
    EXPECT_EQ(code, 0xFFFBu);
    uint32_t found = 0;
    // The default CMap does hold the pair 0 to 0, as GetParsedPairs shows below, yet both lookups
    // report zero as not found.
    EXPECT_FALSE(builder.FindCode(0, found));
    EXPECT_TRUE(builder.FindCode(0x263A, found));
    EXPECT_EQ(found, 0xFFFCu);
    uint32_t character = 0;
    EXPECT_TRUE(builder.FindCharacter(0xFFFC, character));
    EXPECT_EQ(character, 0x263Au);
    EXPECT_FALSE(builder.FindCharacter(0, character));
    // The smallest code of a character; a later pair replaces a code's character.
    builder.AddPair(0x10, 0x263A);
    EXPECT_TRUE(builder.FindCode(0x263A, found));
    EXPECT_EQ(found, 0x10u);
    builder.AddPair(0x10, 0x41);
    EXPECT_TRUE(builder.FindCharacter(0x10, character));
    EXPECT_EQ(character, 0x41u);
    EXPECT_EQ(builder.GetParsedPairs().at(0), 0);
    EXPECT_GT(builder.GetCodespaceEnd(), builder.GetCodespaceStart());
    EXPECT_EQ(builder.GetBfcharSections().size(), 1u);
}

TEST(ToUnicodeBuilderTest, RangesAndArraysAreTaken) {
    ToUnicodeBuilder builder(CMap("2 beginbfrange\n<0020> <007E> <0020>\n<FF00> <FF02> [<0041> <0042> <0043>]\n"
                                  "endbfrange\n"));
    // A range with a single start value stays one entry, keyed by its first and last code; the
    // array form is split into one pair per code.
    EXPECT_EQ(builder.GetRanges().size(), 1u);
    EXPECT_EQ(builder.GetRanges().at({0x20, 0x7E}), 0x20);
    EXPECT_EQ(builder.GetParsedPairs().at(0xFF00), 0x41);
    EXPECT_EQ(builder.GetParsedPairs().at(0xFF01), 0x42);
    EXPECT_EQ(builder.GetParsedPairs().at(0xFF02), 0x43);
    ASSERT_EQ(builder.GetBfrangeSections().size(), 1u);
    uint32_t code = 0;
    // Nothing is added between the calls: the builder steps down by itself. The 250 codes from
    // 0xFFFC to 0xFF03 are free, the array takes 0xFF02 to 0xFF00, so 0xFEFF must follow.
    for (uint32_t expected = 0xFFFC; expected >= 0xFF03; --expected) {
        ASSERT_TRUE(builder.GetFreeCode(code));
        ASSERT_EQ(code, expected);
    }
    ASSERT_TRUE(builder.GetFreeCode(code));
    EXPECT_EQ(code, 0xFEFFu);
    // Down to the bottom, never inside 0x20 to 0x7E.
    while (builder.GetFreeCode(code))
        ASSERT_TRUE(code < 0x20 || code > 0x7E) << code;
}

TEST(ToUnicodeBuilderTest, UsecmapMakesTheBuilderUnusable) {
    EXPECT_TRUE(ToUnicodeBuilder("/Adobe-Japan1-UCS2 usecmap\n" + CMap("")).IsUnusable());
}

TEST(ToUnicodeBuilderTest, Tokens) {
    // An odd last hex digit is padded with zero, so <A> is the byte A0, and a string in
    // parentheses ends at the first blank. The <0041> row passes its length because a plain
    // literal would end at its zero byte.
    const struct {
        std::string text;
        int32_t kind;
        std::string bytes;
    } rows[] = {
        {"<A>", ToUnicodeBuilder::kHexString, "\xA0"},
        {"<0041>", ToUnicodeBuilder::kHexString, std::string("\x00\x41", 2)},
        {"(ab)", ToUnicodeBuilder::kWord, "ab"},
        {"(a b)", ToUnicodeBuilder::kWord, "a"},
        {"beginbfchar", ToUnicodeBuilder::kBeginBfChar, ""},
        {"/WMode", 9, ""},
        {"[<00>", ToUnicodeBuilder::kArrayStart, ""},
        {"   ", ToUnicodeBuilder::kEnd, ""},
        {"def", ToUnicodeBuilder::kWord, "def"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        size_t cursor = 0;
        const ToUnicodeBuilder::Token token = ToUnicodeBuilder::NextToken(row.text, cursor);
        EXPECT_EQ(token.kind, row.kind);
        // The bytes column counts for these two kinds only.
        if (row.kind == ToUnicodeBuilder::kHexString || row.kind == ToUnicodeBuilder::kWord) {
            EXPECT_EQ(token.bytes, row.bytes);
        }
    }
    size_t cursor = 0;
    const ToUnicodeBuilder::Token number = ToUnicodeBuilder::NextToken("12x rest", cursor);
    EXPECT_EQ(number.kind, ToUnicodeBuilder::kNumber);
    EXPECT_EQ(number.number, 12);
    // Five bytes are one more than 32 bits hold: the first drops out and the last four are read
    // high byte first.
    EXPECT_EQ(ToUnicodeBuilder::StringValue(std::string("\x01\x02\x03\x04\x05", 5)), 0x02030405);
}

// A text without "endcmap", and counts far beyond the entries: parsing
// stops at the text's end.
TEST(ToUnicodeBuilderTest, HostileCountsEndAtTheText) {
    // The array breaks off after one of the three entries its range calls for; the one already
    // read must be kept.
    ToUnicodeBuilder cut("1 beginbfchar\n<0005> <0041>\nendbfchar\n99999999 beginbfrange\n<0010> <0012> [<0041>");
    EXPECT_EQ(cut.GetParsedPairs().at(5), 0x41);
    EXPECT_EQ(cut.GetParsedPairs().at(0x10), 0x41);
    ToUnicodeBuilder huge("2147483647 beginbfchar\n<0001> <0002>\n");
    EXPECT_EQ(huge.GetParsedPairs().size(), 1u);
    ToUnicodeBuilder empty("");
    uint32_t code = 0;
    EXPECT_TRUE(empty.GetFreeCode(code));
}

// Every code mapped: 65,535 attempts find nothing.
TEST(ToUnicodeBuilderTest, NoFreeCodeAfterEveryAttempt) {
    ToUnicodeBuilder full(CMap("1 beginbfrange\n<0000> <FFFF> <0000>\nendbfrange\n"));
    uint32_t code = 0;
    EXPECT_FALSE(full.GetFreeCode(code));
}

}  // namespace

namespace {

// Every ToUnicode CMap of the corpus parses, and the free codes it gives
// (the first 512) are codes the engine's CMap reading maps to nothing.
TEST(ToUnicodeBuilderCorpusTest, FreeCodesAreUnmappedInTheCorpus) {
    if (ovtest::CorpusDir().empty())
        GTEST_SKIP() << "OV_CORPUS_DIR is not set";
    ovtest::ScratchDir folder;
    std::string listing;
    ASSERT_EQ(ovtest::RunToolCapture({"/usr/bin/python3",
                                      ovtest::SourceFile("editor/KvelFont/Tests/dump_corpus_tounicode.py"),
                                      ovtest::CorpusDir(), folder.Path()},
                                     listing),
              0);
    std::istringstream lines(listing);
    std::string file, path;
    int cmaps = 0, checked = 0;
    // Two words per CMap, split at white space, so neither the file name nor the path may contain
    // a blank.
    while (lines >> file >> path) {
        ++cmaps;
        const std::string text = ovtest::ReadFileBytes(path);
        KvelFont::ToUnicodeBuilder builder(text);
        GFCMapCID engine;
        // A CMap the engine refuses leaves nothing to compare with; it counts in cmaps but not in
        // checked.
        try {
            engine = GFCMapCID::Parse(GBuffer(text.data(), static_cast<int32_t>(text.size())));
        } catch (const GException&) {
            continue;
        }
        ++checked;
        uint32_t code = 0;
        for (int i = 0; i < 512 && builder.GetFreeCode(code); ++i) {
            std::vector<uint16_t> unicode;
            ASSERT_FALSE(engine.GetUnicode(GFCMapCID::Code{code, 2}, unicode)) << file << " " << std::hex << code;
        }
    }
    std::printf("ToUnicode CMaps %d, read by the engine %d\n", cmaps, checked);
    // An empty listing would skip the loop and pass without testing anything.
    EXPECT_GE(cmaps, 50);
}

}  // namespace

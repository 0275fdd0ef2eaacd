// CMap programs: codespaces, CID ranges and single CIDs, usecmap, writing
// mode, parents without cycles, the predefined identity CMaps and malformed
// programs.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "GFCMapCID.h"
#include "GFCMapWalk.h"
#include "GFEncoding.h"
#include "GFException.h"

namespace {

GFCMapCID CMapTestParse(const std::string& text) {
    return GFCMapCID::Parse(GBuffer(text.data(), static_cast<int32_t>(text.size())));
}

const char* const kCMapTestProgram =
    "%!PS-Adobe-3.0 Resource-CMap\n"
    "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> def\n"
    "/CMapName /Test-V def /CMapType 1 def\n"
    "/WMode 1 def\n"
    "/Base-H usecmap\n"
    "2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange\n"
    "2 begincidrange <20> <7e> 1 <8140> <817e> 633 endcidrange\n"
    "1 begincidchar <8143> 9000 endcidchar\n"
    "endcmap CMapName currentdict /CMap defineresource pop end end\n";

// A ToUnicode map: a range over everything, single codes and ranges over
// it, one of them an array, and a one-byte code.
const char* const kCMapTestToUnicode =
    "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
    "1 beginbfrange <0000> <FFFF> <E000> endbfrange\n"
    "2 beginbfchar <0001> <0041> <0002> <D83DDE00> endbfchar\n"
    "2 beginbfrange <0010> <0012> <0061> <0020> <0022> [<0078> <00660069> <0000>] endbfrange\n"
    "1 beginbfchar <01> <FEFF> endbfchar\n";

uint32_t CMapTestCID(const GFCMapCID& cmap, uint32_t value, int32_t length) {
    uint32_t cid = 0;
    EXPECT_TRUE(cmap.GetCID({value, length}, cid)) << std::hex << value;
    return cid;
}

}  // namespace

TEST(GFCMapCIDTest, ProgramGivesNameInfoModeAndMappings) {
    GFCMapCID cmap = CMapTestParse(kCMapTestProgram);
    ASSERT_TRUE(cmap.IsLoaded());
    EXPECT_EQ("Test-V", cmap.GetName());
    EXPECT_EQ("Base-H", cmap.GetUseCMapName());
    EXPECT_EQ("Adobe", cmap.GetRegistry());
    EXPECT_EQ("Japan1", cmap.GetOrdering());
    EXPECT_EQ(6, cmap.GetSupplement());
    EXPECT_TRUE(cmap.IsVertical());
    EXPECT_EQ(1u, CMapTestCID(cmap, 0x20, 1));
    EXPECT_EQ(0x5fu, CMapTestCID(cmap, 0x7e, 1));
    EXPECT_EQ(633u, CMapTestCID(cmap, 0x8140, 2));
    EXPECT_EQ(9000u, CMapTestCID(cmap, 0x8143, 2));  // the single CID overrides the range
    EXPECT_EQ(637u, CMapTestCID(cmap, 0x8144, 2));
    uint32_t cid;
    EXPECT_FALSE(cmap.GetCID({0x10, 1}, cid));
    EXPECT_FALSE(cmap.GetCID({0x20, 2}, cid));  // the length is part of the code

    std::vector<GFCMapCID::Code> codes;
    EXPECT_TRUE(cmap.Decode(GBuffer("A\x81\x40z"), codes));
    ASSERT_EQ(3u, codes.size());
    EXPECT_EQ(0x41u, codes[0].value);
    EXPECT_EQ(1, codes[0].length);
    EXPECT_EQ(0x8140u, codes[1].value);
    EXPECT_EQ(2, codes[1].length);
    EXPECT_FALSE(cmap.Decode(GBuffer("\xf0"), codes));
    ASSERT_EQ(1u, codes.size());
}

TEST(GFCMapCIDTest, ParentsAnswerWhatTheChildLacksAndCyclesAreRefused) {
    GFCMapCID child = CMapTestParse("1 begincidchar <0001> 7 endcidchar");
    GFCMapCID identity = GFCMapCID::Predefined("Identity-H");
    ASSERT_TRUE(identity.IsLoaded());
    EXPECT_TRUE(child.SetParent(identity));
    EXPECT_EQ(7u, CMapTestCID(child, 1, 2));
    EXPECT_EQ(0x1234u, CMapTestCID(child, 0x1234, 2));
    std::vector<GFCMapCID::Code> codes;
    EXPECT_TRUE(child.Decode(GBuffer("\x12\x34"), codes));  // the parent's codespace
    ASSERT_EQ(1u, codes.size());

    GFCMapCID a = CMapTestParse("/A usecmap");
    GFCMapCID b = CMapTestParse("/B usecmap");
    EXPECT_TRUE(a.SetParent(b));
    EXPECT_FALSE(b.SetParent(a));  // would close a cycle
    EXPECT_FALSE(a.SetParent(a));
    EXPECT_FALSE(a.SetParent(GFCMapCID()));
}

TEST(GFCMapCIDTest, OnlyTheIdentityCMapsArePredefined) {
    GFCMapCID v = GFCMapCID::Predefined("Identity-V");
    ASSERT_TRUE(v.IsLoaded());
    EXPECT_EQ(1, v.GetWritingMode());
    EXPECT_EQ("Identity", v.GetOrdering());
    EXPECT_EQ(0, GFCMapCID::Predefined("Identity-H").GetWritingMode());
    EXPECT_FALSE(GFCMapCID::Predefined("UniJIS-UCS2-H").IsLoaded());
    EXPECT_FALSE(GFCMapCID::Predefined("").IsLoaded());
}

TEST(GFCMapCIDTest, MalformedProgramsEndInGFException) {
    const char* bad[] = {
        "1 begincidrange <00> <ff> 1",                // no end
        "1 begincidrange <0000> <ff> 1 endcidrange",  // bounds of different lengths
        "1 begincidrange <0000000000> <0000000001> 1 endcidrange",  // five bytes
        "1 begincidrange <10> <01> 1 endcidrange",    // reversed
        "1 begincidrange <00> <01> -5 endcidrange",   // negative CID
        "1 begincidrange <00> <01> /x endcidrange",   // not a number
        "1 begincidrange <00> <01> 5-3 endcidrange",  // looks like a number, is none
        "1 begincidchar <00> . endcidchar",
        "1 begincidchar <00> 99999999999 endcidchar",  // beyond 32 bits
        "1 begincodespacerange <0g> <ff> endcodespacerange",
        "usecmap",
        "(unterminated",
        "<00",
    };
    for (const char* text : bad) {
        try {
            CMapTestParse(text);
            ADD_FAILURE() << text;
        } catch (const GFException& e) {
            EXPECT_EQ(kGFErrCMapUnreadable, e.GetID()) << text;
        }
    }
    // Comments and unknown operators are skipped.
    EXPECT_TRUE(CMapTestParse("% nothing\n/Foo 3 def {} [ ] <<>>").IsLoaded());
}

TEST(GFCMapCIDTest, ACompositeEncodingWithoutItsCMapNamesTheEmptyStandIn) {
    const GFFont none;
    const struct {
        const char* cmap;
        const char* name;
    } cases[] = {{"Identity-H", "Identity-H"}, {"UniJIS-UCS2-H", "PlvFB-Empty-H"}, {"", "PlvFB-Empty-H"}};
    for (const auto& c : cases) {
        GFEncodingComposite encoding(none, GFCMapCID::Predefined(c.cmap));
        EXPECT_STREQ(encoding.GetKindClass(), "GFEncodingComposite");
        EXPECT_EQ(encoding.GetCMapName(), c.name) << c.cmap;
    }
}

// The inverse look-up answers the smallest code whose text is exactly the
// given text, skipping codes a later entry maps elsewhere; one-byte codes
// answer as two bytes.
TEST(GFCMapCIDTest, TheInverseLookUpGivesTheSmallestCodeOfAText) {
    GFCMapCID map = CMapTestParse(
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
        "1 beginbfrange <0010> <0012> <0061> endbfrange\n"
        "2 beginbfchar <0005> <0062> <0011> <0041> endbfchar\n"
        "1 beginbfchar <0030> <00660069> endbfchar\n"
        "1 beginbfchar <21> <0063> endbfchar\n");
    const struct {
        std::vector<uint16_t> text;
        bool found;
        GFCMapCID::Code code;
    } cases[] = {
        {{0x61}, true, {0x10, 2}}, {{0x62}, true, {0x05, 2}},       {{0x63}, true, {0x21, 1}},
        {{0x41}, true, {0x11, 2}}, {{0x66, 0x69}, true, {0x30, 2}}, {{0x66}, false, {0, 0}},
        {{}, false, {0, 0}},       {{0x64}, false, {0, 0}},
    };
    for (const auto& c : cases) {
        GFCMapCID::Code code{0, 0};
        ASSERT_EQ(map.LookupInverse(c.text, code), c.found);
        if (!c.found) continue;
        EXPECT_EQ(code.value, c.code.value);
        EXPECT_EQ(code.length, c.code.length);
    }
    // 0012 maps to U+0063 too, but the one-byte code is shorter.
    GBuffer bytes;
    ASSERT_TRUE(map.LookupInverse({0x63}, bytes));
    EXPECT_EQ(bytes, GBuffer("\x00\x21", 2));
    ASSERT_TRUE(map.LookupInverse({0x62}, bytes));
    EXPECT_EQ(bytes, GBuffer("\x00\x05", 2));
    EXPECT_FALSE(GFCMapCID().LookupInverse({0x61}, bytes));
    EXPECT_EQ(bytes.Length(), 0);
}

// ToUnicode maps: single codes, ranges counting up from their first value,
// ranges with an array of values, texts of several units, later entries
// over earlier ones; a whole-plane range is one entry, not 65,536.
TEST(GFCMapCIDTest, ToUnicodeMapsGiveTheTextOfACode) {
    GFCMapCID map = CMapTestParse(kCMapTestToUnicode);
    const struct {
        uint32_t code;
        int32_t length;
        std::vector<uint16_t> text;
    } cases[] = {
        {1, 2, {0x41}},       {2, 2, {0xD83D, 0xDE00}}, {0x10, 2, {0x61}},        {0x12, 2, {0x63}},
        {0x20, 2, {0x78}},    {0x21, 2, {0x66, 0x69}},  {0x22, 2, {0}},           {0x0500, 2, {0xE500}},
        {1, 1, {0xFEFF}},
    };
    std::vector<uint16_t> text;
    for (const auto& c : cases) {
        EXPECT_TRUE(map.GetUnicode({c.code, c.length}, text)) << c.code;
        EXPECT_EQ(text, c.text) << c.code;
    }
    EXPECT_FALSE(map.GetUnicode({2, 1}, text));
    EXPECT_FALSE(map.GetUnicode({1, 3}, text));
    EXPECT_FALSE(GFCMapCID().GetUnicode({1, 1}, text));
    const char* bad[] = {
        "1 beginbfchar <01> 65 endbfchar",
        "1 beginbfrange <01> <02> [<0041> <0042> <0043>] endbfrange",
        "1 beginbfrange <02> <01> <0041> endbfrange",
        "1 beginbfrange <01> <0002> <0041> endbfrange",
        "1 beginbfrange <01> <02> [<0041> endbfrange",
        "1 beginbfchar <01> <0041>",
    };
    for (const char* program : bad) {
        try {
            CMapTestParse(program);
            ADD_FAILURE() << program;
        } catch (const GFException& e) {
            EXPECT_EQ(kGFErrCMapUnreadable, e.GetID()) << program;
        }
    }
}

// Walking a ToUnicode map tells every code of a length below a limit, in
// the order of the entries: what the last telling of a code says is what
// GetUnicode gives it.
TEST(GFCMapCIDTest, WalkingAToUnicodeMapTellsWhatGetUnicodeGives) {
    GFCMapCID map = CMapTestParse(kCMapTestToUnicode);
    std::map<uint32_t, std::vector<uint16_t>> told;
    size_t calls = 0;
    map.WalkUnicode(2, 0x30, [&](uint32_t code, const std::vector<uint16_t>& text) {
        told[code] = text;
        ++calls;
    });
    EXPECT_EQ(told.size(), 0x30u);
    EXPECT_EQ(calls, 0x30u + 2 + 3 + 3);
    std::vector<uint16_t> text;
    for (const auto& entry : told) {
        EXPECT_TRUE(map.GetUnicode({entry.first, 2}, text));
        EXPECT_EQ(text, entry.second) << entry.first;
    }
    told.clear();
    map.WalkUnicode(1, 0x100, [&](uint32_t code, const std::vector<uint16_t>& t) { told[code] = t; });
    EXPECT_EQ(told, (std::map<uint32_t, std::vector<uint16_t>>{{1, {0xFEFF}}}));
    calls = 0;
    map.WalkUnicode(2, 0, [&](uint32_t, const std::vector<uint16_t>&) { ++calls; });
    GFCMapCID().WalkUnicode(2, 0x100, [&](uint32_t, const std::vector<uint16_t>&) { ++calls; });
    EXPECT_EQ(calls, 0u);
}

// Keywords that a writer ran into the numbers beside them are taken apart,
// as readers do: the program keeps every mapping and notes the repair.
TEST(GFCMapCIDTest, KeywordsRunIntoNumbersAreTakenApart) {
    const struct {
        const char* program;
        uint32_t code;
        uint32_t cid;
    } cases[] = {
        {"1 begincidrange <00> <ff> 1endcidrange", 2, 3},
        {"1 begincidchar <01> 5endcidchar", 1, 5},
        {"1 begincodespacerange <00> <ff>endcodespacerange1 begincidchar <01> 5 endcidchar", 1, 5},
        {"1begincidchar <01> 7 endcidchar", 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        GFCMapCID cmap = CMapTestParse(c.program);
        EXPECT_EQ(CMapTestCID(cmap, c.code, 1), c.cid);
        EXPECT_TRUE(cmap.WasRepaired());
    }
    // Tokens apart from one another, and words that only begin like a
    // keyword, need no repair.
    EXPECT_FALSE(CMapTestParse(kCMapTestProgram).WasRepaired());
    EXPECT_FALSE(CMapTestParse("begincmap/CMapName/A def currentdict/CMap defineresource pop endcmap").WasRepaired());
    EXPECT_FALSE(GFCMapCID::Predefined("Identity-H").WasRepaired());
}

namespace {

using CMapTestEntry = gfcmapwalk::Entry;

std::string CMapTestHex(uint32_t value, int32_t bytes) {
    std::string out = "<";
    char digits[3];
    for (int32_t k = bytes - 1; k >= 0; --k) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>((value >> (8 * k)) & 0xFF));
        out += digits;
    }
    return out + ">";
}

std::string CMapTestProgramOf(const std::vector<CMapTestEntry>& entries) {
    std::string program = "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n";
    for (const CMapTestEntry& e : entries) {
        std::string text = "<";
        for (uint16_t unit : e.text) text += CMapTestHex(unit, 2).substr(1, 4);
        text += ">";
        program += "1 beginbfrange " + CMapTestHex(e.low, e.length) + " " + CMapTestHex(e.high, e.length) + " " + text +
                   " endbfrange\n";
    }
    return program;
}

// Entries that overlap and override one another, over few code values
// and a small alphabet, so that many texts have several codes.
std::vector<CMapTestEntry> CMapTestRandomEntries(uint32_t seed, size_t count) {
    std::mt19937 random(seed);
    const auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    std::vector<CMapTestEntry> entries;
    for (size_t i = 0; i < count; ++i) {
        CMapTestEntry e;
        e.length = below(8) == 0 ? 1 : 2;
        const uint32_t base = e.length == 1 ? 0 : 0x8000;
        const uint32_t span = e.length == 1 ? 0x80 : 0x200;
        e.low = base + below(span);
        e.high = below(3) == 0 ? e.low : std::min(base + span - 1, e.low + below(40));
        const size_t units = 1 + (below(4) == 0 ? below(3) : 0);
        for (size_t u = 0; u < units; ++u) e.text.push_back(static_cast<uint16_t>(0x41 + below(24)));
        // Now and then a range that runs to the end of the units.
        if (below(20) == 0) e.text.back() = static_cast<uint16_t>(0xFFF0 + below(16));
        entries.push_back(e);
    }
    return entries;
}

}  // namespace

// The look-ups of a code's text and of a text's code answer as a walk over
// every entry does, on maps whose entries overlap and override one
// another: single codes and ranges of one- and two-byte codes, texts of
// one to three units, ranges that run past the last unit.
TEST(GFCMapCIDTest, IndexedLookUpsAnswerAsAWalkOverEveryEntry) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<CMapTestEntry> entries = CMapTestRandomEntries(seed, 300);
        const GFCMapCID map = CMapTestParse(CMapTestProgramOf(entries));
        std::vector<std::vector<uint16_t>> texts;
        std::vector<uint16_t> got, expected;
        for (const GFCMapCID::Code& code : {GFCMapCID::Code{0, 1}, GFCMapCID::Code{0x7FFF, 2}}) {
            const uint32_t end = code.length == 1 ? 0x100 : 0x8300;
            for (uint32_t value = code.value; value < end; ++value) {
                const GFCMapCID::Code at{value, code.length};
                const bool walked = gfcmapwalk::Unicode(entries, at, expected);
                ASSERT_EQ(map.GetUnicode(at, got), walked) << std::hex << value;
                if (!walked) continue;
                ASSERT_EQ(got, expected) << std::hex << value;
                texts.push_back(got);
            }
        }
        // Texts no entry gives, and prefixes of texts that some do.
        texts.push_back({0x5A});
        texts.push_back({0x41, 0x5A, 0x41, 0x41});
        for (const std::vector<uint16_t>& text : texts) {
            GFCMapCID::Code walked{0, 0}, indexed{0, 0};
            const bool found = gfcmapwalk::Inverse(entries, text, walked);
            ASSERT_EQ(map.LookupInverse(text, indexed), found);
            if (!found) continue;
            EXPECT_EQ(indexed.value, walked.value);
            EXPECT_EQ(indexed.length, walked.length);
        }
    }
}

// A map of many entries (one code each, as producers of large fonts write
// them) answers every text with its code; an empty entry gives no text.
TEST(GFCMapCIDTest, AMapOfManyEntriesAnswersEveryText) {
    std::vector<CMapTestEntry> entries;
    for (uint32_t value = 0x8000; value <= 0xFFFF; ++value)
        entries.push_back({2, value, value, {static_cast<uint16_t>(0x4E00 + (value - 0x8000) / 2)}});
    entries.push_back({2, 0x8001, 0x8001, {}});
    const GFCMapCID map = CMapTestParse(CMapTestProgramOf(entries));
    std::vector<uint16_t> text;
    EXPECT_FALSE(map.GetUnicode({0x8001, 2}, text));
    for (uint32_t value = 0x8000; value <= 0xFFFF; value += 7) {
        const std::vector<uint16_t> character{static_cast<uint16_t>(0x4E00 + (value - 0x8000) / 2)};
        ASSERT_TRUE(map.GetUnicode({value, 2}, text)) << std::hex << value;
        EXPECT_EQ(text, character);
        GFCMapCID::Code code{0, 0};
        ASSERT_TRUE(map.LookupInverse(character, code)) << std::hex << value;
        // Each character has two codes, of which the even one is smaller.
        EXPECT_EQ(code.value, value & ~1u) << std::hex << value;
        EXPECT_EQ(code.length, 2);
    }
}
